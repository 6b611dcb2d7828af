// The feed's requests against the fake back end, which keeps the feed like
// a database: what the answers read as, marking read one (by an id that
// stays one path segment), many and all, the device token registered once
// per token and the bell's count read leniently.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "auth_routes.h"
#include "client_start.h"
#include "core/branding/platform_branding.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/notifications/data/notifications_repo.h"
#include "features/notifications/presentation/notifications_cubit.h"
#include "features/notifications/services/fcm_service.h"
#include "memory_prefs.h"
#include "notification_routes.h"
#include "test_support.h"

namespace vel {
namespace {

using FeedTestJson = nlohmann::ordered_json;

// A push client that hands out one token.
class OneTokenPush final : public PushClient {
 public:
  QCoro::Task<void> initLocalNotifications() override { co_return; }
  // Permission reads as granted without a prompt. The coroutines here co_return without awaiting
  // anything, so nothing in them waits on the platform.
  QCoro::Task<PushPermission> permission() override { co_return PushPermission::authorized; }
  QCoro::Task<PushPermission> requestPermission() override { co_return PushPermission::authorized; }
  QCoro::Task<void> setForegroundPresentation(bool) override { co_return; }
  // The same text comes back on each call, so a second registration repeats a token the back end
  // already has.
  QCoro::Task<std::optional<QString>> token() override { co_return QString("push-token-1"); }
  QCoro::Task<void> deleteToken() override { co_return; }
  QCoro::Task<std::optional<PushMessage>> initialMessage() override { co_return std::nullopt; }
  void showHeadsUp(const PushHeadsUp&) override {}
};

// A signed-in client on a fake back end that holds the demo feed. The members build on those
// declared before them: http needs prefs, and repo needs both.
class NotificationsFeed : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installAuthRoutes(backend);
    vtest::installNotificationRoutes(backend);
    vtest::openNotificationsDemo(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // The stored token is what makes the client signed in. The last test removes it again to see
    // that nothing more is sent.
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-101")).waitForFinished();
  }
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  // Counts in the back end's own store, not through the repository, so it shows what was really
  // saved. An item without is_read, or with anything but true there, counts as unread.
  int unreadStored()
  {
    int n = 0;
    for (const FeedTestJson& item : std::as_const(backend).seed()["notifications"])
      n += item.value("is_read", FeedTestJson()) == true ? 0 : 1;
    return n;
  }

  vtest::MemoryPrefs prefs;
  vtest::FakeBackend backend;
  HttpHelper http{prefs};
  NotificationsRepo repo{http, prefs};
};

TEST_F(NotificationsFeed, TheDemoFeedReadsMarksAndCounts)
{
  const FeedTestJson list = vtest::resultOf([&] { return repo.fetchList(); });
  // An ASSERT, because the next line reads list[0].
  ASSERT_EQ(list.size(), 9u) << "the demo feed, its read link to the preferences the last";
  EXPECT_TRUE(list[0]["created_at"].is_string());
  EXPECT_EQ(backend.requests().last().query.queryItemValue("page"), QString("1"));
  EXPECT_EQ(vtest::resultOf([&] { return repo.quietUnreadCount(); }), 7);
  // The bell's count goes out with quiet=1, which sets the request apart from the list's.
  EXPECT_EQ(backend.requests().last().query.queryItemValue("quiet"), QString("1"));

  vtest::resultOf([&] { return repo.markRead(QStringLiteral("n-7")); });
  // The count is asked of the back end again, so 7 falling to 6 shows that the mark was stored
  // there.
  EXPECT_EQ(vtest::resultOf([&] { return repo.quietUnreadCount(); }), 6);
  // An id holding a slash stays one segment and reaches no other path.
  EXPECT_THROW(vtest::resultOf([&] { return repo.markRead(QStringLiteral("a/b")); }), NotificationsRequestError);
  // The still encoded path is compared: once decoded, a%2Fb and two segments a and b would look
  // the same. The request fails here because the back end has no such item.
  EXPECT_EQ(backend.requests().last().encodedPath, QString("/api/store/notifications/a%2Fb/read"));
  vtest::resultOf([&] { return repo.markAllRead(); });
  EXPECT_EQ(unreadStored(), 0);
}

TEST_F(NotificationsFeed, AnswersReadLeniently)
{
  struct Answer {
    const char* name;
    FeedTestJson body;
    qint64 count;
  };
  // A text must be a number as a whole, so "7x" gives 0, while blanks around "4" are allowed. 1e20
  // is beyond what qint64 holds and is held at its maximum instead of overflowing, and 3.9 is cut
  // to 3. "count" is read where "unread_count" is missing.
  const std::vector<Answer> counts = {{"text with letters", {{"unread_count", "7x"}}, 0},
                                      {"huge", {{"unread_count", 1e20}}, std::numeric_limits<qint64>::max()},
                                      {"real", {{"count", 3.9}}, 3},
                                      {"text", {{"count", " 4 "}}, 4},
                                      {"not an object", FeedTestJson::array(), 0}};
  for (const Answer& a : counts) {
    SCOPED_TRACE(a.name);
    EXPECT_EQ(NotificationsRepo::unreadCountOf(a.body), a.count);
  }
  // "data" an object, or a number, or an item that is no object: the
  // load fails.
  for (const FeedTestJson& body : {FeedTestJson{{"data", {{"id", 1}}}}, FeedTestJson{{"data", 5}},
                                   FeedTestJson{{"data", FeedTestJson::array({{{"id", 1}}, "n-2"})}}}) {
    // One bad item fails the whole list: with "n-2" beside a good object, fetchList throws instead
    // of returning the good one.
    backend.reply("GET", "/api/store/notifications", 200, body);
    EXPECT_THROW(vtest::resultOf([&] { return repo.fetchList(); }), NotificationsRequestError);
  }
  // A bare list, without "data" around it, is read as well.
  backend.reply("GET", "/api/store/notifications", 200, FeedTestJson::array({{{"id", 1}}}));
  EXPECT_EQ(vtest::resultOf([&] { return repo.fetchList(); }).size(), 1u);
}

TEST_F(NotificationsFeed, PreferencesAreTheirObjectOrTheAnswerWithoutItsLists)
{
  const FeedTestJson choices = {{"order.ready", {{"in_app", true}, {"fcm", false}}}};
  // With an object under "preferences", just that object comes back and "events" beside it is left
  // out.
  backend.reply("GET", "/api/store/notifications/preferences", 200,
                {{"events", FeedTestJson::array({"order.ready"})}, {"preferences", choices}});
  EXPECT_EQ(vtest::resultOf([&] { return repo.fetchPreferences(); }), choices);
  // Here "preferences" is a number, so the answer itself is taken as the map. The three lists and
  // the unusable "preferences" are dropped, or they would show up as events.
  backend.reply("GET", "/api/store/notifications/preferences", 200,
                {{"events", FeedTestJson::array()}, {"locked_events", FeedTestJson::array()},
                 {"adjustable_channels", FeedTestJson::array()}, {"preferences", 5}, {"order.ready", {{"fcm", true}}}});
  EXPECT_EQ(vtest::resultOf([&] { return repo.fetchPreferences(); }), (FeedTestJson{{"order.ready", {{"fcm", true}}}}));

  backend.reply("POST", "/api/store/notifications/preferences", 200, FeedTestJson::object());
  vtest::resultOf([&] { return repo.updatePreferences(choices); });
  // The map is sent bare, not wrapped in "preferences" as the first answer above had it.
  EXPECT_EQ(backend.requests().last().json(), choices);
}

TEST_F(NotificationsFeed, ATokenIsRegisteredOnceAndItsRowKept)
{
  // These are built in order of need: branding uses brands, and the service takes push and
  // branding. They live to the end of the test, past the last registration.
  OneTokenPush push;
  BrandingRepository brands(http, prefs);
  PlatformBranding branding(brands);
  FcmService fcm(push, prefs, http, branding);
  vtest::resultOf([&] { return fcm.registerTokenWithBackend(); });
  vtest::resultOf([&] { return fcm.registerTokenWithBackend(); });
  const auto sent = backend.requestsTo("/api/store/notifications/device-token", "POST");
  // Both calls send a request; it is the stored row that must stay single. The back end keeps one
  // row for the repeated token.
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].json(), (FeedTestJson{{"token", "push-token-1"}, {"platform", "windows"},
                                          {"device_id", "cashier-tablet"}, {"app_type", "pos"}}));
  EXPECT_EQ(backend.seed()["device_tokens"].size(), 1u);
  // The id of the back end's row is kept in the preferences, so it is known beyond the call that
  // registered the token.
  EXPECT_EQ(prefs.getDataString("fcm_device_row_id"), std::optional<QString>("dt-1"));

  // Signed out: nothing is sent.
  prefs.removeData("token").waitForFinished();
  // The call must end quietly without a sign-in token, neither throwing nor sending, so the count
  // of requests stays at 2.
  vtest::resultOf([&] { return fcm.registerTokenWithBackend(); });
  EXPECT_EQ(backend.requestsTo("/api/store/notifications/device-token", "POST").size(), 2);
}

}  // namespace
}  // namespace vel
