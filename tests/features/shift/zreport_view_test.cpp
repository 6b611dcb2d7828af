// The Z-report viewer's model: who may see the report, and its print one at
// a time with the notice each ending gives, "Try again" printing the same
// rows, and a page left mid-print hearing nothing.
#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QCoroTask>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "core/async/async_notifier.h"
#include "core/i18n/app_i18n.h"
#include "core/routes/json_route_arg.h"
#include "core/widgets/notices/app_notice.h"
#include "features/shift/presentation/zreport/zreport_view.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using ZvJson = nlohmann::ordered_json;

// One call to printReport as the till received it. The rows are moved in and owned here, so a test
// can still read them after the print has ended.
struct ZvPrint {
  bool arabic = false;
  std::vector<ZReportPrintRow> rows;
  std::optional<QString> store;
  QString title;
  QString subtitle;
};

// The till's side: records every print and ends it as told, at once or
// when the test releases it.
class ZvTill final : public ZReportPorts {
 public:
  explicit ZvTill(CacheHelper& prefs) : prefs_(prefs) {}
  const CacheHelper& prefs() const override { return prefs_; }
  int currencyDecimals() const override { return decimals; }
  QCoro::Task<ZReportPrintOutcome> printReport(bool arabic, std::vector<ZReportPrintRow> rows,
                                               std::optional<QString> storeName, QString title,
                                               QString subtitle) override
  {
    // Recorded before the coroutine can suspend, so a test can read the print while it is still
    // held, and prints.size() counts the calls that reached the till.
    prints.push_back({arabic, std::move(rows), storeName, title, subtitle});
    // Copied before the wait: changing next while a print is held alters only the calls made after
    // it.
    const ZReportPrintOutcome outcome = next;
    if (hold) {
      // A signal emitted while nobody awaits it is lost, so releaseOne() ends only a print that
      // has already reached this wait. The tests call print() first and release afterwards.
      AsyncNotifier* gate = release.get();
      co_await qCoro(gate, &AsyncNotifier::fired);
    }
    co_return ZReportPrintOutcome(outcome);
  }
  void releaseOne() { emit release->fired(); }

  int decimals = 2;
  bool hold = false;
  ZReportPrintOutcome next{ZReportPrintOutcome::Kind::printed, {}};
  std::vector<ZvPrint> prints;
  std::unique_ptr<AsyncNotifier> release = std::make_unique<AsyncNotifier>();

 private:
  // Held by reference, so the prefs must outlive the till; the fixture declares them before it.
  CacheHelper& prefs_;
};

class ZReportViewTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The language is a process-wide singleton and the notices are compared with their English
    // texts, so it is set before every test.
    I18n::instance().setCurrentLanguage("en");
    // The view model is never handed this host. Making it the global one is how the notices reach
    // host.shown(), where the tests read them.
    host.setGlobal(true);
    // A screen in a window: notices read the UI's language from it.
    screen.setParentItem(window.contentItem());
  }
  void signIn(const ZvJson& user)
  {
    // Waits for the write to finish, so that a model asked right afterwards finds this user. The
    // account sits under a "user" key inside the kept JSON text.
    prefs.putString(QStringLiteral("userdata"), QString::fromStdString(ZvJson{{"user", user}}.dump())).waitForFinished();
  }
  void signInWithRight()
  {
    signIn({{"id", 102},
            {"permission_names", {"shift_z_report"}},
            {"store", {{"id", 1}, {"name", "Velmora"}, {"name_ar", "فيلمورا"}}}});
  }
  // Without a notice this gives an empty string, so a missing notice fails the comparison instead
  // of reading the front of an empty list.
  QString lastNoticeText() const { return host.shown().isEmpty() ? QString() : host.shown().front().text; }

  // The members are destroyed in reverse order: the view model goes first, while the screen, the
  // till and these prefs that it was pointed at still exist.
  vtest::MemoryPrefs prefs;
  AppNoticeHostState host;
  ZvTill till{prefs};
  QQuickWindow window;
  QQuickItem screen;
  ZReportViewModel vm;
};

TEST_F(ZReportViewTest, OnlyAUserHoldingTheRightSeesTheReport)
{
  const ZvJson report = {{"gross_sales", 10}};
  struct Case {
    const char* what;
    std::optional<ZvJson> user;
    bool allowed;
  };
  const Case cases[] = {
      {"nobody signed in", std::nullopt, false},
      {"a cashier without the right", ZvJson{{"id", 7}, {"permission_names", {"report_sales"}}}, false},
      {"a cashier with it", ZvJson{{"id", 7}, {"permission_names", {"shift_z_report"}}}, true},
      {"the owner", ZvJson{{"id", 7}, {"is_store_owner", true}}, true},
  };
  for (const Case& c : cases) {
    // The prefs live through the whole loop, so each case sets or removes the user before its
    // model is built.
    if (c.user) signIn(*c.user);
    else prefs.removeData(QStringLiteral("userdata")).waitForFinished();
    ZReportViewModel model;
    model.setTill(&till);
    model.setReport(QVariant::fromValue(JsonRouteArg{report}));
    EXPECT_EQ(model.allowed(), c.allowed) << c.what;
    // The right gates the data as well as the button: without it the same report yields no summary
    // rows, and print() below never reaches the till.
    EXPECT_EQ(model.summaryRows()->rowCount() > 0, c.allowed) << c.what;
    model.print();
    EXPECT_EQ(till.prints.size(), c.allowed ? 1u : 0u) << c.what;
    till.prints.clear();
    // Lets whatever the print queued run while this case's model is still alive, before the next
    // case begins.
    vtest::drainEvents();
  }
  // User data that is no valid JSON counts as nobody signed in, so the report stays closed.
  prefs.putString(QStringLiteral("userdata"), QStringLiteral("{broken")).waitForFinished();
  ZReportViewModel broken;
  broken.setTill(&till);
  EXPECT_FALSE(broken.allowed());
}

TEST_F(ZReportViewTest, AJsonMapKeepsTheBackEndsOrderAndAMapFromQmlIsReadToo)
{
  // An ordered_json compares its members in order, so "z" standing before "a" makes the comparison
  // below fail if the keys were sorted on the way.
  const ZvJson report = {{"payments", {{"z", {{"method", "wallet"}, {"amount", 1}}}, {"a", {{"method", "cash"}, {"amount", 2}}}}}};
  EXPECT_EQ(zreportMapFrom(QVariant::fromValue(JsonRouteArg{report})), report);
  const QVariantMap fromQml{{QStringLiteral("gross_sales"), 12.5}};
  EXPECT_EQ(zreportMapFrom(fromQml), (ZvJson{{"gross_sales", 12.5}}));
  // A value that is no map, here a number and below a JSON list, becomes an empty object rather
  // than null, so a reader can look up keys either way.
  EXPECT_EQ(zreportMapFrom(QVariant(42)), ZvJson::object());
  EXPECT_EQ(zreportMapFrom(QVariant::fromValue(JsonRouteArg{ZvJson::array()})), ZvJson::object());
}

TEST_F(ZReportViewTest, OnePrintAtATimeAndItsSuccessIsTold)
{
  signInWithRight();
  vm.setTill(&till);
  vm.setScreen(&screen);
  vm.setReport(QVariant::fromValue(JsonRouteArg{{{"gross_sales", 1234.5}}}));
  // Keeps the first print open, so the second print() arrives while it is under way; without the
  // hold both could run one after the other.
  till.hold = true;
  vm.print();
  ASSERT_TRUE(vm.printing());
  vm.print();
  vtest::drainEvents();
  ASSERT_EQ(till.prints.size(), 1u);
  const ZvPrint& p = till.prints.front();
  EXPECT_FALSE(p.arabic);
  EXPECT_EQ(p.title, "Z report");
  EXPECT_EQ(p.store, std::optional<QString>("Velmora"));
  EXPECT_EQ(p.rows, vm.printRows(false));
  // The amount is padded to the till's two decimals: 1234.5 prints as "1234.50".
  EXPECT_EQ(p.rows[1], ZReportPrintRow("Gross Sales", "1234.50"));
  // The subtitle is the time of printing, which the test can't know, so only its format is
  // checked.
  EXPECT_TRUE(QDateTime::fromString(p.subtitle, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid()) << p.subtitle.toStdString();

  till.releaseOne();
  ASSERT_TRUE(vtest::waitUntil([&] { return !vm.printing(); }));
  EXPECT_EQ(lastNoticeText(), "Z report printed ✓");
  EXPECT_EQ(host.shown().front().kind, NoticeKind::success);
}

TEST_F(ZReportViewTest, EachEndingOfAFailedPrintGivesItsOwnNotice)
{
  signInWithRight();
  vm.setTill(&till);
  vm.setScreen(&screen);
  struct Case {
    ZReportPrintOutcome outcome;
    NoticeKind kind;
    const char* text;
    const char* detail;
    bool action;
  };
  const Case cases[] = {
      {{ZReportPrintOutcome::Kind::noPrinter, {}}, NoticeKind::warning, "No printer set up",
       "Pick a printer in Settings first, then print", false},
      {{ZReportPrintOutcome::Kind::printerFailure, QStringLiteral("Could not connect to the printer.")}, NoticeKind::error,
       "Could not connect to the printer.", nullptr, true},
      {{ZReportPrintOutcome::Kind::failure, {}}, NoticeKind::error, "The Z report didn't print",
       "Check the printer is on and has paper", true},
  };
  for (const Case& c : cases) {
    // A notice left from the previous case would satisfy the wait below and be read in place of
    // the new one.
    host.dismiss();
    till.next = c.outcome;
    vm.print();
    ASSERT_TRUE(vtest::waitUntil([&] { return !vm.printing() && !host.shown().isEmpty(); })) << c.text;
    const NoticeData& n = host.shown().front();
    EXPECT_EQ(n.kind, c.kind) << c.text;
    EXPECT_EQ(n.parts().title, c.text);
    // The null pointer must become an empty optional by hand, because converting it directly would
    // give an optional that holds an empty string.
    EXPECT_EQ(n.parts().detail, c.detail ? std::optional<QString>(c.detail) : std::nullopt) << c.text;
    // Only the endings that a repeat could cure offer an action; with no printer set up there is
    // none.
    EXPECT_EQ(n.actionLabel.has_value(), c.action) << c.text;
  }
}

TEST_F(ZReportViewTest, TryAgainPrintsTheSameRowsOnceEvenWhenTappedDuringThePrint)
{
  signInWithRight();
  vm.setTill(&till);
  vm.setScreen(&screen);
  vm.setReport(QVariant::fromValue(JsonRouteArg{{{"payments", {{{"method", "CARD"}, {"amount", "50"}}}}}}));
  till.next = {ZReportPrintOutcome::Kind::failure, {}};
  vm.print();
  ASSERT_TRUE(vtest::waitUntil([&] { return !vm.printing() && !host.shown().isEmpty(); }));
  // The id is taken now because runAction() needs the failed print's notice, whatever the host
  // shows later.
  const int failed = host.shown().front().id;
  ASSERT_EQ(host.shown().front().actionLabel, std::optional<QString>("Try again"));

  till.next = {ZReportPrintOutcome::Kind::printed, {}};
  till.hold = true;
  host.runAction(failed);
  ASSERT_TRUE(vm.printing());
  // The print button and a second "Try again" wait for the print under way.
  vm.print();
  vtest::drainEvents();
  // One print for the failure and one for "Try again". The events were drained first, so a print
  // queued by the extra press would be counted here.
  ASSERT_EQ(till.prints.size(), 2u);
  EXPECT_EQ(till.prints[1].rows, till.prints[0].rows);
  EXPECT_EQ(till.prints[1].rows.back(), ZReportPrintRow("CARD", "50.00"));
  till.releaseOne();
  ASSERT_TRUE(vtest::waitUntil([&] { return !vm.printing(); }));
  // Still two after the release: the press made during the print was dropped, not kept for later.
  EXPECT_EQ(till.prints.size(), 2u);
}

TEST_F(ZReportViewTest, APageLeftDuringThePrintHearsNothing)
{
  signInWithRight();
  vm.setTill(&till);
  // The test owns this page instead of using the fixture's screen, so it can destroy it in the
  // middle of a print.
  auto page = std::make_unique<QQuickItem>();
  page->setParentItem(window.contentItem());
  vm.setScreen(page.get());
  till.hold = true;
  till.next = {ZReportPrintOutcome::Kind::failure, {}};
  vm.print();
  // The order matters: the print is already waiting at the gate, the page goes, and only then does
  // the failure arrive. On a living page that failure would show an error notice.
  page.reset();
  till.releaseOne();
  ASSERT_TRUE(vtest::waitUntil([&] { return !vm.printing(); }));
  EXPECT_TRUE(host.shown().isEmpty());
}

}  // namespace
}  // namespace vel
