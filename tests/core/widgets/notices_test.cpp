// In-app notices: the sanitiser, the title/detail split, and the host queue
// with its hide timers, replacement rules and clearing on a page push.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "core/routes/app_router.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

namespace {

// One input for AppNotice::sanitize() and the outcome expected of it. expectKey names the outcome
// and doesn't spell out the text, so the table holds no wording that depends on the language.
struct SanitizeCase {
  const char* text;
  NoticeKind kind;
  bool arabic;
  const char* expectKey;  // "network", "generic", "done", "none", or "same"
};

// Readable (and stable) in test lists and failure messages.
void PrintTo(const SanitizeCase& c, std::ostream* os) { *os << "'" << c.text << "' -> " << c.expectKey; }

class SanitizeTest : public ::testing::TestWithParam<SanitizeCase> {
 protected:
  vtest::MemoryPrefs prefs;
};

// "none" means no text at all, and "same" means the input without its outer spaces, so "  Saved  "
// must give "Saved". Other keys stand for one of the fixed texts.
TEST_P(SanitizeTest, GivesTheFixedTextOrTheTrimmedText) {
  const auto& c = GetParam();
  const auto out = AppNotice::sanitize(QString::fromUtf8(c.text), c.kind, c.arabic);
  const QString key = QString::fromLatin1(c.expectKey);
  if (key == "none") {
    EXPECT_FALSE(out.has_value()) << out.value_or("").toStdString();
  } else if (key == "same") {
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, QString::fromUtf8(c.text).trimmed());
  } else {
    ASSERT_TRUE(out);
    // A new key needs its own branch here, since whatever is neither "network" nor "generic" is
    // compared with doneText().
    const QString expected = key == "network" ? AppNotice::networkText()
                             : key == "generic" ? AppNotice::genericText()
                                                : AppNotice::doneText();
    EXPECT_EQ(*out, expected);
  }
}

// The same null-check text appears with three kinds because the kind picks the substitute: generic
// for error, nothing for info, done for success. An empty success is different and shows nothing.
// In Arabic "Saved" is dropped as info, while a text with some Arabic in it passes.
INSTANTIATE_TEST_SUITE_P(
    Table, SanitizeTest,
    ::testing::Values(
        // A network failure wins for every kind.
        SanitizeCase{"SocketException: Connection refused (OS Error)", NoticeKind::success, true, "network"},
        SanitizeCase{"GET /store/orders connectionTimeout: no answer", NoticeKind::info, false, "network"},
        SanitizeCase{"receive timeout", NoticeKind::error, false, "network"},
        // Null check operator: generic for strict kinds, nothing for info, done for success.
        SanitizeCase{"Null check operator used on a null value", NoticeKind::error, false, "generic"},
        SanitizeCase{"Null check operator used on a null value", NoticeKind::info, false, "none"},
        SanitizeCase{"Null check operator used on a null value", NoticeKind::success, false, "done"},
        // Raw keys and JSON and HTML.
        SanitizeCase{"orders.status.updated", NoticeKind::warning, false, "generic"},
        SanitizeCase{"pos_pin_err_locked", NoticeKind::error, false, "generic"},
        SanitizeCase{"{\"message\": \"x\"}", NoticeKind::error, false, "generic"},
        SanitizeCase{"<!DOCTYPE html><html>502</html>", NoticeKind::error, false, "generic"},
        SanitizeCase{"null", NoticeKind::offline, false, "generic"},
        // Empty: generic for strict kinds only.
        SanitizeCase{"   ", NoticeKind::error, true, "generic"},
        SanitizeCase{"", NoticeKind::info, true, "none"},
        SanitizeCase{"", NoticeKind::success, true, "none"},
        // English-only text in an Arabic UI, and the same text in English.
        SanitizeCase{"Saved", NoticeKind::info, true, "none"},
        SanitizeCase{"  Saved  ", NoticeKind::info, false, "same"},
        SanitizeCase{"تم الحفظ ok", NoticeKind::info, true, "same"},
        SanitizeCase{"Order 12 sent", NoticeKind::success, true, "done"}));

// Both conditions must hold: "orders" has no dot or underscore, and "Orders.list" starts with a
// capital, so neither counts as a key. "update_now" meets both.
TEST(NoticePredicates, RawKeyNeedsASeparatorAndALowerCaseStart) {
  EXPECT_TRUE(AppNotice::looksLikeRawKey("session.ended.expired"));
  EXPECT_TRUE(AppNotice::looksLikeRawKey("update_now"));
  EXPECT_FALSE(AppNotice::looksLikeRawKey("Update now"));
  EXPECT_FALSE(AppNotice::looksLikeRawKey("Orders.list"));
  EXPECT_FALSE(AppNotice::looksLikeRawKey("orders"));
  EXPECT_TRUE(AppNotice::looksEnglishOnly("OK"));
  EXPECT_FALSE(AppNotice::looksEnglishOnly("A 1"));
  EXPECT_FALSE(AppNotice::looksEnglishOnly(QString::fromUtf8("تمام OK")));
}

// Unlike sanitize(), this returns a text in each case here: a null value, an HTML page, and
// English text for an Arabic reader all become the generic text.
TEST(NoticeMessageFor, NeverEmptyOrTechnical) {
  EXPECT_EQ(AppNotice::messageFor(QVariant(), false), AppNotice::genericText());
  EXPECT_EQ(AppNotice::messageFor(QVariant("<html><body>Bad Gateway</body></html>"), false), AppNotice::genericText());
  EXPECT_EQ(AppNotice::messageFor(QVariant("The PIN is wrong"), false), QString("The PIN is wrong"));
  EXPECT_EQ(AppNotice::messageFor(QVariant("The PIN is wrong"), true), AppNotice::genericText());
}

TEST(NoticeParts, SplitsAtLineFeedThenDashUnlessADetailIsGiven) {
  NoticeData n;
  n.text = QString::fromUtf8("Saved — it will sync later");
  EXPECT_EQ(n.parts(), (NoticeParts{"Saved", QString("it will sync later")}));
  n.text = "First\nSecond — third";
  // The line feed is tried first, so the dash after it stays inside the detail: "Second — third"
  // comes through whole.
  EXPECT_EQ(n.parts(), (NoticeParts{"First", QString("Second — third")}));
  n.text = QString::fromUtf8("— leading dash");
  // A dash with nothing before it would leave an empty title, so the text isn't split and there is
  // no detail.
  EXPECT_EQ(n.parts().detail, std::nullopt);
  n.text = QString::fromUtf8("Saved — it will sync later");
  // A detail given by the caller turns splitting off, so the title keeps its dash and everything
  // after it.
  n.detail = "explicit";
  EXPECT_EQ(n.parts(), (NoticeParts{QString::fromUtf8("Saved — it will sync later"), QString("explicit")}));
}

// One global host over a window, with page as the place notices are raised from. Time moves only
// through clock.advance(), so the tests can check hide times to the millisecond without waiting.
class NoticeHostTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override {
    prefs.initInMemory();
    I18n::instance().setCurrentLanguage("en");
    window = std::make_unique<QQuickWindow>();
    root = new QQuickItem(window->contentItem());
    page = new QQuickItem(root);
    host = std::make_unique<AppNoticeHostState>();
    host->setHostItem(root);
    host->setGlobal(true);
  }
  // The host goes here, while the clock and the window's items still exist. Left to the members'
  // own order, the clock would go first, as it is declared after the host.
  void TearDown() override {
    host.reset();
  }
  std::unique_ptr<QQuickWindow> window;
  QQuickItem* root = nullptr;
  QQuickItem* page = nullptr;
  std::unique_ptr<AppNoticeHostState> host;
  FakeClock clock;
};

TEST_F(NoticeHostTest, KeepsTheTwoNewestNewestFirstAndCancelsTheOldestTimer) {
  const int a = AppNotice::info(page, "One thing happened");
  const int b = AppNotice::warning(page, "Second thing");
  // Checked before the third notice arrives, so that the missing timer further down means it was
  // cancelled and not that it never existed.
  ASSERT_TRUE(host->hasTimer(a));
  const int c = AppNotice::success(page, "Third thing");
  // Two notices are the limit and the newest comes first: after a, b and c the list is c, b. Ids
  // grow with each notice, which the last two checks rely on.
  EXPECT_EQ(host->shownIds(), (QList<int>{c, b}));
  EXPECT_FALSE(host->hasTimer(a));
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
}

// The banners' list follows the shown notices with the least change, so a
// banner that stays keeps its item (and its entrance) while others come
// and go.
TEST_F(NoticeHostTest, TheBannerListChangesOnlyWhereTheNoticesDid) {
  auto* list = host->rows();
  // Watches the model for the whole test and aborts on a signal that doesn't match the rows, such
  // as an insert announced at the wrong place.
  QAbstractItemModelTester tester(list, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy inserted(list, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(list, &QAbstractItemModel::rowsRemoved);
  QSignalSpy reset(list, &QAbstractItemModel::modelReset);
  const auto ids = [&] {
    QList<int> out;
    for (const NoticeRow& r : list->rows()) out << r.id;
    return out;
  };
  const int a = AppNotice::info(page, "One thing happened");
  const int b = AppNotice::error(page, "Printer is out of paper");
  EXPECT_EQ(ids(), (QList<int>{b, a}));
  EXPECT_EQ(inserted.size(), 2);
  EXPECT_EQ(list->rows().front().notice.value("title").toString(), "Printer is out of paper");
  EXPECT_EQ(list->rows().front().notice.value("kind").toString(), "error");
  // Reads the row through its role, the way a QML delegate does, and not through the C++ row as
  // the lines above.
  EXPECT_EQ(list->data(list->index(0), list->roleOf("noticeId")).toInt(), b);

  // A third pushes the oldest out: one row leaves, one comes, b stays.
  const int c = AppNotice::success(page, "Saved");
  EXPECT_EQ(ids(), (QList<int>{c, b}));
  EXPECT_EQ(inserted.size(), 3);
  EXPECT_EQ(removed.size(), 1);
  // The success notice reaches its three seconds and hides. The error has no hide time, so b
  // remains as the one row.
  clock.advance(3000);  // c hides, the error stays
  EXPECT_EQ(ids(), (QList<int>{b}));
  host->dismiss();
  EXPECT_TRUE(list->rows().empty());
  // Not one of the changes above may come as a reset, because a reset makes a view build all its
  // items again and the banners that stay would lose theirs.
  EXPECT_EQ(reset.size(), 0);
}

// Each limit is tested on both sides: info is still there at 2999 ms and gone at 3000, a warning
// at 5999 and 6000. The error outlasts both, and then a full hour more.
TEST_F(NoticeHostTest, HideTimesFollowTheKindAndErrorsStay) {
  const int err = AppNotice::error(page, "Printer is out of paper");
  const int info = AppNotice::info(page, "Order parked");
  clock.advance(2999);
  EXPECT_EQ(host->shownIds(), (QList<int>{info, err}));
  clock.advance(1);
  EXPECT_EQ(host->shownIds(), (QList<int>{err}));
  const int warn = AppNotice::warning(page, "Low stock");
  clock.advance(5999);
  EXPECT_EQ(host->shownIds(), (QList<int>{warn, err}));
  clock.advance(1);
  EXPECT_EQ(host->shownIds(), (QList<int>{err}));
  clock.advance(3'600'000);
  EXPECT_EQ(host->shownIds(), (QList<int>{err}));
}

// A repeated error replaces the first one, so the list holds the second id alone and not two equal
// banners.
TEST_F(NoticeHostTest, SameErrorTwiceLeavesTheNewerOneAndStickyGoesWithAnyOther) {
  AppNotice::error(page, "Printer is out of paper");
  const int second = AppNotice::error(page, "Printer is out of paper");
  EXPECT_EQ(host->shownIds(), (QList<int>{second}));

  host->dismiss();
  const int sticky = AppNotice::show(page, "Store paused", {.kind = NoticeKind::warning, .sticky = true});
  // A warning would normally hide after six seconds. Sticky leaves it without a timer, so it is
  // still there after a minute and goes only when the next notice comes, even though there is room
  // for two.
  EXPECT_FALSE(host->hasTimer(sticky));
  clock.advance(60'000);
  EXPECT_EQ(host->shownIds(), (QList<int>{sticky}));
  const int next = AppNotice::info(page, "Order parked");
  EXPECT_EQ(host->shownIds(), (QList<int>{next}));
}

TEST_F(NoticeHostTest, NetworkTextBecomesAnOfflineNoticeForSixSeconds) {
  const int id = AppNotice::success(page, "SocketException: Connection refused");
  // Id 0 means that nothing was shown. The text is raised as a success, but its network wording
  // turns the kind into offline, and with it the hide time from three seconds to six.
  ASSERT_NE(id, 0);
  ASSERT_EQ(host->shown().size(), 1);
  EXPECT_EQ(host->shown()[0].kind, NoticeKind::offline);
  EXPECT_EQ(host->shown()[0].text, AppNotice::networkText());
  clock.advance(5999);
  EXPECT_EQ(host->shown().size(), 1);
  clock.advance(1);
  EXPECT_TRUE(host->shown().isEmpty());
}

// The first text is refused in English already, as a technical one. "Saved" is refused only
// because the language is now Arabic; in both cases the caller gets 0 and the host stays empty.
TEST_F(NoticeHostTest, RejectedInfoShowsNothingAndEnglishInfoInArabicIsDropped) {
  EXPECT_EQ(AppNotice::info(page, "Instance of 'Foo'"), 0);
  I18n::instance().setCurrentLanguage("ar");
  EXPECT_EQ(AppNotice::info(page, "Saved"), 0);
  EXPECT_TRUE(host->shown().isEmpty());
}

TEST_F(NoticeHostTest, LocalHostTakesNoticesOnlyWhileOnTop) {
  // The dialog stands beside root and not inside it, so a notice raised from field meets the local
  // host, and one raised from page doesn't.
  auto* dialog = new QQuickItem(window->contentItem());
  auto* field = new QQuickItem(dialog);
  AppNoticeHostState local;
  local.setHostItem(dialog);
  const int inDialog = AppNotice::info(field, "Inside the dialog");
  EXPECT_EQ(local.shownIds(), (QList<int>{inDialog}));
  EXPECT_TRUE(host->shown().isEmpty());

  // A covered dialog is passed over even for notices raised inside it, and they go to the global
  // host, where they can be seen.
  local.setOnTop(false);
  const int covered = AppNotice::info(field, "Dialog is covered");
  EXPECT_EQ(host->shownIds(), (QList<int>{covered}));
  // Raised from the page beneath: the global host.
  const int fromPage = AppNotice::info(page, "From the page");
  EXPECT_EQ(host->shownIds(), (QList<int>{fromPage, covered}));
}

TEST_F(NoticeHostTest, ActionClosesFirstThenRuns) {
  bool ran = false;
  // Starts as true so that the false expected below can only come from the action itself, run
  // after its notice had left the host.
  bool shownWhenRun = true;
  const int id = AppNotice::show(page, "Order failed", {.kind = NoticeKind::error,
                                                       .actionLabel = QString("Retry"),
                                                       .onAction = [&] {
                                                         ran = true;
                                                         shownWhenRun = !host->shown().isEmpty();
                                                       }});
  host->runAction(id);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(shownWhenRun);
}

TEST_F(NoticeHostTest, APagePushClearsTheGlobalHostAndAPopDoesNot) {
  AppNoticeRouteObserver observer;
  AppNotice::error(page, "Printer is out of paper");
  // The router's ids tell the direction: going from 2 to 1 is a pop, going from 1 to 2 a push. The
  // first argument is the route being left and the second the one arrived at.
  RouteEntry older{.id = 1}, newer{.id = 2};
  observer.didChangeRoute(&newer, &older);  // pop back
  // Runs whatever was put off to the next turn. Without it the notice would still be there even if
  // the pop had asked for clearing.
  clock.advance(0);
  EXPECT_EQ(host->shown().size(), 1);
  observer.didChangeRoute(&older, &newer);  // push
  // The push only schedules the clearing, so the notice is still shown until the clock runs its
  // zero-delay work.
  EXPECT_EQ(host->shown().size(), 1);  // after the current event
  clock.advance(0);
  EXPECT_TRUE(host->shown().isEmpty());
}

// The observer as the root has it follow the router: the router's pushes
// clear the notice while it follows; once it is gone, or follows a router
// made anew, the old one no longer reaches it.
TEST_F(NoticeHostTest, TheObserverHearsOnlyTheRouterItFollowsWhileItLives) {
  // Raises an error, pushes a page and tells whether the error survived, so true means no observer
  // heard the push. It dismisses at the end so that each call starts with an empty host.
  const auto shownAfterPush = [&](AppRouter& router) {
    AppNotice::error(page, "Printer is out of paper");
    router.push(AppRouter::kStartLocation);
    clock.advance(0);
    const bool shown = !host->shown().isEmpty();
    host->dismiss();
    return shown;
  };
  auto first = std::make_unique<AppRouter>(prefs);
  first->start();
  // Valid only until first.reset() further down; after that the test works with next.
  AppRouter& router = *first;
  EXPECT_TRUE(shownAfterPush(router)) << "no observer follows it yet";
  auto observer = std::make_unique<AppNoticeRouteObserver>();
  observer->follow(router);
  EXPECT_EQ(observer->router(), &router);
  EXPECT_FALSE(shownAfterPush(router));
  observer.reset();
  EXPECT_TRUE(shownAfterPush(router)) << "a gone observer is not called";

  AppNoticeRouteObserver following;
  following.follow(router);
  first.reset();
  // The observer must let go of a router that is destroyed, so it reads as null here and not as a
  // dangling pointer.
  EXPECT_EQ(following.router(), nullptr);
  AppRouter next{prefs};
  next.start();
  EXPECT_TRUE(shownAfterPush(next)) << "a new router has no observer of its own";
  // The same observer can take up a new router after the old one is gone, and from then on its
  // pushes clear the notice again.
  following.follow(next);
  EXPECT_FALSE(shownAfterPush(next));
}

TEST_F(NoticeHostTest, WithoutAnyHostTheNoticeIsDropped) {
  host.reset();
  // The count belongs to the class and may already hold drops from other tests, so the check is
  // for one more than before and not for a fixed number.
  const int before = AppNotice::droppedCount();
  EXPECT_EQ(AppNotice::error(page, "Printer is out of paper"), 0);
  EXPECT_EQ(AppNotice::droppedCount(), before + 1);
  EXPECT_EQ(AppNotice::showGlobal("Background sync done"), 0);
}

}  // namespace

}  // namespace vel
