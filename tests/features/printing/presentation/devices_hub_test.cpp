// The devices hub: its rows, words, tones and header; one check at a time
// with a quiet one every 30 s on the clock; the fix of a printer that moved;
// and the approval of a waiting device behind a manager's PIN.
#include "features/printing/presentation/devices_hub_model.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QtTest/QAbstractItemModelTester>
#include <gtest/gtest.h>

#include "core/async/async_notifier.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/printing/presentation/dev_ui.h"
#include "features/printing/presentation/printer_drawer_model.h"
#include "printer_drawer_fakes.h"
#include "test_support.h"

namespace vel {

namespace {

PrinterProfile hubPrinter(const char* id, PrinterRole role = PrinterRole::receipt)
{
  PrinterProfile p;
  p.id = QString::fromLatin1(id);
  p.name = QStringLiteral("Epson TM-T20");
  p.role = role;
  p.transport = PrinterTransport::network;
  p.host = QStringLiteral("127.0.0.1");
  p.port = 9100;
  return p;
}

// The detail is stored with kDetailPrefix in front, so the caller passes the bare reason, such as
// "paper". With no detail given, the line still carries the prefix on its own.
PeripheralStatus hubLine(QString id, PeripheralKind kind, PeripheralHealth health,
                         std::optional<PrinterProfile> profile = std::nullopt, QString detail = {})
{
  PeripheralStatus s;
  s.id = std::move(id);
  s.kind = kind;
  s.health = health;
  s.profile = std::move(profile);
  s.detail = PeripheralStatus::kDetailPrefix + detail;
  return s;
}

// The till as the hub sees it, answering as each test sets.
class HubPorts final : public DevicesHubPorts {
 public:
  // Both the answer of statuses() and what onRefresh rewrites, so a test can let the first check
  // read one state and a later check another.
  std::vector<PeripheralStatus> lines;
  QList<PairedDisplay> screens;
  QList<PendingDevice> waiting;
  bool throwOnWaiting = false;
  // Looked at as listDisplays() reaches its wait. Clearing it later does not free a call that
  // already waits: only release.fired() does that.
  bool holdScreens = false;
  AsyncNotifier release;
  int refreshes = 0;
  int screenLists = 0;
  bool gateAnswer = true;
  int gates = 0;
  // One entry for each decision that got past the manager's gate, as "d1:approve:101": device,
  // choice, approver.
  QStringList decided;
  // Empty means the decision went through; a text is the error the hub shows as pendingError().
  std::optional<QString> decideAnswer;
  std::optional<DiscoveredDevice> found;
  std::optional<PrinterProfile> moved;
  // What the next refresh reports.
  std::function<void(std::vector<PeripheralStatus>&)> onRefresh;

  std::vector<PeripheralStatus> statuses() override { return lines; }
  // The order matters: onRefresh changes the lines before statusesChanged goes out, so a listener
  // that reads statuses() on the signal gets the new ones.
  QCoro::Task<void> refreshStatuses(bool) override
  {
    ++refreshes;
    if (onRefresh) onRefresh(lines);
    emit statusesChanged();
    co_return;
  }
  // The call is counted before it waits, so a held check already shows in screenLists. The screens
  // are read after the wait, so a test may still change them while the call is held.
  QCoro::Task<QList<PairedDisplay>> listDisplays() override
  {
    ++screenLists;
    if (holdScreens) co_await qCoro(&release, &AsyncNotifier::fired);
    co_return QList<PairedDisplay>(screens);
  }
  QCoro::Task<QList<PendingDevice>> pendingDevices() override
  {
    // Thrown inside a coroutine, so it reaches the hub where it awaits the task, not where it
    // makes the call.
    if (throwOnWaiting) throw std::runtime_error("pending list");
    co_return QList<PendingDevice>(waiting);
  }
  bool canApprove() override { return true; }
  QCoro::Task<std::optional<QString>> decide(PendingDevice device, bool approve, std::optional<QString> approverId,
                                             bool) override
  {
    // A missing approver leaves the last part empty, as in "d1:reject:", so a decision without a
    // manager can be told from one by 101.
    decided << device.id + (approve ? ":approve:" : ":reject:") + approverId.value_or(QString());
    co_return std::optional<QString>(decideAnswer);
  }
  bool showKitchenSend() override { return kitchenSend; }
  bool kitchenSend = false;
  bool scaleEnabled() override { return false; }
  bool drawerAdded() override { return drawerSetUp; }
  bool drawerSetUp = true;
  bool signedIn() override { return true; }
  // Counted whatever the answer, which lets a test wait for a refused gate: a refusal leaves no
  // other trace in these ports.
  QCoro::Task<bool> managerGate(QString, QString, QString, QString) override
  {
    ++gates;
    co_return bool(gateAnswer);
  }
  std::optional<QString> lastApproverId() override { return QStringLiteral("101"); }
  QSet<QString> publishPending() override { return unsent; }
  QSet<QString> unsent;
  QCoro::Task<HwTestResult> testPrint(PrinterProfile) override { co_return HwTestResult{true, "hwHub.test.printOk", {}}; }
  // The answer drives the hub's offer of the other pin. A first test with otherWay false returns
  // tryOther "1" and the offer appears; the next, with true, returns "0" and it goes away.
  QCoro::Task<HwTestResult> testDrawer(bool otherWay) override
  {
    drawerOtherWay << otherWay;
    co_return HwTestResult{false, "hwHub.test.drawerSent", {{"tryOther", otherWay ? "0" : "1"}}};
  }
  QList<bool> drawerOtherWay;
  QCoro::Task<HwTestResult> testScale() override { co_return HwTestResult{}; }
  QCoro::Task<HwTestResult> testKds() override { co_return HwTestResult{}; }
  ScannerSettings scannerSettings() override { return {}; }
  void markScan() override {}
  // One failed step and no repaired profile: diagnosis alone never mends a printer here. A repair
  // has to come from refind() and moveToFound(), or from what onRefresh reports next.
  QCoro::Task<DiagReport> diagnose(PrinterProfile) override
  {
    DiagReport r;
    r.steps.push_back(DiagStep{QStringLiteral("port"), DiagOutcome::fail, {}});
    co_return r;
  }
  QCoro::Task<std::optional<DiscoveredDevice>> refind(PrinterProfile) override
  {
    co_return std::optional<DiscoveredDevice>(found);
  }
  // Answers with the profile the test set and ignores both arguments, so `moved` must be given the
  // same new host as `found` by hand.
  QCoro::Task<std::optional<PrinterProfile>> moveToFound(DiscoveredDevice, PrinterProfile) override
  {
    co_return std::optional<PrinterProfile>(moved);
  }
  std::optional<QString> activeProfileId() override { return std::nullopt; }
  QCoro::Task<void> applyProfile(PrinterProfile) override { co_return; }
  QCoro::Task<void> refreshKitchen() override { co_return; }
  QCoro::Task<void> startScale() override { co_return; }
  QCoro::Task<bool> confirmRemoveScreen(QString) override { co_return true; }
  QCoro::Task<bool> removeDisplay(QString) override { co_return false; }
  // Records which wizard was asked for and answers false, so no test here goes on to a device that
  // was really connected.
  QCoro::Task<bool> connectDevice(QString kind, std::optional<PrinterProfile>) override
  {
    connects << kind;
    co_return false;
  }
  QStringList connects;
  QCoro::Task<void> openScaleSettings() override { co_return; }
  void openReceiptLayout() override {}
  void notice(QString) override {}
  // The printer's drawer has ports of its own with separate counters: a diagnosis it runs counts
  // in drawer.diagnoses, not in this class.
  PrinterDrawerPorts& drawerPorts() override { return drawer; }
  QString cardTerminalValue() override { return QStringLiteral("Off"); }
  bool cardTerminalOn() override { return false; }
  void openCardTerminal() override {}
  DrawerFakePorts drawer;
};

// A test fills the ports first and calls hub.setPorts() after, because that call starts the first
// check. The language is set before each test since I18n is one shared instance and some tests
// leave it in Arabic.
class DevicesHub : public ::testing::Test {
 protected:
  void SetUp() override { I18n::instance().setCurrentLanguage(QStringLiteral("en")); }
  // Looks among the broken rows first, then the others, so a test need not know which list a row
  // is in after a check. The pointer leads into the model's own rows and may dangle once they are
  // rebuilt: call this again after each step instead of keeping it. It is null when neither list
  // has the id.
  const HubRowView* shown(const QString& id)
  {
    for (auto* list : {&brokenOf(), &otherOf()})
      for (const HubRowView& r : list->rows())
        if (r.id == id) return &r;
    return nullptr;
  }
  // The cast is unchecked: it holds only while the hub's brokenRows() and otherRows() really hand
  // out a HubRowsModel.
  HubRowsModel& brokenOf() { return *static_cast<HubRowsModel*>(hub.brokenRows()); }
  HubRowsModel& otherOf() { return *static_cast<HubRowsModel*>(hub.otherRows()); }

  // Members are destroyed in reverse order, so the hub goes first, while the clock and the ports
  // it points to are still alive. Keep it declared last.
  FakeClock clock;
  HubPorts ports;
  DevicesHubModel hub;
};

TEST(DevicesHubRows, WordsTonesAndQuickTestsFollowTheLines)
{
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  const std::vector<PeripheralStatus> lines{
      hubLine("pos", PeripheralKind::pos, PeripheralHealth::ok),
      hubLine("kds", PeripheralKind::kds, PeripheralHealth::ok),
      hubLine("printer:p1", PeripheralKind::receiptPrinter, PeripheralHealth::error, hubPrinter("p1"), "mystery"),
      hubLine("printer:p2", PeripheralKind::kitchenPrinter, PeripheralHealth::error, hubPrinter("p2", PrinterRole::kitchen), "paper"),
      hubLine("receiptMissing", PeripheralKind::receiptPrinter, PeripheralHealth::warn),
      hubLine("scale", PeripheralKind::scale, PeripheralHealth::none),
      hubLine("drawer", PeripheralKind::drawer, PeripheralHealth::ok),
      hubLine("customerDisplay", PeripheralKind::customerDisplay, PeripheralHealth::none),
  };
  // A board that is online and a customer screen that is offline and has no name. The board shows
  // only with kitchen send on; the customer screen shows either way.
  const QList<PairedDisplay> screens{{"b1", "board", "Hall", true}, {"c1", "cfd", "", false}};
  // The third argument is kitchen send, the fourth whether a drawer was added.
  const std::vector<HubRow> rows = hubRows(lines, screens, false, true);
  QStringList ids;
  for (const HubRow& r : rows) ids << r.id;
  // The till, a line of health none, the kitchen screen and the board
  // without kitchen send are never rows.
  EXPECT_EQ(ids, QStringList({"printer:p1", "printer:p2", "receiptMissing", "drawer", "display:c1"}));
  // "mystery" is no reason the hub has words for, so the general advice stands in; "paper" has a
  // text of its own.
  EXPECT_EQ(rows[0].cause, QString("The printer does not answer. It is probably off or unplugged. Turn it on, then tap «Fix it»."));
  EXPECT_EQ(rows[1].cause, QString("Out of paper or jammed. Load a new roll."));
  // The second argument says whether a first check is done. With false the word would be
  // "Checking…" whatever the health.
  EXPECT_EQ(hubStateWord(rows[0], true), "Not printing");
  EXPECT_EQ(hubQuickLabel(rows[2], false), QString("Connect a printer"));
  EXPECT_EQ(hubStateWord(rows[2], true), "Check");
  // The receipt printer is down, so the drawer cannot open.
  EXPECT_EQ(rows[3].health, PeripheralHealth::warn);
  EXPECT_EQ(rows[3].subtitle, "Opens once the receipt printer is back");
  // The second argument is the offer of the other pin, which replaces the drawer's usual label.
  EXPECT_EQ(hubQuickLabel(rows[3], true), DevUi::t("hwHub.test.drawerTryOther"));
  EXPECT_EQ(rows[4].subtitle, "Paired by code");
  EXPECT_EQ(hubStateWord(rows[4], true), "Offline");
  // A paired screen has no quick test, hence no label at all rather than an empty one, yet its
  // advanced part remains.
  EXPECT_EQ(hubQuickLabel(rows[4], false), std::nullopt);
  EXPECT_TRUE(rows[4].hasAdvanced());
  // Kitchen send adds two rows to the five above: the "kds" line and the board "b1". The till and
  // the two lines of health none stay out, so 7.
  EXPECT_EQ(hubRows(lines, screens, true, true).size(), 7u);
  // Nobody added a drawer: it is the receipt printer's part, no row.
  QStringList without;
  for (const HubRow& r : hubRows(lines, screens, false, false)) without << r.id;
  EXPECT_EQ(without, QStringList({"printer:p1", "printer:p2", "receiptMissing", "display:c1"}));
}

// The device screens' texts are kept in Arabic and English: a screen in
// another language reads them in English, as any text its language lacks,
// never in Arabic beside its own words.
TEST(DevicesHubRows, TheirTextsReadInEnglishOnAScreenInAnotherLanguage)
{
  const struct {
    const char* language;
    const char* title;
  } cases[] = {{"ar", "ماكينة الفيزا / جهاز الدفع"}, {"en", "Card terminal"}, {"de", "Card terminal"},
               {"zh", "Card terminal"}};
  for (const auto& c : cases) {
    I18n::instance().setCurrentLanguage(QString::fromLatin1(c.language));
    EXPECT_EQ(DevUi::t(QStringLiteral("devHub.terminal.title")), QString::fromUtf8(c.title)) << c.language;
    EXPECT_EQ(isArabicUi(), QString::fromLatin1(c.language) == u"ar") << c.language;
  }
  // The loop has only EXPECT checks, which do not leave the test, so this line is reached even
  // after a failure and the next test does not start in Chinese.
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
}

TEST(DevicesHubRows, TheHeaderSaysHowManyNeedFixing)
{
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  // Only the id and the health are set: the header counts by health and needs nothing else of a
  // row.
  const auto row = [](const char* id, PeripheralHealth h) {
    HubRow r;
    r.id = QString::fromLatin1(id);
    r.health = h;
    return r;
  };
  const HubRow bad = row("a", PeripheralHealth::error);
  const HubRow good = row("b", PeripheralHealth::ok);
  const HubRow look = row("c", PeripheralHealth::warn);
  struct Case {
    std::vector<HubRow> rows;
    bool checking;
    bool done;
    const char* title;
    const char* line;
    HubTone tone;
  };
  // Only errors count as needing a fix and only ok rows as working. One error and two ok give "One
  // device needs fixing" and "2 working"; two errors and a warn give an empty second line, since
  // nothing is ok. A warn does not spoil "All devices are working" and is counted in "2
  // connected". Before the first check is done the rows are passed over, as the last case shows
  // with a good row.
  const Case cases[] = {
      {{bad, good, good}, false, true, "One device needs fixing", "2 working", HubTone::bad},
      {{bad, row("d", PeripheralHealth::error), look}, false, true, "2 devices need fixing", "", HubTone::bad},
      {{}, true, false, "Checking devices…", "", HubTone::muted},
      {{}, false, true, "No devices connected yet", "", HubTone::muted},
      {{good, look}, false, true, "All devices are working", "2 connected", HubTone::ok},
      {{good}, true, false, "Checking devices…", "", HubTone::muted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const HubHeader h = hubHeader(c.rows, c.checking, c.done);
    EXPECT_EQ(h.title, c.title);
    EXPECT_EQ(h.line, c.line);
    EXPECT_EQ(h.tone, c.tone);
  }
  // A healthy row is still muted before the first check is done: its health is not yet something
  // the hub vouches for.
  EXPECT_EQ(hubStateWord(good, false), "Checking…");
  EXPECT_EQ(hubStateTone(good, false), HubTone::muted);
  EXPECT_EQ(hubStateTone(good, true), HubTone::ok);
}

TEST_F(DevicesHub, OneCheckAtATimeAndAQuietOneEveryThirtySeconds)
{
  // Attached before the ports are set, so it watches the first rows arrive. It follows the other
  // rows because a drawer that is ok is listed there, and Fatal stops the run at the first
  // inconsistent model signal.
  QAbstractItemModelTester tester(&otherOf(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  ports.lines = {hubLine("drawer", PeripheralKind::drawer, PeripheralHealth::ok)};
  // Keeps the first check out. Nothing else in these ports waits, so without it the check could be
  // over before the next assertion looks.
  ports.holdScreens = true;
  hub.setPorts(&ports);
  ASSERT_TRUE(hub.checking());
  EXPECT_EQ(shown("drawer")->word, "Checking…");
  EXPECT_EQ(hub.footerText(), "Checking…");
  // Asked again while the first runs: nothing more.
  hub.check();
  // Still the one call of the first check: check() neither starts a second nor queues one.
  EXPECT_EQ(ports.screenLists, 1);
  emit ports.release.fired();
  ASSERT_TRUE(vtest::waitUntil([&] { return !hub.checking(); }));
  EXPECT_EQ(shown("drawer")->word, "Working");
  EXPECT_EQ(shown("drawer")->tone, "ok");
  EXPECT_EQ(hub.headerTitle(), "All devices are working");
  // In Latin digits, in the till's own time zone.
  const QString at = Clock::now().toLocalTime().toString(QStringLiteral("HH:mm"));
  EXPECT_EQ(hub.footerText(), "Last check " + at);
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  EXPECT_EQ(hub.footerText(), QString::fromUtf8("آخر فحص ") + at);
  // The rows and the header are worded again at once, not at the next check.
  EXPECT_EQ(hub.headerTitle(), QString::fromUtf8("كل الأجهزة شغالة"));
  EXPECT_EQ(shown("drawer")->word, QString::fromUtf8("شغال"));

  // Must come before the clock moves: the check due at 30 s would otherwise wait for a release
  // that nobody fires.
  ports.holdScreens = false;
  // 29,000 ms is one second short, so the count stays at 1; the next 1,000 ms complete the 30 s
  // and the second check runs unasked.
  clock.advance(29'000);
  EXPECT_EQ(ports.screenLists, 1);
  clock.advance(1'000);
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.screenLists == 2 && !hub.checking(); }));
}

TEST_F(DevicesHub, AFailingPendingListKeepsTheDevicesListedBefore)
{
  // The first device has no name, so the title calls it "New device"; with three waiting, the
  // other two are told as "and 2 more".
  ports.waiting = {PendingDevice{"d1", "", std::nullopt}, PendingDevice{"d2", "Till", QString("pos")},
                   PendingDevice{"d3", "", std::nullopt}};
  hub.setPorts(&ports);
  ASSERT_TRUE(vtest::waitUntil([&] { return hub.firstCheckDone(); }));
  EXPECT_EQ(hub.pendingTitle(), "New device waiting for approval: New device");
  EXPECT_EQ(hub.pendingMore(), "and 2 more");
  // Emptied as well as made to throw, so the count of 3 below can only come from the list kept
  // from the first check.
  ports.waiting.clear();
  ports.screens = {{"c1", "cfd", "Front", true}};
  ports.throwOnWaiting = true;
  hub.check();
  ASSERT_TRUE(vtest::waitUntil([&] { return !hub.checking(); }));
  EXPECT_EQ(hub.pendingCount(), 3);
  // The screens were fetched with "c1" in them, yet the hub shows none: when one list fails, the
  // other is not taken over alone.
  EXPECT_TRUE(hub.displays().isEmpty());
}

TEST_F(DevicesHub, AMovedPrinterIsFoundAgainAndWorksAgain)
{
  ports.lines = {hubLine("printer:p1", PeripheralKind::receiptPrinter, PeripheralHealth::error, hubPrinter("p1"))};
  hub.setPorts(&ports);
  ASSERT_TRUE(vtest::waitUntil([&] { return hub.firstCheckDone(); }));
  ASSERT_EQ(brokenOf().rows().size(), 1u);
  ports.found = DiscoveredDevice{QStringLiteral("Epson TM-T20"), PrinterTransport::network, DiscoverySource::mdns,
                                 QStringLiteral("127.0.0.2"), 9100, std::nullopt, true};
  PrinterProfile there = hubPrinter("p1");
  there.host = QStringLiteral("127.0.0.2");
  ports.moved = there;
  // Set only after the first check, so that one reads the error and each later refresh reads ok.
  // `there` is captured by value because the ports outlive this test's locals.
  ports.onRefresh = [there](std::vector<PeripheralStatus>& lines) {
    lines = {hubLine("printer:p1", PeripheralKind::receiptPrinter, PeripheralHealth::ok, there)};
  };
  hub.fix(QStringLiteral("printer:p1"));
  // result() is empty until the fix has ended; then `first` tells whether it worked and `second`
  // is the line shown.
  ASSERT_TRUE(vtest::waitUntil([&] { return hub.result("printer:p1").has_value(); }));
  EXPECT_EQ(hub.result("printer:p1")->second, "Working again");
  EXPECT_TRUE(hub.result("printer:p1")->first);
  // The row is ok by now and may have changed lists, which shown() allows for. A printer that
  // works again is no longer offered for replacement.
  EXPECT_FALSE(shown("printer:p1")->canReplace);
  // The line follows a change of language.
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  EXPECT_EQ(shown("printer:p1")->resultText, QString::fromUtf8("رجع يشتغل"));
}

// A fix made while the hub's quiet check is still out reads the lines of a
// check made after the repair, not the ones that check read before it.
TEST_F(DevicesHub, AFixDuringARunningCheckReadsALaterCheck)
{
  ports.lines = {hubLine("printer:p1", PeripheralKind::receiptPrinter, PeripheralHealth::error, hubPrinter("p1"))};
  hub.setPorts(&ports);
  ASSERT_TRUE(vtest::waitUntil([&] { return hub.firstCheckDone(); }));
  ports.holdScreens = true;
  hub.check();
  ASSERT_TRUE(hub.checking());
  // Set after check() was called: the check already out has read the error line, so only a refresh
  // made later can report ok.
  ports.onRefresh = [](std::vector<PeripheralStatus>& lines) {
    lines = {hubLine("printer:p1", PeripheralKind::receiptPrinter, PeripheralHealth::ok, hubPrinter("p1"))};
  };
  // The refresh of the running check is already in this number. A fix that trusted that check
  // would leave the count here and read the old error.
  const int before = ports.refreshes;
  hub.fix(QStringLiteral("printer:p1"));
  // Cleared before the release, so the later check passes straight through instead of waiting for
  // a second signal.
  ports.holdScreens = false;
  emit ports.release.fired();
  ASSERT_TRUE(vtest::waitUntil([&] { return hub.result("printer:p1").has_value(); }));
  EXPECT_EQ(ports.refreshes, before + 1) << "one check after the fix, beside the one already out";
  EXPECT_TRUE(hub.result("printer:p1")->first);
  EXPECT_EQ(hub.result("printer:p1")->second, "Working again");
}

TEST_F(DevicesHub, APrinterGoneAfterTheFixIsStillNotAnswering)
{
  ports.lines = {hubLine("printer:p1", PeripheralKind::receiptPrinter, PeripheralHealth::error, hubPrinter("p1"))};
  hub.setPorts(&ports);
  ASSERT_TRUE(vtest::waitUntil([&] { return hub.firstCheckDone(); }));
  // After the fix the till reports no line at all for the printer. That has to read as a failure:
  // no error line is not the same as an ok line.
  ports.onRefresh = [](std::vector<PeripheralStatus>& lines) { lines.clear(); };
  hub.fix(QStringLiteral("printer:p1"));
  ASSERT_TRUE(vtest::waitUntil([&] { return hub.result("printer:p1").has_value(); }));
  EXPECT_FALSE(hub.result("printer:p1")->first);
  EXPECT_EQ(hub.result("printer:p1")->second,
            "Still not answering. If this printer was replaced or broke, connect the new one instead.");
}

TEST_F(DevicesHub, TheDrawerTestAsksAManagerAndOffersTheOtherPin)
{
  ports.lines = {hubLine("drawer", PeripheralKind::drawer, PeripheralHealth::ok)};
  hub.setPorts(&ports);
  ASSERT_TRUE(vtest::waitUntil([&] { return hub.firstCheckDone(); }));
  ports.gateAnswer = false;
  hub.quickTest(QStringLiteral("drawer"));
  // The gate was asked and refused, so the drawer must not have been opened: no call to
  // testDrawer().
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.gates == 1; }));
  EXPECT_TRUE(ports.drawerOtherWay.isEmpty());
  ports.gateAnswer = true;
  hub.quickTest(QStringLiteral("drawer"));
  ASSERT_TRUE(vtest::waitUntil([&] { return hub.drawerTryOther(); }));
  EXPECT_EQ(shown("drawer")->quickLabel, DevUi::t("hwHub.test.drawerTryOther"));
  // With the offer standing, the same button now sends the other pin, hence false and then true in
  // the list below.
  hub.quickTest(QStringLiteral("drawer"));
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.drawerOtherWay.size() == 2; }));
  EXPECT_EQ(ports.drawerOtherWay, QList<bool>({false, true}));
  // A wait of its own: the list grows inside testDrawer(), before its answer has come back to the
  // hub and cleared the offer.
  ASSERT_TRUE(vtest::waitUntil([&] { return !hub.drawerTryOther(); }));
  EXPECT_EQ(shown("drawer")->quickLabel, "Open drawer");
}

TEST_F(DevicesHub, TheFirstWaitingDeviceIsDecidedBehindAManagersPin)
{
  ports.waiting = {PendingDevice{"d1", "", std::nullopt}};
  hub.setPorts(&ports);
  ASSERT_TRUE(vtest::waitUntil([&] { return hub.firstCheckDone(); }));
  ports.gateAnswer = false;
  hub.decide(true);
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.gates == 1; }));
  EXPECT_TRUE(ports.decided.isEmpty());
  ports.gateAnswer = true;
  ports.decideAnswer = QStringLiteral("You need internet for this.");
  hub.decide(true);
  // The decision is recorded before its answer reaches the hub, so the test also waits for
  // pendingBusy() to end before it reads the error.
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.decided.size() == 1 && !hub.pendingBusy(); }));
  EXPECT_EQ(hub.pendingError(), "You need internet for this.");
  const int checks = ports.screenLists;
  ports.decideAnswer.reset();
  // Stands for the till no longer listing the device once decided. The hub learns it from the one
  // check that follows a successful decision, which brings the count to 0.
  ports.waiting.clear();
  hub.decide(false);
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.screenLists == checks + 1 && !hub.checking(); }));
  // The approver 101 comes from lastApproverId(). The refused gate left no entry, and the failed
  // approval did not keep the device from being decided again.
  EXPECT_EQ(ports.decided, QStringList({"d1:approve:101", "d1:reject:101"}));
  EXPECT_EQ(hub.pendingError(), "");
  EXPECT_EQ(hub.pendingCount(), 0);
}

TEST_F(DevicesHub, TheMissingReceiptRowLeadsToTheWizardAtThePrinter)
{
  ports.lines = {hubLine("receiptMissing", PeripheralKind::receiptPrinter, PeripheralHealth::warn)};
  hub.setPorts(&ports);
  ASSERT_TRUE(vtest::waitUntil([&] { return hub.firstCheckDone(); }));
  // This row has no printer to test, so its button asks the manager and opens the connection
  // wizard. The wizard is given the kind "printer", not the row's id.
  hub.quickTest(QStringLiteral("receiptMissing"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !ports.connects.isEmpty(); }));
  EXPECT_EQ(ports.gates, 1);
  EXPECT_EQ(ports.connects, QStringList({"printer"}));
}

TEST_F(DevicesHub, APrintersAdvancedOpensItsDrawerAndTheHubChecksAgainWhenItCloses)
{
  ports.lines = {hubLine("printer:p1", PeripheralKind::receiptPrinter, PeripheralHealth::ok, hubPrinter("p1"))};
  hub.setPorts(&ports);
  // Also waits for the check to end, so that the refresh counted after the drawer closes cannot
  // belong to this one.
  ASSERT_TRUE(vtest::waitUntil([&] { return hub.firstCheckDone() && !hub.checking(); }));
  hub.advanced(QStringLiteral("printer:p1"));
  ASSERT_TRUE(vtest::waitUntil([&] { return hub.printerDrawer() != nullptr; }));
  EXPECT_EQ(ports.gates, 1);
  EXPECT_EQ(hub.printerDrawer()->name(), "Epson TM-T20");
  // It diagnosed the printer as it opened.
  EXPECT_EQ(ports.drawer.diagnoses, 1);
  const int before = ports.refreshes;
  hub.closePrinterDrawer();
  ASSERT_TRUE(vtest::waitUntil([&] { return !hub.printerDrawer() && ports.refreshes > before; }));
}

}  // namespace

}  // namespace vel
