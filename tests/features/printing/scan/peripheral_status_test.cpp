// The equipment's health lines and the device heartbeat: printer lines per
// transport against the fake printer (and scripted loopback states), the
// drawer following the receipt printers, the printer log, the scanner's
// last read on the fake clock, the scale lines and the heartbeat's body on
// the fake back end.
#include <QCoroTask>
#include <QSignalSpy>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../services/printer_service_fixture.h"
#include "client_start.h"
#include "core/helpers/caching_data.h"
#include "core/network/http_helper.h"
#include "core/scale/scale_service.h"
#include "features/printing/presentation/devices_hub_rows.h"
#include "core/scale/serial_port.h"
#include "core/session/store_capabilities.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "fake_printer.h"
#include "features/printing/scan/device_heartbeat.h"
#include "features/printing/scan/escpos_probe.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "features/printing/scan/peripheral_status_service.h"
#include "features/printing/tools/hw_test_ports.h"
#include "store_routes.h"
#include "test_platform.h"
#include "test_support.h"

namespace vel {
namespace {

using LinesJson = nlohmann::ordered_json;

// The root's heartbeat ports, over the service under test.
class LinesHeartbeatPorts final : public HeartbeatPorts {
 public:
  // Set in SetUp, before any heartbeat runs. The heartbeat is built with these ports and the
  // status service with the heartbeat, so the circle can only be closed by a pointer afterwards.
  LivePeripheralStatus* lines = nullptr;
  std::vector<LinesJson> answers;
  LinesJson muteFields() override { return LinesJson{{"mute", "off"}, {"mute_until", nullptr}}; }
  // Refreshes before it reads the entries, so a heartbeat reports the equipment as it is at that
  // moment and not as some earlier refresh left it.
  QCoro::Task<LinesJson> peripherals() override
  {
    (void)co_await lines->refreshLines(false);
    co_return lines->heartbeatEntries();
  }
  void applyAnswer(const LinesJson& body) override { answers.push_back(body); }
};

// The defaults make a receipt printer on port 9100. A host of nullopt and a host of blanks are
// different inputs, and tests use both. The name is the id after a P and a space, which is how the
// log test finds its entry.
PrinterProfile linesProfile(const char* id, PrinterTransport transport, std::optional<QString> host, int port = 9100,
                            PrinterRole role = PrinterRole::receipt)
{
  PrinterProfile p;
  p.id = QString::fromLatin1(id);
  p.name = QStringLiteral("P ") + p.id;
  p.transport = transport;
  p.host = std::move(host);
  p.port = port;
  p.role = role;
  return p;
}

class PeripheralStatusTest : public vtest::PrinterServiceFixture {
 protected:
  // The fake printer and the heartbeat route are in place before the client starts. The base class
  // goes first here and last in TearDown, so its own setup surrounds everything added here.
  void SetUp() override
  {
    PrinterServiceFixture::SetUp();
    ASSERT_TRUE(printer.start());
    vtest::installDeviceHeartbeatRoute(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    heartbeatPorts.lines = &status;
  }
  void TearDown() override
  {
    // The environment belongs to the whole process, so a value left behind would be seen by the
    // tests that follow.
    qunsetenv("VELMORA_API_BASE_URL");
    PrinterServiceFixture::TearDown();
  }
  std::vector<PeripheralStatus> refreshed() { return vtest::resultOf([&] { return status.refreshLines(); }); }
  // Gives a pointer into the vector passed in, or null when no line has the id, which is also how
  // tests check that a line is absent. The pointer lasts no longer than that vector.
  static const PeripheralStatus* line(const std::vector<PeripheralStatus>& lines, const QString& id)
  {
    for (const auto& s : lines)
      if (s.id == id) return &s;
    return nullptr;
  }
  // Keeps the order of the lines, so comparing with a list checks where each line stands as well
  // as whether it is there.
  static QStringList ids(const std::vector<PeripheralStatus>& lines)
  {
    QStringList out;
    for (const auto& s : lines) out << s.id;
    return out;
  }
  // Stores a signed-in user whose store has the given catalog profile. The status service is not
  // told: it picks the profile up from the same preferences at the next refresh.
  void storeWith(const LinesJson& catalogProfile)
  {
    // Waits until the write is finished, since a refresh started earlier could still read the old
    // profile.
    vtest::futureResult(CachingData::replaceCachedUserData(
        prefs, LoginModel::fromJson(LinesJson{
                   {"user", {{"id", "u1"}, {"store_id", "s1"}, {"store", {{"id", "s1"}, {"catalog_profile", catalogProfile}}}}}})));
  }

  // Members are built in the order written, so the fake time is set before the services below
  // exist. The start of 09:05 is local time, and the scanner test expects just that text.
  FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 5), Qt::LocalTime)};
  vtest::FakePrinter printer;
  vtest::FakeBackend backend;
  HttpHelper http{prefs};
  StoreCapabilities caps{http, prefs};
  KitchenPresenceService kitchens{http, prefs, caps};
  // Shared with the probe inside the status service, so a test can script the outcome of a dial
  // and afterwards read which dials were made.
  std::shared_ptr<vtest::ScriptedTcpConnector> connector = std::make_shared<vtest::ScriptedTcpConnector>();
  ScaleService scale{prefs, makeQtSerialPortBackend()};
  PrinterTestOutcomes tests;
  LinesHeartbeatPorts heartbeatPorts;
  DeviceHeartbeat heartbeat{http, prefs, heartbeatPorts, AppInfo()};
  // Stays last because it is built from the members above. They are destroyed after it, so it does
  // not outlive anything it refers to.
  LivePeripheralStatus status{PeripheralStatusParts{prefs, caps, kitchens, sharedService(),
                                                    std::make_shared<TcpEscPosProbe>(connector), spooler, scale,
                                                    tests, heartbeat, AppInfo()}};

 private:
  std::shared_ptr<BluetoothPosPrinterService> sharedService()
  {
    // The fixture owns the service. The empty deleter lets the status service hold a shared
    // pointer without deleting an object that was never allocated for it.
    return std::shared_ptr<BluetoothPosPrinterService>(&service, [](BluetoothPosPrinterService*) {});
  }
};

TEST_F(PeripheralStatusTest, WithNothingSetUpTheTillListsNoPrinterAndTheDrawerWaitsForOne)
{
  // The spy is attached before the refresh so that the single signal expected below is counted.
  QSignalSpy published(&status, &LivePeripheralStatus::statusesChanged);
  const auto lines = refreshed();
  // The built-in placeholder printer is not set up: no line and no probe.
  EXPECT_EQ(ids(lines), (QStringList{"pos", "kds", "scanner", "drawer", "customerDisplay"}));
  // An empty list of dials proves more than a missing line: the placeholder was not even
  // contacted.
  EXPECT_TRUE(connector->dials.isEmpty());
  EXPECT_EQ(published.count(), 1);
  const PeripheralStatus* pos = line(lines, QStringLiteral("pos"));
  ASSERT_TRUE(pos);
  EXPECT_EQ(pos->name, QStringLiteral("windows"));
  EXPECT_EQ(pos->detail, QStringLiteral("hwHub.detail.thisDevice"));
  EXPECT_FALSE(pos->data.value(QStringLiteral("version")).isEmpty());
  EXPECT_EQ(line(lines, QStringLiteral("kds"))->health, PeripheralHealth::warn) << "presence not known yet";
  EXPECT_EQ(line(lines, QStringLiteral("drawer"))->detail, QStringLiteral("hwHub.detail.drawerNoPrinter"));
  EXPECT_EQ(line(lines, QStringLiteral("drawer"))->health, PeripheralHealth::none);
  EXPECT_EQ(line(lines, QStringLiteral("scanner"))->detail, QStringLiteral("hwHub.detail.scannerNever"));

  // The placeholder beside a printer a person added, its default flag
  // rewritten by a merge of the branch's profiles: still no line.
  PrinterProfile placeholder = PrinterProfile::seededDefault();
  // With this flag cleared, the placeholder has to be recognised by something other than
  // isDefault.
  placeholder.isDefault = false;
  service.saveProfiles({placeholder, linesProfile("rcpt", PrinterTransport::network, QStringLiteral("127.0.0.1"), printer.port())});
  // Printer lines stand between the kitchen line and the scanner, and only the added printer has
  // one.
  EXPECT_EQ(ids(refreshed()), (QStringList{"pos", "kds", "printer:rcpt", "scanner", "drawer", "customerDisplay"}));

  // Kitchen screens off for the store: no kitchen line at all.
  caps.applyFrom(LinesJson{{"capabilities", {{"kds", false}}}});
  EXPECT_FALSE(line(refreshed(), QStringLiteral("kds")));
}

TEST_F(PeripheralStatusTest, TheKitchenLineFollowsThePresenceThatArrivesAfterTheLinesWerePublished)
{
  // The hub reads its rows from the published lines: an answer about the
  // kitchen screens that lands after a refresh must reach them without
  // another refresh.
  const auto first = refreshed();
  ASSERT_TRUE(line(first, QStringLiteral("kds")));
  EXPECT_EQ(line(first, QStringLiteral("kds"))->health, PeripheralHealth::warn);
  // Attached after the first refresh, so it counts nothing but what the pulses cause.
  QSignalSpy published(&status, &LivePeripheralStatus::statusesChanged);
  // A pulse may be an object or a bare false. False means that screens exist but are offline, an
  // error, while an object with registered false means that there are none, which is no fault at
  // all.
  const struct {
    LinesJson pulse;
    PeripheralHealth health;
    const char* detail;
  } cases[] = {
      {LinesJson{{"registered", true}, {"online", true}}, PeripheralHealth::ok, "hwHub.detail.kdsOnline"},
      {LinesJson(false), PeripheralHealth::error, "hwHub.detail.kdsOffline"},
      {LinesJson{{"registered", false}, {"online", false}}, PeripheralHealth::none, "hwHub.detail.kdsNone"},
  };
  int changes = 0;
  for (const auto& c : cases) {
    kitchens.applyPulse(c.pulse);
    // Each pulse changes the state left by the one before and must publish exactly once. The count
    // is read straight after the call, so the signal has to come without waiting for the event
    // loop.
    EXPECT_EQ(published.count(), ++changes) << c.detail;
    const PeripheralStatus* kds = line(status.statuses(), QStringLiteral("kds"));
    ASSERT_TRUE(kds) << c.detail;
    EXPECT_EQ(kds->health, c.health) << c.detail;
    EXPECT_EQ(kds->detail, QString::fromUtf8(c.detail));
    EXPECT_EQ(ids(status.statuses()), (QStringList{"pos", "kds", "scanner", "drawer", "customerDisplay"})) << "in its place";
  }
}

TEST_F(PeripheralStatusTest, EachTransportIsCheckedItsOwnWay)
{
  const quint16 up = printer.port();
  // Starting a second printer and stopping it again gives a port number that was free a moment
  // ago, so a connection to it is refused.
  vtest::FakePrinter closed;
  ASSERT_TRUE(closed.start());
  const quint16 down = closed.port();
  closed.stop();
  // A real loopback port either accepts or refuses, so silence and a missing route have to be
  // scripted. Ports 9 and 10 only serve as two distinct keys.
  connector->script(QStringLiteral("127.0.0.1"), 9, TcpState::timeout);
  connector->script(QStringLiteral("127.0.0.1"), 10, TcpState::unreachable);
  // Each queue gets the same USB port, so only the name, the status and the attributes can make
  // the results differ.
  auto queue = [](const char* name, quint32 st, quint32 attributes = 0) {
    WindowsPrinterInfo q;
    q.name = QString::fromLatin1(name);
    q.port = QStringLiteral("USB001");
    q.status = st;
    q.attributes = attributes;
    return q;
  };
  spooler->setPrinters({queue("Ready", 0), queue("Off", 0x80), queue("WorkOff", 0, 0x400), queue("Door", 0x400000),
                        queue("Jam", 0x8), queue("NoPaper", 0x10), queue("Broken", 0x2)});
  // Without a MAC address a Bluetooth printer counts as not set up, an error. With one but no
  // connection it is only idle, a warning.
  PrinterProfile btBlank = linesProfile("bt-blank", PrinterTransport::bluetooth, std::nullopt);
  PrinterProfile btIdle = linesProfile("bt-idle", PrinterTransport::bluetooth, std::nullopt);
  btIdle.macAddress = QStringLiteral("00:11:22:33:44:55");
  // Some hosts have blanks around them on purpose: an address and a queue name must be trimmed
  // before use, and a host of nothing but blanks counts as no address. A timeout and an
  // unreachable host share one code, while a refused port has its own. A queue with a jam and one
  // without paper also share a code.
  const struct {
    PrinterProfile profile;
    PeripheralHealth health;
    const char* code;
  } cases[] = {
      {linesProfile("lan-up", PrinterTransport::network, QStringLiteral(" 127.0.0.1 "), up), PeripheralHealth::ok, "ready"},
      {linesProfile("lan-refused", PrinterTransport::network, QStringLiteral("127.0.0.1"), down), PeripheralHealth::error,
       "portClosed"},
      {linesProfile("lan-silent", PrinterTransport::network, QStringLiteral("127.0.0.1"), 9), PeripheralHealth::error,
       "notAnswering"},
      {linesProfile("lan-noroute", PrinterTransport::network, QStringLiteral("127.0.0.1"), 10), PeripheralHealth::error,
       "notAnswering"},
      {linesProfile("lan-blank", PrinterTransport::network, QStringLiteral("  ")), PeripheralHealth::error, "noAddress"},
      {linesProfile("usb-named", PrinterTransport::usb, QStringLiteral("usb-1")), PeripheralHealth::error, "usbMissing"},
      {linesProfile("usb-none", PrinterTransport::usb, std::nullopt), PeripheralHealth::error, "noAddress"},
      {linesProfile("q-ready", PrinterTransport::system, QStringLiteral(" Ready")), PeripheralHealth::ok, "ready"},
      {linesProfile("q-missing", PrinterTransport::system, QStringLiteral("Gone")), PeripheralHealth::error, "winMissing"},
      {linesProfile("q-off", PrinterTransport::system, QStringLiteral("Off")), PeripheralHealth::error, "notAnswering"},
      {linesProfile("q-workoff", PrinterTransport::system, QStringLiteral("WorkOff")), PeripheralHealth::error,
       "notAnswering"},
      {linesProfile("q-door", PrinterTransport::system, QStringLiteral("Door")), PeripheralHealth::error, "cover"},
      {linesProfile("q-jam", PrinterTransport::system, QStringLiteral("Jam")), PeripheralHealth::error, "paper"},
      {linesProfile("q-paper", PrinterTransport::system, QStringLiteral("NoPaper")), PeripheralHealth::error, "paper"},
      {linesProfile("q-broken", PrinterTransport::system, QStringLiteral("Broken")), PeripheralHealth::error, "winError"},
      {btBlank, PeripheralHealth::error, "noAddress"},
      {btIdle, PeripheralHealth::warn, "btIdle"},
  };
  // All the printers are saved together and checked by a single refresh, so one that fails must
  // not keep the others from being looked at.
  QList<PrinterProfile> saved;
  for (const auto& c : cases) saved << c.profile;
  service.saveProfiles(saved);
  const auto lines = refreshed();
  for (const auto& c : cases) {
    // Names the printer in every failure message of this round, since the checks are the same for
    // each row.
    SCOPED_TRACE(c.profile.id.toStdString());
    const PeripheralStatus* s = line(lines, QStringLiteral("printer:") + c.profile.id);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->health, c.health);
    EXPECT_EQ(s->detailCode(), QString::fromLatin1(c.code));
    EXPECT_EQ(s->kind, PeripheralKind::receiptPrinter);
    EXPECT_EQ(s->name, c.profile.name);
    EXPECT_EQ(s->data.value(QStringLiteral("address")), c.profile.addressLabel());
  }
  // The first receipt printer fails, a later one is ready: the drawer opens.
  EXPECT_EQ(line(lines, QStringLiteral("drawer"))->health, PeripheralHealth::ok);
}

// A printer that keeps one connection refuses a second one while the till
// holds it; once its link is gone a refusal is a printer that is off, even
// though it is still the till's last connected address.
TEST_F(PeripheralStatusTest, ARefusedPortIsTheTillsOwnPrinterOnlyWhileItsLinkIsOpen)
{
  // Plays the printer with a single connection: it accepts one and then stops listening, so any
  // further attempt is refused while the first link lives on.
  QTcpServer oneLink;
  ASSERT_TRUE(oneLink.listen(QHostAddress::LocalHost, 0));
  const quint16 port = oneLink.serverPort();
  ASSERT_TRUE(vtest::resultOf([&] { return service.connectNetwork(QStringLiteral("127.0.0.1"), port); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return oneLink.hasPendingConnections(); }));
  // The socket is also a child of the server. Declared after it, this pointer deletes the socket
  // first, and the server then has nothing left to delete.
  std::unique_ptr<QTcpSocket> peer(oneLink.nextPendingConnection());
  // Closing the server ends only the listening; the accepted connection stays open, which is just
  // the state under test.
  oneLink.close();
  service.saveProfiles({linesProfile("held", PrinterTransport::network, QStringLiteral("127.0.0.1"), port)});
  // Refreshes on every call and returns copies, so the result does not depend on the lines, which
  // end with the lambda. A missing line gives none with an empty code, which matches no
  // expectation here.
  const auto health = [&] {
    const auto lines = refreshed();
    const PeripheralStatus* s = line(lines, QStringLiteral("printer:held"));
    return s ? std::pair{s->health, s->detailCode()} : std::pair{PeripheralHealth::none, QString()};
  };
  EXPECT_EQ(health(), std::pair(PeripheralHealth::ok, QStringLiteral("ready"))) << "refused while the till holds it";

  peer->abort();
  // The till learns of the reset through its event loop. Checking the line earlier could still
  // find the link open and report the printer as ready.
  ASSERT_TRUE(vtest::waitUntil([&] { return !service.lanLinkOpen(); }));
  // The last address still matches the profile, so the open link is the only thing left that can
  // tell this case from the one before.
  ASSERT_EQ(service.currentAddress(), QStringLiteral("127.0.0.1:%1").arg(port));
  EXPECT_EQ(health(), std::pair(PeripheralHealth::error, QStringLiteral("portClosed"))) << "the printer closed the link";

  // The till's active receipt printer switched off: its link is reset and
  // its port refuses.
  ASSERT_TRUE(vtest::resultOf([&] { return service.connectNetwork(QStringLiteral("127.0.0.1"), printer.port()); }));
  service.saveProfiles({linesProfile("held", PrinterTransport::network, QStringLiteral("127.0.0.1"), printer.port())});
  EXPECT_EQ(health(), std::pair(PeripheralHealth::ok, QStringLiteral("ready")));
  printer.goDown();
  ASSERT_TRUE(vtest::waitUntil([&] { return !service.lanLinkOpen(); }));
  EXPECT_EQ(health(), std::pair(PeripheralHealth::error, QStringLiteral("portClosed")));
}

TEST_F(PeripheralStatusTest, TheDrawerAndTheMissingReceiptPrinterFollowTheReceiptRole)
{
  // A working printer that is not for receipts: the till has equipment, yet nothing that can print
  // a receipt or open the drawer.
  PrinterProfile label = linesProfile("lbl", PrinterTransport::network, QStringLiteral("127.0.0.1"), printer.port(),
                                      PrinterRole::label);
  label.language = PrinterLanguage::tspl;
  service.saveProfiles({label});
  auto lines = refreshed();
  // This line has no profile behind it. It appears when printers are set up but none is for
  // receipts; with no printer at all the till does not show it.
  const PeripheralStatus* missing = line(lines, QStringLiteral("receiptMissing"));
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->health, PeripheralHealth::warn);
  EXPECT_EQ(missing->kind, PeripheralKind::receiptPrinter);
  EXPECT_EQ(missing->detail, QStringLiteral("hwHub.detail.noReceiptPrinter"));
  EXPECT_EQ(line(lines, QStringLiteral("printer:lbl"))->kind, PeripheralKind::labelPrinter);
  EXPECT_EQ(line(lines, QStringLiteral("drawer"))->detail, QStringLiteral("hwHub.detail.drawerNoPrinter"));
  for (const auto& e : status.heartbeatEntries()) {
    EXPECT_NE(e["kind"], "pos");
    EXPECT_NE(e["name"], "receiptMissing") << "a printer line without a profile is not sent";
  }

  // One receipt printer that does not answer: the drawer is only a warning.
  service.saveProfiles({label, linesProfile("rcpt", PrinterTransport::network, QStringLiteral("  "))});
  lines = refreshed();
  EXPECT_FALSE(line(lines, QStringLiteral("receiptMissing")));
  EXPECT_EQ(line(lines, QStringLiteral("drawer"))->health, PeripheralHealth::warn);
  EXPECT_EQ(line(lines, QStringLiteral("drawer"))->detail, QStringLiteral("hwHub.detail.drawerViaPrinter"));
}

TEST_F(PeripheralStatusTest, ThePrinterLogKeepsTheLastGoodContactBesideTheLastProblem)
{
  service.saveProfiles({linesProfile("front", PrinterTransport::network, QStringLiteral("127.0.0.1"), printer.port())});
  (void)refreshed();
  // Fake time moves only when a test advances it, so this equals the moment at which the refresh
  // noted the contact.
  const QDateTime firstOk = Clock::now();
  ASSERT_TRUE(status.printerLog(QStringLiteral("front")));
  EXPECT_EQ(status.printerLog(QStringLiteral("front"))->okAt, firstOk);
  EXPECT_FALSE(status.printerLog(QStringLiteral("front"))->error);

  printer.stop();
  // One minute passes between the good contact and the failure, so mixing up the two times in the
  // log would show.
  clock.advance(60'000);
  (void)refreshed();
  // A copy, so the values stay those of this failure when a later record changes the log. The
  // failure must fill in the error and leave the last good time as it was.
  const PrinterLogEntry log = *status.printerLog(QStringLiteral("front"));
  EXPECT_EQ(log.okAt, firstOk);
  EXPECT_EQ(log.error, QStringLiteral("portClosed"));
  EXPECT_EQ(log.errorAt, Clock::now());

  const LinesJson entries = status.heartbeatEntries();
  // Entries are searched by name because the till's other equipment is in the same list.
  const auto front = std::find_if(entries.begin(), entries.end(), [](const LinesJson& e) { return e["name"] == "P front"; });
  ASSERT_NE(front, entries.end());
  std::vector<std::string> keys;
  for (auto it = front->begin(); it != front->end(); ++it) keys.push_back(it.key());
  // The ordered JSON type keeps fields as they were added, so this checks their order as well as
  // their names. The last three come from the printer's log.
  EXPECT_EQ(keys, (std::vector<std::string>{"kind", "name", "role", "status", "detail", "at", "profile_id", "last_ok_at",
                                            "last_error_at", "last_error"}));
  EXPECT_EQ((*front)["kind"], "receipt_printer");
  EXPECT_EQ((*front)["role"], "receipt");
  EXPECT_EQ((*front)["status"], "error");
  EXPECT_EQ((*front)["detail"], "portClosed");
  // The time is sent in UTC with milliseconds, although the clock of the test runs in local time.
  EXPECT_EQ((*front)["last_ok_at"], firstOk.toUTC().toString(Qt::ISODateWithMs).toStdString());

  // A print failure without a reason; the registry of tests hears it too.
  status.recordPrinter(QStringLiteral("front"), false);
  EXPECT_EQ(status.printerLog(QStringLiteral("front"))->error, QStringLiteral("print_failed"));
  ASSERT_TRUE(tests.latest(QStringLiteral("front")));
}

TEST_F(PeripheralStatusTest, TheScannerShowsItsLastReadInLocalTimeAcrossRestarts)
{
  // Stamps the scan with the fake clock, which still stands at 09:05.
  status.markScan();
  const PeripheralStatus* scanner = line(refreshed(), QStringLiteral("scanner"));
  ASSERT_TRUE(scanner);
  EXPECT_EQ(scanner->health, PeripheralHealth::ok);
  EXPECT_EQ(scanner->data.value(QStringLiteral("time")), QStringLiteral("09:05"));
  // A second service over the same preferences plays the restarted till. It gets null for the
  // printer service and the probe, which works because only the stored scan time is read from it.
  LivePeripheralStatus again{PeripheralStatusParts{prefs, caps, kitchens, nullptr, nullptr, spooler, scale, tests,
                                                   heartbeat, AppInfo()}};
  EXPECT_EQ(again.lastScanAt(), status.lastScanAt());
}

TEST_F(PeripheralStatusTest, ScaleAndWeightLabelLinesOnlyWhereTheStoreWeighs)
{
  EXPECT_FALSE(line(refreshed(), QStringLiteral("scale")));
  {
    // A scale set up on this till's scale page is one of its devices, also
    // before the store sells by weight; the weight labels are the store's.
    ScaleConfig set;
    set.enabled = true;
    set.connectionType = ScaleConnectionType::simulator;
    // Saved through the scale service, so the next refresh sees the scale as set up although the
    // store's profile says nothing about weighing.
    vtest::resultOf([&] { return scale.saveConfig(set); });
    const auto lines = refreshed();
    ASSERT_TRUE(line(lines, QStringLiteral("scale")));
    EXPECT_EQ(line(lines, QStringLiteral("scale"))->detail, QStringLiteral("hwHub.detail.scaleSimulator"));
    EXPECT_FALSE(line(lines, QStringLiteral("weightLabel")));
    // Five or more lines were published, but only the scale is equipment that the hub shows with
    // these arguments.
    EXPECT_EQ(hubRows(lines, {}, false, false).size(), 1u) << "the scale's row, the till's own line none";
    // A default configuration is not set up, so the line goes away again. This also clears the
    // simulator before the store's own setting is tested.
    vtest::resultOf([&] { return scale.saveConfig(ScaleConfig{}); });
    EXPECT_FALSE(line(refreshed(), QStringLiteral("scale")));
  }
  // The opposite case: the store weighs but this till has no scale. Both lines appear, each saying
  // that it is off, and the number of digits is a dash because the profile gives none.
  storeWith({{"scale_enabled", true}});
  auto lines = refreshed();
  EXPECT_EQ(line(lines, QStringLiteral("scale"))->detail, QStringLiteral("hwHub.detail.scaleOff"));
  EXPECT_EQ(line(lines, QStringLiteral("weightLabel"))->detail, QStringLiteral("hwHub.detail.weightLabelOff"));
  EXPECT_EQ(line(lines, QStringLiteral("weightLabel"))->data.value(QStringLiteral("digits")), QStringLiteral("-"));

  ScaleConfig demo;
  demo.enabled = true;
  demo.connectionType = ScaleConnectionType::simulator;
  vtest::resultOf([&] { return scale.saveConfig(demo); });
  // One prefix is a number and the other a string. Both forms must be accepted and are joined as
  // 20, 21.
  storeWith({{"scale_enabled", true}, {"variable_measure_barcode", {{"prefixes", {20, "21"}}, {"value_digits", 5}}}});
  lines = refreshed();
  // A simulator is only a warning even where the store weighs, since it measures nothing real.
  EXPECT_EQ(line(lines, QStringLiteral("scale"))->health, PeripheralHealth::warn);
  EXPECT_EQ(line(lines, QStringLiteral("scale"))->detail, QStringLiteral("hwHub.detail.scaleSimulator"));
  const PeripheralStatus* label = line(lines, QStringLiteral("weightLabel"));
  EXPECT_EQ(label->health, PeripheralHealth::ok);
  EXPECT_EQ(label->data.value(QStringLiteral("prefixes")), QStringLiteral("20, 21"));
  EXPECT_EQ(label->data.value(QStringLiteral("digits")), QStringLiteral("5"));
}

TEST_F(PeripheralStatusTest, TheHeartbeatSendsTheLinesOnlyWhileSomeoneIsSignedIn)
{
  const QString path = QStringLiteral("/api/store/pos-devices/heartbeat");
  QSignalSpy published(&status, &LivePeripheralStatus::statusesChanged);
  // No token has been stored yet, so the lines are refreshed and published, but nothing may be
  // posted.
  vtest::resultOf([&] { return status.beat(); });
  EXPECT_EQ(published.count(), 1) << "the lines are refreshed also with nobody signed in";
  EXPECT_TRUE(backend.requestsTo(path, "POST").isEmpty());

  // A stored token is what counts as being signed in. The scan marked next gives the scanner entry
  // a time to send.
  prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
  status.markScan();
  vtest::resultOf([&] { return status.beat(); });
  const auto sent = backend.requestsTo(path, "POST");
  ASSERT_EQ(sent.size(), 1);
  const LinesJson body = sent[0].json();
  std::vector<std::string> keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  // The two mute fields come from the ports and stand before the peripherals. The order is checked
  // too, as the JSON type keeps it.
  EXPECT_EQ(keys, (std::vector<std::string>{"device_id", "app_version", "mute", "mute_until", "peripherals"}));
  QStringList kinds;
  for (const auto& e : body["peripherals"]) kinds << QString::fromStdString(e["kind"].get<std::string>());
  EXPECT_EQ(kinds, (QStringList{"kds", "scanner", "drawer", "customer_display"})) << "never the till's own line";
  // Index 1 is the scanner, as the kinds just compared show. The detail is sent as a bare code,
  // without the prefix that the on-screen text key has.
  EXPECT_EQ(body["peripherals"][1]["detail"], "scannerLast");
  EXPECT_EQ(body["peripherals"][1]["role"], "scanner");
  // Equal to the present moment because the clock has not moved since the scan was marked.
  EXPECT_EQ(body["peripherals"][1]["at"], Clock::now().toUTC().toString(Qt::ISODateWithMs).toStdString());
  ASSERT_EQ(heartbeatPorts.answers.size(), 1u) << "the answer is handed on";

  // An answer that is a list is handed to nobody.
  backend.enqueue("POST", path, vtest::FakeResponse::json(200, LinesJson::array({1, 2})));
  vtest::resultOf([&] { return status.beat(); });
  // The second request did go out, so the unchanged count of answers below comes from the shape of
  // the reply and not from a heartbeat that was never sent.
  EXPECT_EQ(backend.requestsTo(path, "POST").size(), 2);
  EXPECT_EQ(heartbeatPorts.answers.size(), 1u);
}

}  // namespace
}  // namespace vel
