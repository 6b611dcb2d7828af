// The connect-device wizard's scale and drawer steps over a scale service on
// a scripted serial line and the fake clock: which ports are tried in which
// order, which finding is kept, what is saved and said, the weight read, and
// the drawer's printer choice and test.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QtGui/QKeyEvent>

#include "../../../core/scale/scripted_serial.h"
#include "core/i18n/app_i18n.h"
#include "core/scale/scale_diagnosis.h"
#include "core/scale/scale_service.h"
#include "core/widgets/display/kit_icon.h"
#include "features/printing/presentation/connect_device_flow.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

// Drives a real ConnectDeviceFlow through its ports interface, with StepsPorts giving the answers
// the rest of the app would. Its public members hold those answers, and its counters and lists
// record what the flow asked for. The scale service and its diagnosis are real as well, so a
// search reaches the scripted serial backend, which reads the fixture's table of streaming ports.
// A typical test sets the answers, chooses a kind, runs the action and then checks the step, the
// texts and what was saved. Work that waits is started first and finishes only as the fake clock
// is advanced.
class StepsPorts final : public ConnectDevicePorts {
 public:
  StepsPorts(ScaleService& scale, ScaleDiagnosis& diagnosis) : scale_(scale), diagnosis_(diagnosis) {}
  std::shared_ptr<PrintStationController> makeStation() override { return nullptr; }
  QCoro::Task<QList<PrinterProfile>> loadProfiles() override { co_return QList<PrinterProfile>(profiles); }
  std::optional<QString> activeProfileId() override { return std::nullopt; }
  QCoro::Task<bool> connects(QString, int, qint64) override { co_return false; }
  QCoro::Task<std::optional<PrinterLanguage>> detectLanguage(PrinterProfile) override { co_return std::nullopt; }
  QCoro::Task<HwTestResult> testPrint(PrinterProfile) override { co_return HwTestResult{}; }
  bool kitchenOrTables() override { return false; }
  bool scaleEnabled() override { return true; }
  bool signedIn() override { return true; }
  bool showKitchenSend() override { return kitchenSend; }
  ScaleService& scaleService() override { return scale_; }
  ScaleDiagnosis& scaleDiagnosis() override { return diagnosis_; }
  // The result is copied out of the member on each call, so a test can change the answer between
  // two runs of the same action.
  QCoro::Task<HwTestResult> testScale() override { co_return HwTestResult(scaleTest); }
  QCoro::Task<void> openScaleSettings() override
  {
    ++settingsOpened;
    // The person switches the simulator on and saves it on the page.
    if (setUpOnThePage) {
      // Starting from the current configuration keeps its other fields. Saving goes through the
      // real service, so the flow finds a configured scale when the page returns.
      ScaleConfig c = scale_.config();
      c.enabled = true;
      c.connectionType = ScaleConnectionType::simulator;
      co_await scale_.saveConfig(c);
    }
  }
  // Off by default, so that opening the page leaves the configuration alone.
  bool setUpOnThePage = false;
  QCoro::Task<QList<PrinterProfile>> drawerCandidates() override { co_return QList<PrinterProfile>(drawers); }
  std::optional<QString> drawerPrinterId() override { return drawerId; }
  // Writes the field drawerPrinterId() reads, so the flow gets its own choice back the next time
  // it asks.
  void saveDrawerPrinterId(std::optional<QString> id) override { drawerId = id; }
  ScannerSettings scannerSettings() override { return scanner; }
  void markScan() override { ++scansMarked; }
  QCoro::Task<QList<PairedDisplay>> listDisplays() override
  {
    // Counted on each call, which lets the pairing tests tell a poll from a mere tick of the
    // countdown.
    ++listings;
    co_return QList<PairedDisplay>(displays);
  }
  QCoro::Task<DisplayPairCode> pairCode(QString type) override
  {
    pairTypes << type;
    // The type is noted before the refusal, so refused requests are recorded too. Thrown inside a
    // coroutine, the error reaches the flow where it awaits the code, not where it makes the call.
    if (pairRefusal) throw DisplayPairError(*pairRefusal);
    // The expiry is counted from the clock the tests advance: with pairTtl at 61 the countdown
    // starts at 01:01.
    co_return DisplayPairCode{QStringLiteral("042917"), Clock::now().addSecs(pairTtl)};
  }
  QString displayPageAddress() override { return QStringLiteral("shop.example/display"); }
  QCoro::Task<HwTestResult> testDrawer(bool otherWay) override
  {
    // Notes which way was asked for before answering, so failed tests are recorded as well.
    drawerTests << otherWay;
    co_return HwTestResult(drawerTest);
  }

  QList<PrinterProfile> profiles, drawers;
  std::optional<QString> drawerId;
  HwTestResult scaleTest, drawerTest;
  QList<bool> drawerTests;
  int settingsOpened = 0;
  ScannerSettings scanner;
  QList<PairedDisplay> displays;
  int listings = 0;
  int scansMarked = 0;
  bool kitchenSend = false;
  QStringList pairTypes;
  std::optional<QString> pairRefusal;
  // The life of a pairing code in seconds, read when a code is asked for; a change affects the
  // next code, not the one on show.
  int pairTtl = 600;

 private:
  // Both are borrowed from the fixture, which declares them before its ports and so destroys them
  // after.
  ScaleService& scale_;
  ScaleDiagnosis& diagnosis_;
};

// Printers made here differ only in id and name, which is what the drawer chips show and are
// picked by.
PrinterProfile stepsPrinter(const char* id, const char* name)
{
  PrinterProfile p;
  p.id = QString::fromLatin1(id);
  p.name = QString::fromLatin1(name);
  p.transport = PrinterTransport::network;
  p.host = QStringLiteral("127.0.0.1");
  p.role = PrinterRole::receipt;
  return p;
}

class ConnectStepsTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The language belongs to a shared instance and one test changes it, so every test sets it
    // before comparing texts.
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    flow = std::make_shared<ConnectDeviceFlow>(ports);
    QObject::connect(flow.get(), &ConnectDeviceFlow::stateChanged, flow.get(), [this] {
      // Other changes of state signal here too, so empty lines and repeats of the last one are
      // dropped. What stays is one entry per port and speed tried, still readable after the flow
      // has cleared its status.
      if (!flow->scaleStatus().isEmpty() && (statuses.isEmpty() || statuses.last() != flow->scaleStatus()))
        statuses << flow->scaleStatus();
    });
  }
  void TearDown() override
  {
    // Closing comes first, then a diagnosis still running gets up to 400 steps of 200 ms, 80
    // seconds of fake time, to end before the members it uses are destroyed. The bound keeps a
    // stuck one from hanging the run.
    flow->close();
    for (int i = 0; i < 400 && diagnosis.isRunning(); ++i) clock.advance(200);
  }
  // Streams `bytes` on the port `name` at `baud` only (every speed when 0).
  void portStreams(const QString& name, QByteArray bytes, int baud = 0)
  {
    // A second call for the same name replaces its entry, while other ports keep theirs.
    streams[name] = {std::move(bytes), baud};
    // The table is looked up at each read, not copied here, so ports added or cleared later count
    // at once.
    serial->stream = [this](const ScaleSerialParams& p) {
      if (!serial->current) return QByteArray();
      const auto it = streams.constFind(serial->current->name());
      // A port without an entry is silent, and so is one opened at another speed. With COM1 set to
      // 2400, a read at 9600 gives nothing and one at 2400 gives the bytes; a stored 0 skips the
      // speed check.
      if (it == streams.constEnd() || (it->second && it->second != p.baudRate)) return QByteArray();
      return it->first;
    };
  }
  void detect()
  {
    // The kind has to be chosen first, as that puts the flow on the scale step the search belongs
    // to.
    vtest::resultOf([&] { return flow->chooseKind(ConnectKind::scale); });
    // Started rather than awaited: the search waits on the fake clock, which moves only in the
    // loop below, for at most 200 seconds of fake time.
    auto run = vtest::start([&] { return flow->autoProbeScale(); });
    for (int i = 0; i < 2000 && !run->done; ++i) clock.advance(100);
    // A fatal failure here leaves only this helper; the calling test goes on to its own checks.
    ASSERT_TRUE(run->done);
  }
  // Opens of the same port in a row, such as one for each speed, count once: COM4, COM4, COM1
  // gives COM4, COM1. A port returned to after another would be listed again.
  QStringList openedPorts() const
  {
    QStringList out;
    for (const auto& o : serial->opens)
      if (out.isEmpty() || out.last() != o.name) out << o.name;
    return out;
  }
  void configure(const ScaleConfig& config)
  {
    // Saving may wait on the fake clock too, so it is stepped until the save is done, for at most
    // 10 seconds of fake time.
    auto saving = vtest::start([&] { return service.saveConfig(config); });
    for (int i = 0; i < 100 && !saving->done; ++i) clock.advance(100);
  }
  // Writes each chip as its label, a star if selected, "=" and its key. A selected p2 reads
  // "Bar*=p2", and a chip with an empty key ends in "=".
  QStringList chips() const
  {
    QStringList out;
    auto* model = static_cast<QAbstractItemModel*>(flow->drawerChips());
    const QHash<int, QByteArray> names = model->roleNames();
    // Roles are found by name, so the test does not depend on their numbers.
    const int key = names.key("key"), selected = names.key("selected"), label = names.key("label");
    for (int i = 0; i < model->rowCount(); ++i)
      out << model->data(model->index(i, 0), label).toString() + (model->data(model->index(i, 0), selected).toBool() ? "*" : "") +
                 "=" + model->data(model->index(i, 0), key).toString();
    return out;
  }

  // The order of these members matters: each is built from those above it and destroyed before
  // them. The clock comes first and so outlasts everything that waits on it.
  FakeClock clock;
  vtest::MemoryPrefs prefs;
  // Shared with the service, so the test can script ports and read the opens while the service
  // uses it.
  std::shared_ptr<vtest::ScriptedSerialBackend> serial = std::make_shared<vtest::ScriptedSerialBackend>();
  ScaleService service{prefs, serial};
  ScaleDiagnosis diagnosis{service};
  StepsPorts ports{service, diagnosis};
  std::shared_ptr<ConnectDeviceFlow> flow;
  // Port name to the bytes it sends and the speed it sends them at, where 0 means any speed.
  QHash<QString, std::pair<QByteArray, int>> streams;
  QStringList statuses;
};

// Bytes that are received but match no protocol, which the diagnosis reports as a wrong speed, not
// as silence.
const QByteArray kStepsNoise("\xf0\x8c\x11\x93\xfe\x80", 6);

TEST_F(ConnectStepsTest, TheConfiguredPortGoesFirstAndTheFirstPortWithAProtocolIsSavedAtItsSpeed)
{
  serial->ports = {"COM1", "COM2", "COM3", "COM4"};
  // COM4 is last in the port list, so its being opened first can only come from the configuration.
  configure(ScaleConfig{}.copyWith({.connectionType = ScaleConnectionType::serial, .serialPortName = QString("COM4")}));
  portStreams("COM1", "\x02S 001.250kg\r\n", 2400);
  // COM2 would answer at any speed, so its absence from the opened ports shows that the search
  // stopped at COM1.
  portStreams("COM2", "\x02S 000.750kg\r\n");
  detect();
  // COM4 (configured, silent) first; COM1 answers at 2400 and ends the search.
  EXPECT_EQ(openedPorts(), (QStringList{"COM4", "COM1"}));
  EXPECT_EQ(service.config().serialPortName, "COM1");
  EXPECT_TRUE(service.config().enabled);
  EXPECT_EQ(service.config().protocol, ScaleProtocol::cas);
  EXPECT_EQ(service.config().baudRate, 2400);
  EXPECT_TRUE(flow->resultOk());
  EXPECT_EQ(flow->resultText(), "Scale works\nRecognised and saved: CAS · speed 2400\nWeight now 1.250 kg");
  EXPECT_EQ(flow->scaleFixName(), "probe");  // nothing left to do: the primary detects again
  EXPECT_EQ(flow->step(), 3);
  EXPECT_EQ(flow->primaryLabel(), "Done");
  EXPECT_TRUE(flow->anythingChanged());
  EXPECT_TRUE(statuses.contains("Looking for the scale on COM4 · speed 9600…")) << statuses.join(" | ").toStdString();
  // The last line recorded is for the speed that answered; the live status is empty again once the
  // search is over.
  EXPECT_EQ(statuses.last(), "Looking for the scale on COM1 · speed 2400…");
  EXPECT_TRUE(flow->scaleStatus().isEmpty());
  EXPECT_FALSE(flow->busy());
}

TEST_F(ConnectStepsTest, TheBestFindingIsKeptWhenNoPortAnswersAndTheScaleGoesBackToItsConfiguration)
{
  // Noise on one port and silence on the other, in both orders: the garbled
  // finding ranks above "sends nothing" either way.
  for (const QStringList& order : {QStringList{"COM1", "COM2"}, QStringList{"COM2", "COM1"}}) {
    SCOPED_TRACE(order.join(",").toStdString());
    serial->ports = order;
    // Both rounds share one fixture, so the opens and streams of the first are cleared before the
    // second is judged.
    serial->opens.clear();
    streams.clear();
    // Only COM1 gets an entry, which leaves COM2 silent in either order.
    portStreams("COM1", kStepsNoise);
    detect();
    EXPECT_EQ(openedPorts(), order);
    EXPECT_FALSE(flow->resultOk());
    EXPECT_TRUE(flow->resultText().startsWith("Wrong serial speed\n")) << flow->resultText().toStdString();
    EXPECT_FALSE(flow->resultText().contains("saved"));
    EXPECT_EQ(flow->scaleFixName(), "retry");
    EXPECT_EQ(flow->step(), 2);
    EXPECT_FALSE(flow->anythingChanged());
    // Trying ports must leave nothing behind: without a finding to save, the scale is still
    // switched off.
    EXPECT_FALSE(service.config().enabled);
    // Returns to the first step so that the next round can choose the scale again.
    flow->back();
  }
}

TEST_F(ConnectStepsTest, NoPortAnEmptyPanAndANetworkScale)
{
  serial->ports = {};
  detect();
  EXPECT_FALSE(flow->resultOk());
  EXPECT_EQ(flow->resultText(), ScaleProbeStrings::t("noPorts"));
  EXPECT_EQ(flow->scaleFixName(), "retry");

  // Zero on the pan: connected and saved, but the weight is to be read.
  serial->ports = {"COM3"};
  // Sent at every speed, so the first one tried already succeeds and the result names 9600.
  portStreams("COM3", "ST,GS,0.000kg\r\n");
  EXPECT_FALSE(flow->scaleConfigured());
  detect();
  EXPECT_TRUE(flow->resultOk());
  EXPECT_EQ(flow->resultText(), "Scale connected\nRecognised and saved: CAS · speed 9600\n"
                                "Connected and reading zero. Put something on the scale and try again.");
  // The scale is saved, so the action offered is to read a weight, not to search again.
  EXPECT_EQ(flow->scaleFixName(), "read");
  EXPECT_EQ(flow->step(), 3);
  EXPECT_TRUE(flow->scaleConfigured());

  // A network scale is the one candidate, named by its address, with no
  // speed in its status line.
  configure(ScaleConfig{}.copyWith({.connectionType = ScaleConnectionType::tcp, .tcpHost = QString("127.0.0.1"),
                                    .tcpPort = 1}));
  // The earlier searches in this test left their lines and opens here, and the checks below
  // compare against this search alone.
  statuses.clear();
  serial->opens.clear();
  detect();
  EXPECT_EQ(statuses, QStringList{"Looking for the scale on 127.0.0.1:1…"});
  // COM3 is still listed and would answer, yet a network scale keeps the search off the serial
  // ports.
  EXPECT_TRUE(serial->opens.empty());
  EXPECT_FALSE(flow->resultOk());
  EXPECT_TRUE(flow->resultText().startsWith("Cannot reach the scale\n")) << flow->resultText().toStdString();
  // A failed search leaves the saved address as it was.
  EXPECT_EQ(service.config().tcpPort, 1);
}

TEST_F(ConnectStepsTest, TheWeightReadAndTheManualSettings)
{
  vtest::resultOf([&] { return flow->chooseKind(ConnectKind::scale); });
  // The result holds a text key and its values, not a finished sentence; the flow does the
  // wording.
  ports.scaleTest = HwTestResult{true, "hwHub.test.scaleOk", {{"kg", "1.250"}}};
  vtest::resultOf([&] { return flow->runScaleTest(); });
  EXPECT_TRUE(flow->resultOk());
  EXPECT_EQ(flow->resultText(), "The scale reads 1.250 kg");
  EXPECT_EQ(flow->step(), 3);
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  // No new test ran in between: the same result is worded again in the language now set.
  EXPECT_EQ(flow->resultText(), QString::fromUtf8("الميزان بيقرا 1.250 كجم"));
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));

  ports.scaleTest = HwTestResult{false, "hwHub.test.scaleFail", {}};
  vtest::resultOf([&] { return flow->runScaleTest(); });
  EXPECT_FALSE(flow->resultOk());
  EXPECT_EQ(flow->resultText(), "The scale does not answer. Check power and cable.");

  flow->scaleAction("settings");
  EXPECT_EQ(ports.settingsOpened, 1);
}

TEST_F(ConnectStepsTest, AScaleSetUpOnTheSettingsPageIsReadAndEndsTheWizard)
{
  vtest::resultOf([&] { return flow->chooseKind(ConnectKind::scale); });
  ASSERT_EQ(flow->step(), 2);
  ports.setUpOnThePage = true;
  ports.scaleTest = HwTestResult{true, "hwHub.test.scaleOk", {{"kg", "0.500"}}};
  // The call returns without a task to await, so the save and the weight read that follow are
  // waited for below. The page's behaviour and the test result therefore have to be set
  // beforehand.
  flow->scaleAction("settings");
  // Back from the page: the weight read, the end step and its "Done".
  ASSERT_TRUE(vtest::waitUntil([&] { return flow->step() == 3; }));
  EXPECT_EQ(ports.settingsOpened, 1);
  EXPECT_TRUE(flow->resultOk());
  EXPECT_EQ(flow->resultText(), "The scale reads 0.500 kg");
  EXPECT_EQ(flow->primaryLabel(), "Done");
  EXPECT_TRUE(flow->anythingChanged());
}

TEST_F(ConnectStepsTest, TheDrawersPrinterChoiceAndItsTest)
{
  // One candidate: nothing to choose, only the test.
  ports.drawers = {stepsPrinter("p1", "Front 192.168.1.20")};
  vtest::resultOf([&] { return flow->chooseKind(ConnectKind::drawer); });
  EXPECT_TRUE(flow->drawerReady());
  EXPECT_TRUE(chips().isEmpty());
  // The drawer opened through it: a drawer a person added, kept on it.
  ports.drawerTest = HwTestResult{true, "hwHub.test.drawerOk", {}};
  vtest::resultOf([&] { return flow->runDrawerTest(false); });
  EXPECT_EQ(ports.drawerId, "p1");
  // Drops the first run, so that the list compared further down holds just the two later ones.
  ports.drawerTests.clear();

  // A saved printer no candidate has: the receipt printer's chip is the one.
  ports.drawers << stepsPrinter("p2", "Bar TCP");
  ports.drawerId = QStringLiteral("gone");
  flow->back();
  vtest::resultOf([&] { return flow->chooseKind(ConnectKind::drawer); });
  EXPECT_EQ(chips(), (QStringList{"Receipt printer*=", "Front=p1", "Bar=p2"}));
  flow->pickDrawerPrinter("p2");
  EXPECT_EQ(ports.drawerId, "p2");
  EXPECT_EQ(chips(), (QStringList{"Receipt printer=", "Front=p1", "Bar*=p2"}));
  EXPECT_TRUE(flow->anythingChanged());
  // Picking a printer saves it but does not end the wizard; that takes a drawer that opened.
  EXPECT_EQ(flow->step(), 2);

  // The tryOther value in the failed result is what makes the flow offer the other way of opening.
  ports.drawerTest = HwTestResult{false, "hwHub.test.drawerNotOpened", {{"tryOther", "1"}}};
  vtest::resultOf([&] { return flow->runDrawerTest(false); });
  EXPECT_FALSE(flow->resultOk());
  EXPECT_EQ(flow->resultText(), "The drawer did not open");
  EXPECT_TRUE(flow->drawerTryOther());
  ports.drawerTest = HwTestResult{true, "hwHub.test.drawerOk", {}};
  vtest::resultOf([&] { return flow->runDrawerTest(true); });
  // The flag given to runDrawerTest reaches the ports unchanged, and the success that follows
  // withdraws the offer.
  EXPECT_EQ(ports.drawerTests, (QList<bool>{false, true}));
  EXPECT_TRUE(flow->resultOk());
  EXPECT_FALSE(flow->drawerTryOther());
  EXPECT_EQ(flow->step(), 3);
  EXPECT_EQ(flow->primaryLabel(), "Done");

  // No receipt printer and no candidate: the way to the printer step.
  ports.drawers.clear();
  flow->back();
  vtest::resultOf([&] { return flow->chooseKind(ConnectKind::drawer); });
  EXPECT_FALSE(flow->drawerReady());
}

TEST_F(ConnectStepsTest, ACustomerDisplayPairsByCodeOnceANewOneOfItsKindIsListed)
{
  // Listed before the code is asked for, so although it is of the right kind it must not count as
  // the new display.
  ports.displays = {{"old", "cfd", "Front", true}};
  vtest::resultOf([&] { return flow->chooseKind(ConnectKind::customerDisplay); });
  EXPECT_EQ(ports.pairTypes, QStringList{"cfd"});
  EXPECT_EQ(flow->pairCodeText(), "042 917");
  EXPECT_EQ(flow->pairRemaining(), "10:00");
  EXPECT_EQ(flow->displayAddress(), "shop.example/display");
  EXPECT_TRUE(flow->pairTicking());
  EXPECT_TRUE(flow->pairPolling());
  // Choosing the kind may itself list the displays, so polls are counted from here.
  const int listed = ports.listings;
  clock.advance(1000);
  EXPECT_EQ(flow->pairRemaining(), "09:59");
  EXPECT_EQ(ports.listings, listed);
  // A board and the display that was there before do not end it.
  ports.displays << PairedDisplay{"b1", "board", "Hall", true};
  // One second plus these two makes three, when the first poll falls due: exactly one more
  // listing.
  clock.advance(2000);
  EXPECT_EQ(ports.listings, listed + 1);
  EXPECT_FALSE(flow->isPaired());
  EXPECT_EQ(flow->primaryLabel(), "");
  // The right kind and an id not seen before are enough; the empty name does not stand in the way.
  // The next poll, at six seconds, finds it.
  ports.displays << PairedDisplay{"c2", "cfd", "", false};
  clock.advance(3000);
  ASSERT_TRUE(flow->isPaired());
  EXPECT_EQ(flow->pairedDisplay()->id, "c2");
  EXPECT_FALSE(flow->pairTicking());
  EXPECT_FALSE(flow->pairPolling());
  EXPECT_EQ(flow->step(), 3);
  EXPECT_TRUE(flow->anythingChanged());
  EXPECT_EQ(flow->primaryLabel(), "Done");
  flow->back();
  const int after = ports.listings;
  // Nine seconds would hold three polls, so an unchanged count shows that polling ended for good.
  clock.advance(9000);
  EXPECT_EQ(ports.listings, after);
}

TEST_F(ConnectStepsTest, AnExpiredCodeStopsThePollUntilANewOneAndRefusalsAreWorded)
{
  ports.pairTtl = 61;
  vtest::resultOf([&] { return flow->chooseKind(ConnectKind::orderBoard); });
  EXPECT_EQ(ports.pairTypes, QStringList{"board"});
  EXPECT_EQ(flow->pairRemaining(), "01:01");
  // 61 seconds less 52 leaves 9, shown with both parts padded to two digits.
  clock.advance(52'000);
  EXPECT_EQ(flow->pairRemaining(), "00:09");
  // 64 seconds have now passed, three more than the code lives. Polling stops at expiry while the
  // ticking goes on.
  clock.advance(12'000);
  EXPECT_TRUE(flow->pairExpired());
  EXPECT_FALSE(flow->pairPolling());
  EXPECT_TRUE(flow->pairTicking());
  const int listed = ports.listings;
  // Long enough for two polls, had they continued.
  clock.advance(6000);
  EXPECT_EQ(ports.listings, listed);
  // Set before the new code is asked for, since the expiry is worked out at that moment. The flow
  // asks again for the kind it was already pairing.
  ports.pairTtl = 600;
  flow->newPairCode();
  EXPECT_FALSE(flow->pairExpired());
  EXPECT_TRUE(flow->pairPolling());
  EXPECT_EQ(ports.pairTypes, (QStringList{"board", "board"}));

  const struct {
    const char* reason;
    const char* text;
  } cases[] = {{"denied", "Pairing screens needs a manager account."},
               {"limit", "This branch has the maximum number of screens. Unpair one first."},
               {"offline", "This device is offline. Check Wi-Fi and try again."},
               {"noBranch", "Pick the branch first in Settings."},
               {"signedOut", "Sign in first to pair a screen."},
               {"failed", "Couldn't get a code. Try again."}};
  for (const auto& c : cases) {
    ports.pairRefusal = QString::fromLatin1(c.reason);
    // Called directly, so each refusal meets the flow on the same step. A refusal also clears any
    // code shown before and leaves nothing to poll for.
    vtest::resultOf([&] { return flow->startPairing("board"); });
    EXPECT_EQ(flow->pairErrorText(), c.text) << c.reason;
    EXPECT_TRUE(flow->pairCodeText().isEmpty());
    EXPECT_FALSE(flow->pairPolling());
  }
}

TEST_F(ConnectStepsTest, TheScannerStepPassesOnAWholeTestScanAndTheCardTerminalOffersDone)
{
  vtest::resultOf([&] { return flow->chooseKind(ConnectKind::scanner); });
  ASSERT_TRUE(flow->scannerCard());
  EXPECT_TRUE(flow->scannerCard()->shown());
  // Key times are set by hand, 10 ms apart, so the keys come at a scanner's pace however slowly
  // the test runs.
  ulong stamp = 100;
  for (const QChar c : QStringLiteral("4006381333931")) {
    // The digit travels in the event's text, as the key code itself is unknown.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    press.setTimestamp(stamp += 10);
    EXPECT_TRUE(flow->scannerCard()->handleKey(&press));
  }
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  // Enter completes the code, and the 14 key presses together count as one scan.
  EXPECT_TRUE(flow->scannerCard()->handleKey(&enter));
  EXPECT_EQ(flow->step(), 3);
  EXPECT_TRUE(flow->anythingChanged());
  EXPECT_EQ(ports.scansMarked, 1);
  flow->back();
  // The card exists only while the scanner step is open.
  EXPECT_FALSE(flow->scannerCard());

  vtest::resultOf([&] { return flow->chooseKind(ConnectKind::payment); });
  EXPECT_EQ(flow->primaryLabel(), "Done");
}

// Each kind the first step offers (the two paired by code and the order
// board among them) shows an icon its set draws, not the fallback dot.
TEST_F(ConnectStepsTest, EveryKindTileShowsAnIconItsSetDraws)
{
  ports.kitchenSend = true;
  // There and back: the first step is drawn again with the order board.
  vtest::resultOf([&] { return flow->chooseKind(ConnectKind::payment); });
  flow->back();
  auto* model = static_cast<QAbstractItemModel*>(flow->kinds());
  const int kindRole = model->roleNames().key("kind");
  const int iconRole = model->roleNames().key("icon");
  // Checked before the loop, which would pass without testing anything on an empty model. The
  // order board is among the seven.
  ASSERT_EQ(model->rowCount(), 7);
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex at = model->index(row, 0);
    const QString icon = at.data(iconRole).toString();
    EXPECT_TRUE(KitIcon::hasIcon(icon)) << at.data(kindRole).toString().toStdString() << ": " << icon.toStdString();
  }
}

}  // namespace
}  // namespace vel
