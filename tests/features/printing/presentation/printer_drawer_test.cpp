// A printer's drawer: the address and port it takes and the ones it
// refuses, the language and resolution detection and what they save, the
// label printer's status, calibration and test label, one action of each
// kind at a time, results dropped once it closed, and the pending prints
// with their one retry per job.
#include "features/printing/presentation/printer_drawer_model.h"

#include <gtest/gtest.h>

#include "core/i18n/app_i18n.h"
#include "features/labels/tspl_label_printer.h"
#include "features/printing/presentation/dev_ui.h"
#include "printer_drawer_fakes.h"
#include "test_support.h"

namespace vel {

namespace {

PrinterProfile drawerPrinter()
{
  PrinterProfile p;
  p.id = QStringLiteral("p1");
  p.name = QStringLiteral("Counter printer");
  p.transport = PrinterTransport::network;
  p.host = QStringLiteral("127.0.0.1");
  p.port = 9100;
  p.language = PrinterLanguage::escpos;
  return p;
}

class PrinterDrawer : public ::testing::Test {
 protected:
  void SetUp() override { I18n::instance().setCurrentLanguage(QStringLiteral("en")); }
  // A drawer over `profile`, saved as the only printer.
  std::unique_ptr<PrinterDrawerModel> open(PrinterProfile profile = drawerPrinter())
  {
    ports.saved = {profile};
    auto d = std::make_unique<PrinterDrawerModel>(ports, profile, [this] { ++changes; });
    d->start();
    vtest::drainEvents();
    return d;
  }
  PrinterProfile savedOne() { return ports.saved.value(0); }

  DrawerFakePorts ports;
  int changes = 0;
};

TEST_F(PrinterDrawer, TheAddressAndThePortTakeOnlyWhatAPrinterCanHave)
{
  struct Case {
    const char* field;
    const char* typed;
    const char* shown;     // the field afterwards
    const char* savedHost;  // or the saved port
    bool notice;
  };
  const Case cases[] = {
      {"host", "192.168.1.300", "127.0.0.1", "127.0.0.1", false},
      {"host", "printer.local", "127.0.0.1", "127.0.0.1", false},
      // Digits of another script are no address.
      {"host", "١٠.٠.٠.٥", "127.0.0.1", "127.0.0.1", false},
      {"host", " 10.0.0.5 ", "10.0.0.5", "10.0.0.5", false},
      {"host", "  ", "127.0.0.1", "127.0.0.1", false},
      {"port", "0", "0", "9100", true},
      {"port", "65536", "65536", "9100", true},
      {"port", "abc", "abc", "9100", true},
      {"port", "+9101", "+9101", "9100", true},
      {"port", "9100", "9100", "9100", false},
      {"port", " 9101 ", "9101", "9101", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    ports.notices.clear();
    ports.saves = 0;
    auto d = open();
    const bool host = QLatin1String(c.field) == QLatin1String("host");
    if (host) vtest::resultOf([&] { return d->runSubmitHost(QString::fromUtf8(c.typed)); });
    else vtest::resultOf([&] { return d->runSubmitPort(QString::fromUtf8(c.typed)); });
    const bool changed = host ? QString::fromUtf8(c.savedHost) != u"127.0.0.1" : QString::fromUtf8(c.savedHost) != u"9100";
    EXPECT_EQ(host ? d->hostText() : d->portText(), QString::fromUtf8(c.shown));
    EXPECT_EQ(host ? savedOne().host.value_or(QString()) : QString::number(savedOne().port), QString::fromUtf8(c.savedHost));
    EXPECT_EQ(ports.saves, changed ? 1 : 0);
    EXPECT_EQ(changes, changed ? 1 : 0);
    EXPECT_EQ(ports.notices, c.notice ? QStringList{"error: The port is a number from 1 to 65535"} : QStringList{});
    changes = 0;
  }
}

TEST_F(PrinterDrawer, ALabelPrinterFoundOnTheNetworkIsSavedAsOneWithItsResolution)
{
  auto d = open();
  ports.language = PrinterLanguage::tspl;
  ports.dpi = 300;
  vtest::resultOf([&] { return d->runDetectLanguage(); });
  EXPECT_EQ(d->languageLine(), "This is a label printer (TSPL) ✓");
  EXPECT_EQ(d->dpiNote(), "dpiDetected 300");
  EXPECT_EQ(savedOne().language, PrinterLanguage::tspl);
  EXPECT_EQ(savedOne().role, PrinterRole::label);
  EXPECT_EQ(savedOne().labelDpi, 300);
  EXPECT_EQ(ports.saves, 2);
  EXPECT_TRUE(d->tspl());
  // Only the label role is left to choose.
  EXPECT_FALSE(d->roleEnabled("receipt"));
  d->chooseRole("receipt");
  vtest::drainEvents();
  EXPECT_EQ(savedOne().role, PrinterRole::label);

  // Asked again, the same answers save nothing.
  vtest::resultOf([&] { return d->runDetectLanguage(); });
  EXPECT_EQ(ports.saves, 2);

  // A resolution with no printable answer is unknown, and nothing is saved.
  ports.dpi.reset();
  vtest::resultOf([&] { return d->runDetectDpi(); });
  EXPECT_EQ(d->dpiNote(), "dpiUnknown");
  EXPECT_EQ(savedOne().labelDpi, 300);
  EXPECT_EQ(ports.saves, 2);
}

TEST_F(PrinterDrawer, ALabelPrinterAnsweringAsAReceiptPrinterGetsTheReceiptModeTip)
{
  PrinterProfile tsc = drawerPrinter();
  tsc.language = PrinterLanguage::automatic;
  tsc.model = QStringLiteral("TSC TE310");
  auto d = open(tsc);
  ports.language = PrinterLanguage::escpos;
  vtest::resultOf([&] { return d->runDetectLanguage(); });
  EXPECT_EQ(d->languageLine(), DevUi::t("hwHub.tspl.detectedEscpos") + u'\n' + DevUi::t("hwHub.tspl.escposModeTip"));
  EXPECT_EQ(savedOne().language, PrinterLanguage::escpos);
  EXPECT_EQ(savedOne().role, PrinterRole::receipt);

  ports.language.reset();
  vtest::resultOf([&] { return d->runDetectLanguage(); });
  EXPECT_EQ(d->languageLine(), "Unknown — the printer did not answer. Pick the language yourself");
  EXPECT_EQ(ports.saves, 1);

  // Picked by hand: TSPL makes it a label printer, ESC/POS keeps the role.
  vtest::resultOf([&] { return d->runSetLanguage(PrinterLanguage::tspl); });
  EXPECT_EQ(savedOne().role, PrinterRole::label);
  vtest::resultOf([&] { return d->runSetLanguage(PrinterLanguage::escpos); });
  EXPECT_EQ(savedOne().role, PrinterRole::label);
  EXPECT_EQ(savedOne().language, PrinterLanguage::escpos);
}

TEST_F(PrinterDrawer, TheStatusLineAndTheCalibrateButtonFollowWhatThePrinterSays)
{
  PrinterProfile label = drawerPrinter();
  label.language = PrinterLanguage::tspl;
  label.role = PrinterRole::label;
  auto d = open(label);
  struct Case {
    DrawerLabelStatus status;
    const char* text;
    const char* tone;
    bool calibrate;
  };
  // 0x05 is a head open with no paper: the driver names one issue of it.
  const std::optional<TsplIssue> both = TsplLabelPrinter::issueOf(0x05);
  ASSERT_TRUE(both);
  const Case cases[] = {
      {{false, std::nullopt}, "The printer did not answer", "muted", false},
      {{true, std::nullopt}, "Ready ✓", "ok", false},
      {{true, TsplIssue::headOpen}, "The cover is open — close it until it clicks", "bad", false},
      {{true, TsplIssue::paperJam}, "A label is jammed — open the cover, remove it, then «Calibrate labels»", "bad", true},
      {{true, TsplIssue::outOfPaper}, "Out of labels — load a new roll, then «Calibrate labels»", "bad", true},
      {{true, both}, "", "bad", *both == TsplIssue::outOfPaper || *both == TsplIssue::paperJam},
  };
  for (const Case& c : cases) {
    ports.status = c.status;
    vtest::resultOf([&] { return d->runAskStatus(); });
    if (*c.text) {
      EXPECT_EQ(d->statusText(), QString::fromUtf8(c.text));
    }
    EXPECT_FALSE(d->statusText().isEmpty());
    EXPECT_EQ(d->statusTone(), QLatin1String(c.tone));
    EXPECT_EQ(d->statusCalibrate(), c.calibrate);
  }

  // The link drops while calibrating: a red note, the status kept.
  ports.status = {true, TsplIssue::paperJam};
  vtest::resultOf([&] { return d->runAskStatus(); });
  ports.calibrateThrows = true;
  vtest::resultOf([&] { return d->runCalibrate(); });
  EXPECT_FALSE(d->calibrateOk());
  EXPECT_EQ(d->calibrateNote(), "Calibration did not reach the printer");
  EXPECT_TRUE(d->statusCalibrate());
  // Sent: the status is cleared, so the status check shows again.
  ports.calibrateThrows = false;
  vtest::resultOf([&] { return d->runCalibrate(); });
  EXPECT_TRUE(d->calibrateOk());
  EXPECT_FALSE(d->hasStatus());
  EXPECT_FALSE(d->statusCalibrate());

  // Off the network the printer cannot be asked.
  PrinterProfile usb = label;
  usb.transport = PrinterTransport::usb;
  auto other = open(usb);
  ports.status = {};
  vtest::resultOf([&] { return other->runAskStatus(); });
  EXPECT_EQ(other->statusText(), "Not known: only a network printer can be asked");
}

TEST_F(PrinterDrawer, TheProblemLineNamesTheWorstStepAndAFailedTestPageDiagnosesAgain)
{
  struct Case {
    std::vector<DiagOutcome> outcomes;
    int shown;  // the step whose fix text shows; -1: the drawer's own words
  };
  const Case cases[] = {
      {{DiagOutcome::pass, DiagOutcome::warn, DiagOutcome::fail}, 2},
      {{DiagOutcome::pass, DiagOutcome::warn, DiagOutcome::warn}, 1},
      {{DiagOutcome::pass, DiagOutcome::pass}, -1},
  };
  const QStringList keys{"subnet", "network", "port"};
  for (const Case& c : cases) {
    ports.steps.clear();
    for (size_t i = 0; i < c.outcomes.size(); ++i)
      ports.steps.push_back({keys[int(i)], c.outcomes[i], {{"printer", "127.0.0.1"}, {"port", "9100"}, {"ip", "127.0.0.1"}}});
    auto d = open();
    const QString want = c.shown >= 0 ? PrinterDrawerModel::stepDetail(ports.steps[size_t(c.shown)])
                                      : QStringLiteral("No problem found");
    EXPECT_EQ(d->problem(), want);
    EXPECT_EQ(d->failing(), c.shown == 2);
    EXPECT_EQ(d->stepList().size(), c.outcomes.size());
  }

  // The test page fails: an error notice, and a new diagnosis.
  auto d = open();
  const int before = ports.diagnoses;
  ports.testAnswer = {false, QStringLiteral("hwHub.test.printFail"), {}};
  ports.holdTest = true;
  d->testPage();
  d->testPage();
  EXPECT_TRUE(d->testing());
  emit ports.testGo.fired();
  ASSERT_TRUE(vtest::waitUntil([&] { return !d->testing() && ports.diagnoses == before + 1; }));
  EXPECT_EQ(ports.tests, 1);
  EXPECT_EQ(ports.notices, QStringList{"error: " + translate("hwHub.test.printFail")});
}

TEST_F(PrinterDrawer, ARepairedProfileRefillsTheFieldsButNotOnceTheDrawerClosed)
{
  PrinterProfile moved = drawerPrinter();
  moved.port = 9101;
  ports.fixed = moved;
  ports.holdDiagnosis = true;
  ports.steps = {{"wrongPort", DiagOutcome::warn, {{"port", "9100"}, {"newPort", "9101"}}}};
  auto d = open();
  // The step shows before the report comes.
  EXPECT_TRUE(d->diagnosing());
  EXPECT_EQ(d->stepList().size(), 1u);
  emit ports.diagnosisGo.fired();
  ASSERT_TRUE(vtest::waitUntil([&] { return !d->diagnosing(); }));
  EXPECT_EQ(d->portText(), "9101");
  EXPECT_EQ(changes, 1);

  // Closed while a diagnosis runs: its report changes nothing.
  moved.port = 9102;
  ports.fixed = moved;
  d->recheck();
  d->close();
  emit ports.diagnosisGo.fired();
  vtest::drainEvents();
  EXPECT_EQ(d->profile().port, 9101);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(d->portText().isEmpty());
}

TEST_F(PrinterDrawer, CopiesStayFromOneToFiveAndRemovalAsksFirst)
{
  ports.copies = 2;
  auto d = open();
  EXPECT_EQ(d->copies(), 2);
  for (int n : {0, 6, 5, 1}) d->saveCopies(n);
  EXPECT_EQ(ports.copiesSaved, QList<int>({5, 1}));
  EXPECT_EQ(d->copies(), 1);

  // Saved as the active printer: a failure to apply it is no failure.
  ports.active = QStringLiteral("p1");
  d->choosePaper("mm58");
  ASSERT_TRUE(vtest::waitUntil([&] { return d->paper() == u"mm58"; }));
  EXPECT_EQ(ports.applied, 1);

  ports.confirmAnswer = false;
  vtest::resultOf([&] { return d->runRemove(); });
  EXPECT_EQ(ports.saved.size(), 1);
  EXPECT_TRUE(d->isOpen());
  ports.confirmAnswer = true;
  ports.saved.append(drawerPrinter());
  ports.saved.last().id = QStringLiteral("p2");
  vtest::resultOf([&] { return d->runRemove(); });
  ASSERT_EQ(ports.saved.size(), 1);
  EXPECT_EQ(ports.saved[0].id, "p2");
  EXPECT_FALSE(d->isOpen());
  EXPECT_EQ(ports.notices.last(), "success: «Counter printer» was removed");
}

TEST_F(PrinterDrawer, APendingPrintIsRetriedOnceAtATimeAndSaysHowItWent)
{
  PendingPrintJob job;
  job.id = QStringLiteral("receipt-42");
  job.label = QStringLiteral("#42");
  job.at = QDateTime(QDate(2031, 5, 6), QTime(14, 5));
  ports.jobs = {job};
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  auto d = open();
  const auto& rows = static_cast<DrawerPendingModel*>(d->pendingObject())->rows();
  ASSERT_EQ(rows.size(), 1u);
  // Western digits in an Arabic UI.
  EXPECT_TRUE(rows[0].since.contains("14:05")) << rows[0].since.toStdString();
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));

  // Two quick taps: one retry, the row busy until it answers.
  ports.holdRetry = true;
  d->retry(job.id);
  d->retry(job.id);
  EXPECT_TRUE(rows[0].retrying);
  emit ports.retryGo.fired();
  ASSERT_TRUE(vtest::waitUntil([&] { return !d->retrying(job.id); }));
  EXPECT_EQ(ports.retries, QStringList{job.id});
  EXPECT_EQ(ports.notices, QStringList{"success: Printed ✓"});

  struct Case {
    PendingReplay outcome;
    const char* notice;
  };
  const Case cases[] = {
      {PendingReplay::offline, "info: The printer still cannot be reached"},
      {PendingReplay::busy, "info: A print is already being sent — try again in a moment"},
      {PendingReplay::dropped, "info: This print is no longer waiting"},
  };
  ports.holdRetry = false;
  for (const Case& c : cases) {
    ports.notices.clear();
    ports.replay = c.outcome;
    // Dropped: the queue's own replay took the job before this retry.
    ports.onRetry = c.outcome == PendingReplay::dropped ? std::function<void()>([&] {
      ports.jobs.clear();
      emit ports.pendingJobsChanged();
    })
                                                        : std::function<void()>();
    vtest::resultOf([&] { return d->runRetry(job.id); });
    EXPECT_EQ(ports.notices, QStringList{QString::fromUtf8(c.notice)});
  }
  EXPECT_TRUE(rows.empty());

  // Closed while a retry runs: no notice.
  ports.jobs = {job};
  emit ports.pendingJobsChanged();
  ports.notices.clear();
  ports.onRetry = {};
  ports.holdRetry = true;
  d->retry(job.id);
  d->close();
  emit ports.retryGo.fired();
  vtest::drainEvents();
  EXPECT_TRUE(ports.notices.isEmpty());
}

}  // namespace

}  // namespace vel
