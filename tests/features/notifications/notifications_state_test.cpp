// The notifications holder and the push service, over a scripted feed and a
// scripted push client.
#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QPromise>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>

#include "core/branding/platform_branding.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "features/notifications/presentation/notifications_cubit.h"
#include "features/notifications/presentation/notifications_inbox.h"
#include "features/notifications/services/fcm_service.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace {

using StateJson = nlohmann::ordered_json;

// A feed the test scripts; each call is counted and may be held until the
// test lets it go.
class ScriptedFeed final : public vel::NotificationsRepo {
 public:
  // The feed is handed to NotificationsCubit in place of the real one. The http and prefs it takes
  // serve the base class only, since the overrides below answer from the fields.
  ScriptedFeed(vel::HttpHelper& http, vel::CacheHelper& prefs) : NotificationsRepo(http, prefs) {}
  StateJson feed = StateJson::array();
  qint64 unread = 0;
  bool failList = false;
  bool failMarkAll = false;
  int listCalls = 0, countCalls = 0, markAllCalls = 0;
  QStringList marked;
  bool hold = false;
  // One gate serves every held call. SetUp starts it and release() finishes it, which can happen
  // once per test: a hold set again after that would no longer block, because awaiting a finished
  // future goes straight on.
  std::shared_ptr<QPromise<void>> gate = std::make_shared<QPromise<void>>();
  void release() { gate->finish(); hold = false; }

  QCoro::Task<StateJson> fetchList() override {
    // Counted before the gate, so a test can wait for listCalls to rise and know that the request
    // has arrived while it is still held.
    ++listCalls;
    if (hold) {
      QFuture<void> held = gate->future();
      co_await held;
    }
    // Checked after the gate, so failList is read when the call is let go and not when it was
    // made.
    if (failList) throw vel::NotificationsRequestError{std::nullopt};
    // A copy: QCoro moves what it returns.
    StateJson answer = feed;
    co_return answer;
  }
  QCoro::Task<qint64> quietUnreadCount() override {
    ++countCalls;
    co_return unread;
  }
  QCoro::Task<void> markRead(QString id) override {
    marked << id;
    co_return;
  }
  QCoro::Task<void> markAllRead() override {
    ++markAllCalls;
    if (failMarkAll) throw vel::NotificationsRequestError{std::nullopt};
    co_return;
  }
};

class ScriptedPush final : public vel::PushClient {
 public:
  // Both permission() and requestPermission() answer with this value, so asking the user never
  // changes it. A test that wants the permission granted has to set it here.
  vel::PushPermission status = vel::PushPermission::notDetermined;
  std::optional<QString> pushToken;
  QList<vel::PushHeadsUp> shown;
  int deletes = 0;
  int inits = 0;
  QCoro::Task<void> initLocalNotifications() override {
    ++inits;
    co_return;
  }
  QCoro::Task<vel::PushPermission> permission() override { co_return status; }
  QCoro::Task<vel::PushPermission> requestPermission() override { co_return status; }
  QCoro::Task<void> setForegroundPresentation(bool) override { co_return; }
  QCoro::Task<std::optional<QString>> token() override {
    std::optional<QString> answer = pushToken;
    co_return answer;
  }
  QCoro::Task<void> deleteToken() override {
    ++deletes;
    // Each deletion is counted and then fails. The co_return after the throw is never reached, but
    // it makes the function a coroutine: the exception is kept in the task and surfaces at the
    // co_await, not at the plain call.
    throw vel::PushClientError("no token to delete");
    co_return;
  }
  QCoro::Task<std::optional<vel::PushMessage>> initialMessage() override { co_return std::nullopt; }
  void showHeadsUp(const vel::PushHeadsUp& h) override { shown << h; }
};

class NotificationsState : public ::testing::Test {
 protected:
  // The order of these members matters. They are built from top to bottom, and http, brands,
  // branding, fcm and feed each take references to members above them. Each test builds its cubit
  // as a local, so it is gone before any of these are destroyed.
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  ScriptedPush push;
  vel::BrandingRepository brands{http, prefs};
  vel::PlatformBranding branding{brands};
  vel::FcmService fcm{push, prefs, http, branding};
  std::shared_ptr<ScriptedFeed> feed = std::make_shared<ScriptedFeed>(http, prefs);
  vel::FakeClock clock;

  void SetUp() override {
    // A stored session token is what lets the badge ask for its count. The test without a session
    // removes it again.
    prefs.putString("token", "session-1");
    // The promise must be started before a test holds a call, so that the future being awaited is
    // a running one that release() can finish.
    feed->gate->start();
  }
};

TEST_F(NotificationsState, ABadItemIsLeftOutAndTheRestShows) {
  // Items 1 and 3 stay and two are left out, but only one counts as skipped. Item 2 is the bad
  // one, as its title is a number. Item 4 is well formed and is left out for its billing event,
  // without a report.
  feed->feed = StateJson::array({{{"id", 1}, {"title", "ok"}}, {{"id", 2}, {"title", 5}}, {{"id", 3}, {"body", "fine"}},
                                 {{"id", 4}, {"event_key", "billing.failed"}}});
  // The bad item is reported the first time it is met, not at each reload.
  struct ErrorCount final : vel::CubitObserver {
    int errors = 0;
    void onError(vel::CubitBase*, const QString&) override { ++errors; }
  } observer;
  // Set before the first load, or the one report the test counts would be missed.
  vel::CubitBase::setObserver(&observer);
  vel::NotificationsCubit cubit(feed, fcm);
  int skipped = 0;
  QObject::connect(&cubit, &vel::NotificationsCubit::itemsSkipped, [&](int n, const QString&) { skipped += n; });
  vtest::resultOf([&] { return cubit.fetchList(); });
  ASSERT_EQ(cubit.items().size(), 2u);
  EXPECT_EQ(cubit.items()[0].id, QString("1"));
  EXPECT_EQ(cubit.items()[1].id, QString("3"));
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(cubit.state().kind, vel::NotificationsState::Kind::loaded);
  // The forced reload meets the same bad item again. The list still has two items and the error
  // count stays at 1.
  vtest::resultOf([&] { return cubit.fetchList(true); });
  EXPECT_EQ(cubit.items().size(), 2u);
  EXPECT_EQ(observer.errors, 1);
  // The observer is a local of this test while the pointer to it is static, so it is cleared
  // before the local goes out of scope.
  vel::CubitBase::setObserver(nullptr);
}

TEST_F(NotificationsState, OneLoadAtATimeAndTheBadgeThrottled) {
  feed->hold = true;
  feed->unread = 2;
  vel::NotificationsCubit cubit(feed, fcm);
  auto first = vtest::start([&] { return cubit.fetchList(); });
  // The second load is forced and still makes no request of its own while the first is held. Both
  // tasks finish once the gate opens, with listCalls at 1.
  auto second = vtest::start([&] { return cubit.fetchList(true); });
  feed->release();
  ASSERT_TRUE(vtest::finish(first));
  ASSERT_TRUE(vtest::finish(second));
  EXPECT_EQ(feed->listCalls, 1);
  EXPECT_TRUE(cubit.badgeTimerRunning());
  EXPECT_TRUE(cubit.hasUnread());
  // The load has asked for the unread count by itself. That request starts the throttle, so the
  // plain refresh below makes none and the count stays at 1.
  EXPECT_EQ(feed->countCalls, 1);
  vtest::resultOf([&] { return cubit.refreshBadge(); });
  EXPECT_EQ(feed->countCalls, 1);
  // Forcing passes the throttle and makes the second request.
  vtest::resultOf([&] { return cubit.refreshBadge(true); });
  EXPECT_EQ(feed->countCalls, 2);
  // Moving the clock by exactly the throttle's length is enough for a plain refresh to ask again,
  // so the limit itself counts as elapsed.
  clock.advance(vel::NotificationsCubit::kBadgeThrottleMs);
  vtest::resultOf([&] { return cubit.refreshBadge(); });
  EXPECT_EQ(feed->countCalls, 3);
}

TEST_F(NotificationsState, WithoutASessionTheBellGoesOffUnasked) {
  prefs.removeData("token");
  vel::NotificationsCubit cubit(feed, fcm);
  // Even a forced refresh makes no request without a token. The bell is turned off from the
  // missing session alone.
  vtest::resultOf([&] { return cubit.refreshBadge(true); });
  EXPECT_EQ(feed->countCalls, 0);
  EXPECT_FALSE(cubit.hasUnread());
}

TEST_F(NotificationsState, MarkAllTurnsTheBellOffBeforeTheReload) {
  feed->unread = 3;
  vel::NotificationsCubit cubit(feed, fcm);
  vtest::resultOf([&] { return cubit.refreshBadge(true); });
  ASSERT_TRUE(cubit.hasUnread());
  feed->hold = true;
  auto mark = vtest::start([&] { return cubit.markAllRead(); });
  // The badge refresh above asks only for the count, so the first list call is the reload inside
  // markAllRead(). While it is held, the feed still reports 3 unread, which shows that the bell
  // went off without waiting for an answer.
  ASSERT_TRUE(vtest::waitUntil([&] { return feed->listCalls == 1; }));
  EXPECT_FALSE(cubit.hasUnread());
  // Set before the release, so that a count asked for after the reload agrees with the bell
  // instead of turning it on again.
  feed->unread = 0;
  feed->release();
  ASSERT_TRUE(vtest::finish(mark));
  EXPECT_FALSE(cubit.hasUnread());

  feed->failMarkAll = true;
  feed->unread = 1;
  // Forced, because the fake clock has not moved and a plain refresh could be throttled. It turns
  // the bell on for the failing case.
  vtest::resultOf([&] { return cubit.refreshBadge(true); });
  const int lists = feed->listCalls;
  // When the feed refuses, the error reaches the caller of markAllRead(). No reload follows and
  // the bell stays on, as the items are still unread.
  EXPECT_THROW(vtest::resultOf([&] { return cubit.markAllRead(); }), vel::NotificationsRequestError);
  EXPECT_EQ(feed->listCalls, lists);
  EXPECT_TRUE(cubit.hasUnread());
}

TEST_F(NotificationsState, AFailedLoadKeepsTheItems) {
  feed->feed = StateJson::array({{{"id", 1}, {"title", "kept"}}});
  vel::NotificationsCubit cubit(feed, fcm);
  vtest::resultOf([&] { return cubit.fetchList(); });
  feed->failList = true;
  // Unlike markAllRead(), a failed fetchList() does not throw. It ends in the error state with a
  // message, and the one item loaded before stays available.
  vtest::resultOf([&] { return cubit.fetchList(); });
  EXPECT_EQ(cubit.state().kind, vel::NotificationsState::Kind::error);
  EXPECT_FALSE(cubit.state().message.isEmpty());
  EXPECT_EQ(cubit.items().size(), 1u);
}

TEST_F(NotificationsState, ForegroundPushesAnnouncedOrNot) {
  vtest::resultOf([&] { return fcm.init(); });
  vel::NotificationsCubit cubit(feed, fcm);
  // An announcement is a state of its own, which the reload that follows
  // replaces.
  std::optional<vel::NotificationsState> announced;
  QObject::connect(&cubit, &vel::CubitBase::stateChanged, [&] {
    if (cubit.state().kind == vel::NotificationsState::Kind::foreground) announced = cubit.state();
  });
  vel::PushMessage created;
  created.data = {{"action", "order.created"}, {"title", "New order"}};
  emit push.messageReceived(created);
  // The reload shows that the push has been handled. Only then does the missing announcement prove
  // anything.
  ASSERT_TRUE(vtest::waitUntil([&] { return feed->listCalls == 1; }));
  EXPECT_FALSE(announced.has_value());

  vel::PushMessage ready;
  ready.data = {{"action", "order.ready"}, {"title", "Order ready"}, {"body", "Table 4"}};
  emit push.messageReceived(ready);
  ASSERT_TRUE(vtest::waitUntil([&] { return announced.has_value() && feed->listCalls == 2; }));
  EXPECT_EQ(announced->title, QString("Order ready"));
  EXPECT_EQ(announced->body, QString("Table 4"));
}

TEST_F(NotificationsState, HeadsUpRulesAndOwnOrders) {
  vtest::resultOf([&] { return fcm.init(); });
  int delivered = 0;
  QObject::connect(&fcm, &vel::FcmService::foregroundMessage, [&](const vel::PushMessage&) { ++delivered; });
  // The id is marked with spaces around it and matches the order_id "700" in the pushes, so ids
  // are trimmed before they are compared.
  fcm.markOwnOrder(QString(" 700 "));
  vel::PushMessage own;
  own.data = {{"order_id", "700"}, {"title", "Yours"}};
  emit push.messageReceived(own);
  own.data["action"] = "orders.created";
  emit push.messageReceived(own);
  // Muting concerns the heads-up only. Both pushes about order 700 still go out as
  // foregroundMessage, so listeners can react to them.
  ASSERT_TRUE(vtest::waitUntil([&] { return delivered == 2; }));
  EXPECT_TRUE(push.shown.isEmpty());

  vel::PushMessage mixed;
  // Title and body are looked up separately: an English title and an Arabic body together make one
  // complete heads-up.
  mixed.data = {{"title_en", "Stock"}, {"body_ar", "خلص"}};
  emit push.messageReceived(mixed);
  ASSERT_EQ(push.shown.size(), 1);
  EXPECT_EQ(push.shown[0].title, QString("Stock"));
  EXPECT_EQ(push.shown[0].body, QString::fromUtf8("خلص"));
  vel::PushMessage untitled;
  // An empty title counts as none. There is nothing to head the notification with, so the body
  // alone does not show and the total stays at 1.
  untitled.data = {{"title", ""}, {"body", "b"}};
  emit push.messageReceived(untitled);
  EXPECT_EQ(push.shown.size(), 1);

  // With "700" this makes 52 marked ids, more than the list keeps. The oldest go first, so "700"
  // is gone.
  for (int i = 0; i < 51; ++i) fcm.markOwnOrder(QString::number(i));
  EXPECT_EQ(fcm.ownOrders().size(), vel::FcmService::kOwnOrders);
  EXPECT_FALSE(fcm.ownOrders().contains("700"));
  // Marking an id again does not let the list grow past its limit. The id moves to the newest end,
  // so it outlasts those marked before it.
  fcm.markOwnOrder(QString("10"));
  EXPECT_EQ(fcm.ownOrders().size(), vel::FcmService::kOwnOrders);
  EXPECT_EQ(fcm.ownOrders().last(), QString("10"));
}

// A new order is the till's own to announce while it is in front; behind
// another program's window it needs the heads-up.
TEST_F(NotificationsState, InAppEventsGetAHeadsUpOnlyWhenTheTillIsNotInFront) {
  vtest::resultOf([&] { return fcm.init(); });
  vel::PushMessage created;
  created.data = {{"action", "order.created"}, {"order_id", "41"}, {"title", "New order"}};
  // An empty heard means that no state change has been signalled yet. The till then counts as
  // being in front, and the push stays silent.
  const struct {
    std::optional<Qt::ApplicationState> heard;
    bool shown;
  } cases[] = {{std::nullopt, false},
               {Qt::ApplicationInactive, true},
               {Qt::ApplicationActive, false}};
  for (const auto& c : cases) {
    // The signal is emitted by hand, as the test has no window to move behind another. The service
    // has to follow the signal for the second case to show its heads-up.
    if (c.heard) emit qGuiApp->applicationStateChanged(*c.heard);
    push.shown.clear();
    emit push.messageReceived(created);
    EXPECT_EQ(push.shown.size(), c.shown ? 1 : 0) << (c.heard ? int(*c.heard) : -1);
  }

  // Behind another window: the owner's events never show; the till's own
  // new order is muted only under the plural action, and a second set-up
  // wires nothing twice.
  emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
  vtest::resultOf([&] { return fcm.init(); });
  EXPECT_EQ(push.inits, 1);
  fcm.markOwnOrder(QString("41"));
  const struct {
    const char* action;
    const char* eventKey;
    bool shown;
  } behind[] = {{"order.created", nullptr, true},
                {"orders.created", nullptr, false},
                {nullptr, "Subscription.renewed", false},
                {nullptr, "store_verified", false}};
  for (const auto& b : behind) {
    vel::PushMessage m;
    m.data = {{"order_id", "41"}, {"title", "Heads-up"}};
    if (b.action) m.data["action"] = b.action;
    if (b.eventKey) m.data["event_key"] = b.eventKey;
    push.shown.clear();
    emit push.messageReceived(m);
    // The comparison is with exactly one heads-up, so the first row would also fail if the second
    // init() had connected the push client's signals again.
    EXPECT_EQ(push.shown.size(), b.shown ? 1 : 0) << (b.action ? b.action : b.eventKey);
  }
}

TEST_F(NotificationsState, OpenedPushesEmitTheirLink) {
  vtest::resultOf([&] { return fcm.init(); });
  QList<StateJson> links;
  QObject::connect(&fcm, &vel::FcmService::deepLink, [&](const StateJson& p) { links << p; });
  vel::PushMessage opened;
  // The push names its target as route_mobile, and the emitted payload carries it as deep_link.
  // The push with only a title has no target and adds no link.
  opened.data = {{"route_mobile", "/shift"}};
  emit push.messageOpened(opened);
  vel::PushMessage bare;
  bare.data = {{"title", "nothing to open"}};
  emit push.messageOpened(bare);
  ASSERT_TRUE(vtest::waitUntil([&] { return links.size() == 1; }));
  EXPECT_EQ(links[0]["deep_link"], "/shift");
  // Emitting the signal does not use the link up: it can still be read as pending afterwards.
  ASSERT_TRUE(fcm.pendingDeepLink().has_value());
}

TEST_F(NotificationsState, OptOutAndThePrePrompt) {
  prefs.putString("fcm_device_row_id", "row-9");
  // ScriptedPush throws when its token is deleted, yet opting out completes: the choice is saved,
  // the stored device row id is left alone and one deletion was tried.
  vtest::resultOf([&] { return fcm.setNotificationsEnabled(false); });
  EXPECT_EQ(prefs.getDataBool("notificationsEnabled"), std::optional<bool>(false));
  EXPECT_EQ(prefs.getDataString("fcm_device_row_id"), std::optional<QString>("row-9"));
  EXPECT_EQ(push.deletes, 1);
  EXPECT_FALSE(vtest::resultOf([&] { return fcm.shouldShowPrePrompt(); }));

  // Written straight to the preferences, which shows that the service reads the choice anew at
  // each question. With the permission undetermined the prompt may show again.
  prefs.putBool("notificationsEnabled", true);
  EXPECT_TRUE(vtest::resultOf([&] { return fcm.shouldShowPrePrompt(); }));
  vtest::resultOf([&] { return fcm.snoozePrePrompt(); });
  EXPECT_FALSE(vtest::resultOf([&] { return fcm.shouldShowPrePrompt(); }));
  // The snooze is in seconds and the clock moves in milliseconds, hence the factor of 1000. One
  // extra second puts the time clearly past its end.
  clock.advance((vel::FcmService::kPrePromptSnoozeSecs + 1) * 1000);
  EXPECT_TRUE(vtest::resultOf([&] { return fcm.shouldShowPrePrompt(); }));
  push.status = vel::PushPermission::authorized;
  EXPECT_FALSE(vtest::resultOf([&] { return fcm.shouldShowPrePrompt(); }));
}

TEST_F(NotificationsState, TheInboxFoldsExpandsAndKeepsItsList) {
  feed->feed = StateJson::array({{{"id", 1}, {"event_key", "order.canceled"}, {"title", "a"}},
                                 {{"id", 2}, {"event_key", "order.ready"}, {"title", "b"}},
                                 {{"id", 3}, {"event_key", "order.canceled"}, {"title", "c"}},
                                 {{"id", 4}, {"event_key", "order.canceled"}, {"title", "d"}},
                                 {{"id", 5}, {"event_key", "inventory.out_of_stock"}, {"is_read", true}}});
  vel::NotificationsCubit cubit(feed, fcm);
  // Building the inbox is enough to load the list, as the test makes no fetch itself. The inbox
  // refers to the cubit, so it is declared after it and destroyed before it.
  vel::NotificationsInbox inbox(cubit, fcm);
  ASSERT_TRUE(vtest::waitUntil([&] { return inbox.view() == u"list"; }));
  QStringList keys;
  for (const vel::InboxRow& r : inbox.rows()->rows()) keys << r.key;
  // The three cancelled orders fold into one row, keyed by the first of them, under the attention
  // heading. Items 3 and 4 have no rows of their own, and the other two stand singly below in feed
  // order.
  EXPECT_EQ(keys, (QStringList{"h:attention", "g:1", "h:earlier", "i:2", "i:5"}));
  EXPECT_TRUE(inbox.markAllEnabled());

  inbox.tap("g:1");
  // Opening the group marks each of its members as read, in list order, and not only the one that
  // gives the row its key.
  ASSERT_TRUE(vtest::waitUntil([&] { return feed->marked.size() == 3; }));
  EXPECT_EQ(feed->marked, (QStringList{"1", "3", "4"}));
  inbox.tap("g:1");
  // The second tap must send nothing. Running the pending events first gives a stray request the
  // chance to show up before the count is checked.
  vtest::drainEvents();
  EXPECT_EQ(feed->marked.size(), 3);

  // A failed reload keeps the list on screen.
  feed->failList = true;
  inbox.retry();
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit.state().kind == vel::NotificationsState::Kind::error; }));
  EXPECT_EQ(inbox.view(), QString("list"));

  feed->failList = false;
  // With everything read, nothing asks for attention: the row after the first heading becomes
  // "calm" and marking all is disabled. The size is tested before the index because the rows may
  // be shorter while they are rebuilt.
  for (auto& item : feed->feed) item["is_read"] = true;
  inbox.retry();
  ASSERT_TRUE(vtest::waitUntil([&] { return !inbox.markAllEnabled() && inbox.rows()->rows().size() > 1 &&
                                            inbox.rows()->rows()[1].key == u"calm"; }));
}

}  // namespace
