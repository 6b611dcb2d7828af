// The printer step of device setup: typed addresses, the scan of the scope
// on loopback, the TSPL probe and test label, publishing to the branch with
// its queue, the print station, the wizard's state and dialog, and DevUi's
// words and small elements.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QtCore/QSet>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>

#include "app_root/composition_root.h"
#include "auth_routes.h"
#include "core/i18n/app_i18n.h"
#include "core/scale/scale_service.h"
#include "core/scale/serial_port.h"
#include "fake_backend.h"
#include "fake_printer.h"
#include "features/printing/presentation/connect_device_flow.h"
#include "features/printing/presentation/dev_ui.h"
#include "features/printing/receipts/receipt_print_service.h"
#include "features/printing/scan/device_publish_queue.h"
#include "features/printing/scan/peripheral_status_service.h"
#include "features/printing/scan/print_station_controller.h"
#include "features/printing/scan/printer_scan_engine.h"
#include "features/printing/scan/printer_settings_publish.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/receipt_settings_store.h"
#include "memory_prefs.h"
#include "printer_settings_routes.h"
#include "qml_view_host.h"
#include "test_platform.h"
#include "core/time/clock.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// parseManual is static and does no input or output, so the table needs no engine and no network.
// It gives a full target or std::nullopt, and the optionals are compared whole, so a field filled
// in by mistake fails a row just as a wrong host does.
TEST(PrinterAddressTest, TypedAddressesAreCheckedBeforeAnySearch)
{
  // A want of std::nullopt means the text must be refused. Otherwise exactly the parts that were
  // typed are set: an address without a port keeps its port unset instead of taking a default
  // here, and a share path sets neither host nor port.
  struct Case {
    const char* text;
    std::optional<ManualTarget> want;
  };
  // Outer spaces are trimmed. 300 does not fit an address byte, 70000 is above the highest port
  // 65535, and port 0 is refused too. A share path needs both a server and a queue name, so the
  // path that ends after the server fails, and a bare host name is no typed address.
  const Case cases[] = {
      {"192.168.1.50:9100", ManualTarget{QStringLiteral("192.168.1.50"), 9100, std::nullopt}},
      {"  10.0.0.7 ", ManualTarget{QStringLiteral("10.0.0.7"), std::nullopt, std::nullopt}},
      {R"(\\server\kitchen)", ManualTarget{std::nullopt, std::nullopt, QStringLiteral(R"(\\server\kitchen)")}},
      {"192.168.1.300", std::nullopt},
      {"192.168.1.50:70000", std::nullopt},
      {"192.168.1.50:0", std::nullopt},
      {R"(\\ser|ver\kitchen)", std::nullopt},
      {R"(\\server\)", std::nullopt},
      {"printer.local", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PrinterScanEngine::parseManual(QString::fromUtf8(c.text)), c.want) << c.text;
}

// Separators left dangling by a removed address go with it, so "Bar printer - " loses its dash.
// The same word can stay or go: "Lan printer" is kept whole, while "IP: LAN" cleans to nothing and
// the "TM-T20 LAN" further down loses its last word.
TEST(DevUiTest, NamesLoseAddressesAndTransportWordsOnly)
{
  const std::pair<const char*, const char*> cases[] = {
      {"TCP 192.168.1.5:9100 -", ""},
      {"Kitchen TCP 192.168.1.5", "Kitchen"},
      {"Front · 10.0.0.7:9100", "Front"},
      {"Bar printer - ", "Bar printer"},
      {"Lan printer", "Lan printer"},
      {"IP: LAN", ""},
      {"XP-80C", "XP-80C"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(DevUi::clean(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
  PrinterProfile p;
  // This name cleans to an empty string, which makes plainName turn to the model. The model is
  // cleaned as well, so "TM-T20 LAN" comes out as "TM-T20".
  p.name = QStringLiteral("TCP 192.168.1.5:9100 -");
  p.model = QStringLiteral("TM-T20 LAN");
  EXPECT_EQ(DevUi::plainName(p), QStringLiteral("TM-T20"));
}

TEST(DevUiTest, RolesTitlesAndTheLanguageRule)
{
  PrinterProfile p;
  p.role = PrinterRole::kitchen;
  p.roles = std::vector<PrinterRole>{};
  EXPECT_EQ(DevUi::rolesOf(p), (std::set<PrinterRole>{PrinterRole::kitchen})) << "an empty list: the single role";
  // The single role is still kitchen here, so the receipt title shows that a filled list wins over
  // it.
  p.roles = std::vector<PrinterRole>{PrinterRole::receipt, PrinterRole::bar};
  // The language belongs to the one I18n instance of the process, so it is set before each group
  // of texts is compared instead of relying on what an earlier test left behind.
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  EXPECT_EQ(DevUi::printerTitle(p), QStringLiteral("Receipt printer"));
  p.roles = std::vector<PrinterRole>{PrinterRole::receipt, PrinterRole::kitchen};
  EXPECT_EQ(DevUi::printerPurpose(p), QStringLiteral("Prints receipts and kitchen tickets"));
  // Arabic on an Arabic screen only: another language reads them in
  // English, as every text it lacks.
  for (const char* lang : {"fr", "de", "es", "zh"}) {
    I18n::instance().setCurrentLanguage(QString::fromLatin1(lang));
    EXPECT_EQ(DevUi::connectionWord(PrinterTransport::network), QStringLiteral("On the network")) << lang;
  }
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  EXPECT_EQ(DevUi::connectionWord(PrinterTransport::network), QStringLiteral("على الشبكة"));
  // The publish texts keep their own rule: English for these languages.
  I18n::instance().setCurrentLanguage(QStringLiteral("fr"));
  EXPECT_TRUE(DevicePublishStrings::t(QStringLiteral("savedPending")).startsWith(QStringLiteral("Saved on this device")));
  // The key "other" gives an empty string and not the key itself, so a caller can tell that there
  // is nothing to show.
  EXPECT_EQ(DevicePublishStrings::t(QStringLiteral("other")), QString());
  // Later tests in the same process compare English texts. The EXPECT checks above do not leave
  // the test when they fail, so this line is still reached then.
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
}

// Fake printers on loopback: one answers as ESC/POS, one as a TSPL label
// printer that also answers the ESC/POS status query, one answers nothing.
class LoopbackPrinters : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on to ask a
    // printer for its port when that printer never started.
    ASSERT_TRUE(escpos.start());
    // The answers of a fake are set before it starts, so even its first connection meets the
    // intended behaviour.
    tspl.setTsplStatus(quint8(0x00));
    ASSERT_TRUE(tspl.start());
    mute.setStatusByte(std::nullopt);
    ASSERT_TRUE(mute.start());
  }
  PrinterProfile lanProfile(quint16 port) const
  {
    PrinterProfile p;
    p.id = QStringLiteral("probe");
    p.host = QStringLiteral("127.0.0.1");
    p.port = port;
    return p;
  }
  vtest::FakePrinter escpos, tspl, mute;
};

// The till's one subnet is on loopback and every connect stays there.
std::shared_ptr<ProbingPrinterScanEngine> loopbackScanEngine(QList<int> ports)
{
  auto os = std::make_shared<vtest::LoopbackOsProbe>();
  os->subnetList = {{QStringLiteral("127.0.0.1"), 30}};
  ScanScope scope = vtest::loopbackScanScope();
  // The ports come from the caller because the fakes' ports are known only once they run. The rest
  // of the scope stays as the loopback helper built it.
  scope.ports = ports;
  return std::make_shared<ProbingPrinterScanEngine>(PrinterScanParts{
      os, std::make_shared<TcpEscPosProbe>(std::make_shared<vtest::ScriptedTcpConnector>()), scope});
}

TEST_F(LoopbackPrinters, TheSubnetIsSweptOnItsPortsAndTypedAddressesAlwaysCount)
{
  // Four kinds of port are swept together: one ESC/POS, one TSPL, one that accepts but stays
  // silent, and one where nothing listens. Only the first two may be listed.
  auto scan = loopbackScanEngine({escpos.port(), tspl.port(), mute.port(), vtest::FakePrinter::closedPort()});
  ProbingPrinterScanEngine& engine = *scan;
  QStringList heard;
  QStringList steps;
  PrinterScanRequest request;
  // With the local and mDNS searches off, whatever is found can only come from the subnet search,
  // which is also why just two steps are expected below.
  request.local = false;
  request.mdns = false;
  // The callbacks write to locals by reference. That holds because resultOf waits for the finished
  // report before the test moves on.
  request.onFinding = [&heard](const ScanFinding& f) { heard << f.key; };
  request.onStep = [&steps](ScanStep s, qint64) { steps << scanStepName(s); };
  const ScanReport report = vtest::resultOf([&] { return engine.scan(request); });
  QStringList keys;
  for (const ScanFinding& f : report.findings) {
    keys << f.key;
    EXPECT_TRUE(f.pos && f.verified) << f.key.toStdString();
    EXPECT_EQ(f.health, ScanHealth::ready);
    EXPECT_EQ(f.name, QStringLiteral("127.0.0.1")) << "a printer without a model is named by its host";
  }
  // Sets are compared because the order in which printers answer a sweep is not part of the
  // contract. A set would hide a key listed twice, so the count of heard findings next to it also
  // matters: one callback for each of the two printers.
  EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
            (QSet<QString>{ScanFinding::lanKey("127.0.0.1", escpos.port()), ScanFinding::lanKey("127.0.0.1", tspl.port())}))
      << "a port that answers no status query is not listed unless it is the raw printing port";
  EXPECT_EQ(heard.size(), 2);
  EXPECT_EQ(steps, (QStringList{"arp", "sweep"}));

  // A typed address is listed as a POS printer even when it answers nothing.
  PrinterScanRequest typed;
  // With the subnet search off, the silent port cannot be found by sweeping, so its one finding
  // must come from the typed text.
  typed.lan = false;
  typed.manual = {QStringLiteral("127.0.0.1:%1").arg(mute.port())};
  const ScanReport one = vtest::resultOf([&] { return engine.scan(typed); });
  // This has to be an ASSERT, since the lines after it index the first finding and would read past
  // the end of an empty list.
  ASSERT_EQ(one.findings.size(), 1);
  EXPECT_TRUE(one.findings[0].pos);
  EXPECT_FALSE(one.findings[0].verified);
  // A finding carries the steps that found it, so a typed address can be told from one the sweep
  // met.
  EXPECT_EQ(one.findings[0].steps, QStringList{"manual"});
}

TEST_F(LoopbackPrinters, ATypedSharePathIsKeptAsTheCashierTypedIt)
{
  auto scan = loopbackScanEngine({9100});
  ProbingPrinterScanEngine& engine = *scan;
  PrinterScanRequest typed;
  typed.lan = false;
  // Only the spaces around the path are trimmed. The one inside "Kitchen Printer" is part of the
  // queue name and must survive in both the key and the system name.
  typed.manual = {QStringLiteral(R"(  \\Front-PC\Kitchen Printer )")};
  const ScanReport report = vtest::resultOf([&] { return engine.scan(typed); });
  ASSERT_EQ(report.findings.size(), 1);
  const ScanFinding& f = report.findings[0];
  // The key is the prefix "os:" followed by the path as typed. Changing how it is built would also
  // change the key under which a paper width is looked up for this printer.
  EXPECT_EQ(f.key, QStringLiteral(R"(os:\\Front-PC\Kitchen Printer)"));
  EXPECT_EQ(f.system, QStringLiteral(R"(\\Front-PC\Kitchen Printer)")) << "no case or spelling is changed";
  EXPECT_EQ(f.connection, ScanConnection::shared);
  EXPECT_TRUE(f.pos);
  EXPECT_FALSE(f.verified);
  EXPECT_EQ(escpos.connections() + tspl.connections() + mute.connections(), 0) << "a share path is not probed";
}

// merge is static and works on JSON alone: it takes the branch's settings, one profile and a flag
// for removal, and returns the body to send or none, with a result. No back end is needed to check
// its rules.
TEST(PrinterSettingsMergeTest, OneProfileIsMergedIntoTheBranchList)
{
  PrinterProfile lan;
  lan.id = QStringLiteral("ps-1");
  lan.host = QStringLiteral("192.168.1.50");
  lan.port = 9100;
  lan.roles = std::vector<PrinterRole>{PrinterRole::receipt};
  // This entry matches the profile even though its id is the number 77, its host has spaces around
  // it and it names no port. The host is therefore trimmed, and an entry without a port counts as
  // 9100, which is why the 9101 profile below does not match it.
  const Json server{{"id", 77}, {"transport", "network"}, {"host", " 192.168.1.50 "}, {"category_ids", {3}},
                    {"isDefault", true}, {"status", "online"}};
  // The bare string stands for broken data in the list. It is left out of the merged list and must
  // not stop the merge.
  Json settings{{"profiles", {server, "not an object"}}, {"default_profile_id", nullptr}};

  PrinterSettingsPublisher::Merge m = PrinterSettingsPublisher::merge(settings, lan, false);
  ASSERT_TRUE(m.body);
  ASSERT_EQ((*m.body)["profiles"].size(), 1u) << "a non-object entry is dropped";
  const Json& entry = (*m.body)["profiles"][0];
  EXPECT_EQ(entry["id"], 77) << "a matched entry keeps its server id";
  // Fields the branch holds but the till's profile does not fill, such as the categories, are
  // carried over, so a save from one till does not wipe what was set elsewhere.
  EXPECT_EQ(entry["category_ids"], Json({3}));
  EXPECT_EQ(entry["isDefault"], true);
  EXPECT_FALSE(entry.contains("role"));
  EXPECT_FALSE(entry.contains("status"));
  // The default id is written as text, "77", while the entry itself keeps the number 77. The
  // receipt printer takes the place because the branch had no default.
  EXPECT_EQ((*m.body)["default_profile_id"], "77");

  PrinterProfile otherPort = lan;
  otherPort.id = QStringLiteral("ps-2");
  otherPort.port = 9101;
  otherPort.roles = std::vector<PrinterRole>{PrinterRole::kitchen};
  // The same settings are used again. The null default found below shows that the first merge
  // worked on a copy: had it written to its input, the default would be "77" by now.
  m = PrinterSettingsPublisher::merge(settings, otherPort, false);
  ASSERT_TRUE(m.body);
  EXPECT_EQ((*m.body)["profiles"].size(), 2u) << "the same host on another port is another printer";
  EXPECT_TRUE((*m.body)["default_profile_id"].is_null()) << "a kitchen printer never becomes the default";

  m = PrinterSettingsPublisher::merge(settings, otherPort, true);
  EXPECT_FALSE(m.body) << "removing what the branch does not hold sends nothing";
  // Nothing to send counts as success, so a caller must look at the body, and not at the result,
  // to decide whether a request is needed.
  EXPECT_EQ(m.result, StationResult::saved);

  Json full{{"profiles", Json::array()}};
  // Twenty entries fill the branch's list. A new profile would be the twenty-first and is refused
  // before any body is built.
  for (int i = 0; i < 20; ++i) full["profiles"].push_back(Json{{"id", "b" + std::to_string(i)}, {"transport", "system"}});
  m = PrinterSettingsPublisher::merge(full, otherPort, false);
  EXPECT_EQ(m.result, StationResult::tooMany);
  EXPECT_FALSE(m.body);
  PrinterProfile changed = otherPort;
  // The id "b4" is one of the twenty already there, so the profile replaces that entry and the
  // list stays at twenty. The limit applies to adding only.
  changed.id = QStringLiteral("b4");
  EXPECT_TRUE(PrinterSettingsPublisher::merge(full, changed, false).body) << "changing one of twenty is still sent";
}

// A scan that answers what the test says.
class ScriptedScan final : public PrinterScanEngine {
 public:
  // A test may change the findings between two scans, and the next scan answers with the new list.
  // The requests are kept so that a test can check what the station asked for.
  QList<ScanFinding> findings;
  QList<PrinterScanRequest> asked;
  QCoro::Task<ScanReport> scan(PrinterScanRequest request) override
  {
    asked.append(request);
    // The callback is optional in a request, and calling an empty std::function would throw, so it
    // is checked for each finding.
    for (const ScanFinding& f : findings)
      if (request.onFinding) request.onFinding(f);
    co_return ScanReport{findings};
  }
};

// Stands in for the status service without any network: outcomes become short strings that tests
// compare directly, and beats are only counted.
class CountingStatus final : public PeripheralStatusService {
 public:
  QStringList records;
  int beats = 0;
  void recordPrinter(QString id, bool ok, std::optional<QString> error) override
  {
    // A good outcome gives "front:ok" and a bad one with a reason gives "front:not_answering". A
    // failure without a reason is written as "front:failed".
    records << id + (ok ? ":ok" : ":" + error.value_or(QStringLiteral("failed")));
  }
  QCoro::Task<void> beat() override
  {
    ++beats;
    co_return;
  }
  QCoro::Task<void> refresh() override { co_return; }
};

// Without a name the finding is named by its host, as the scan engine names a printer that tells
// no model. A finding that is taken for a POS printer is also marked as verified, so the two flags
// cannot differ here.
ScanFinding stationLan(QString host, int port, QString name = {}, bool pos = true)
{
  ScanFinding f;
  f.key = ScanFinding::lanKey(host, port);
  f.name = name.isEmpty() ? host : name;
  f.host = host;
  f.port = port;
  f.pos = pos;
  f.verified = pos;
  return f;
}

// The print station over the root's printer service and receipts, a
// scripted scan, and the fake back end's printer settings.
class PrintStationTest : public ::testing::Test {
 protected:
  // The order matters: the routes go in before the back end starts, its address exists only after
  // that, and the address must be in the environment before the root is built. The publisher and
  // the queue come last because they use parts of the wired root.
  void SetUp() override
  {
    installAuthRoutes(backend);
    vtest::installPrinterSettingsRoutes(backend);
    ASSERT_TRUE(backend.start());
    qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
    // The preferences are filled while the test still owns them, since the root takes them over.
    // Each write is waited for, so the root starts signed in, with a store and a branch.
    auto seeded = std::make_unique<vtest::MemoryPrefs>();
    for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"token", "demo-token-102"}, {"storeId", "1"}, {"branchId", "11"}})
      seeded->putString(k, v).waitForFinished();
    root = std::make_unique<CompositionRoot>(std::move(seeded), vtest::testPlatform());
    root->wire();
    publisher = std::make_unique<PrinterSettingsPublisher>(root->core().http(), status);
    queue = std::make_unique<DevicePublishQueue>(root->core().prefs(), root->core().netStatus(), *publisher);
  }
  // Things go in the reverse order of their use: the station is disposed and pending events run
  // while all it was given still exists. Then the station, the queue, the publisher and finally
  // the root are released, as each was built over those after it.
  void TearDown() override
  {
    if (station) station->dispose();
    vtest::drainEvents();
    station.reset();
    queue.reset();
    publisher.reset();
    root.reset();
    // The variable belongs to the whole process, and the address in it is of no use once this
    // test's back end is gone.
    qunsetenv("VELMORA_API_BASE_URL");
  }
  // Each call replaces the station of the fixture. The publisher and the queue are handed over as
  // references owned by the fixture, while the scan is shared, so a test can still change its
  // findings afterwards. Passing std::nullopt stands for a till without a host name.
  std::shared_ptr<PrintStationController> make(std::optional<QString> hostName = QStringLiteral("till-1"))
  {
    PrintingModule& printing = root->printing();
    station = std::make_shared<PrintStationController>(PrintStationParts{
        root->core().prefs(), printing.printerService(), scan, std::make_shared<TcpEscPosProbe>(std::make_shared<vtest::ScriptedTcpConnector>()),
        printing.receiptSettings(), printing.receiptPrints(), status, *publisher, *queue, hostName});
    return station;
  }
  // The scan that init starts can outlast init itself, so both ends are waited for. Reading the
  // findings earlier could see an empty or half-filled list.
  void initStation()
  {
    vtest::resultOf([&] { return station->init(); });
    ASSERT_TRUE(vtest::waitUntil([&] { return !station->scanning(); }));
  }
  // Counts only writes of the printer settings. Other requests to the back end, sign-in among
  // them, do not disturb the number.
  int puts() const
  {
    int n = 0;
    for (const vtest::FakeRequest& r : backend.requests())
      if (r.method == "PUT" && r.path == u"/api/store/printer-settings") ++n;
    return n;
  }

  vtest::FakeBackend backend;
  std::unique_ptr<CompositionRoot> root;
  // Declared before the publisher, which is given it by reference, so it is destroyed after the
  // publisher.
  CountingStatus status;
  std::unique_ptr<PrinterSettingsPublisher> publisher;
  std::unique_ptr<DevicePublishQueue> queue;
  std::shared_ptr<ScriptedScan> scan = std::make_shared<ScriptedScan>();
  std::shared_ptr<PrintStationController> station;
};

TEST_F(PrintStationTest, TsplSavesALabelOnlyProfileAndPublishesIt)
{
  scan->findings = {stationLan("127.0.0.1", 9100, "XP-365B")};
  make();
  initStation();
  ASSERT_EQ(station->findings().size(), 1);
  const StationResult r = vtest::resultOf([&] {
    // The roles asked for contradict the language on purpose. TSPL wins: receipt and kitchen are
    // dropped and label is stored as the only role, in both the list and the single field.
    return station->setRoles(station->findings()[0], {PrinterRole::receipt, PrinterRole::kitchen},
                             PrinterLanguage::tspl, std::nullopt);
  });
  EXPECT_EQ(r, StationResult::saved);
  const std::optional<PrinterProfile> saved = station->profileFor(station->findings()[0]);
  ASSERT_TRUE(saved);
  const PrinterProfile& p = *saved;
  EXPECT_EQ(p.roles, (std::vector<PrinterRole>{PrinterRole::label}));
  EXPECT_EQ(p.role, PrinterRole::label);
  EXPECT_EQ(p.language, PrinterLanguage::tspl);
  EXPECT_EQ(p.name, QStringLiteral("XP-365B"));
  EXPECT_TRUE(p.id.startsWith(QStringLiteral("ps-")));
  // No width was passed, so 80 is what gets stored. From then on a sample print has a width to
  // work with.
  EXPECT_EQ(station->paperByKey().value(station->findings()[0].key), 80) << "a width is stored once roles are set";
  EXPECT_EQ(puts(), 1);
  const Json& branch = backend.seed()["printer_settings"];
  ASSERT_EQ(branch["profiles"].size(), 1u);
  EXPECT_EQ(branch["profiles"][0]["id"], p.id.toStdString());
  EXPECT_TRUE(branch["default_profile_id"].is_null()) << "a label printer is never the default receipt printer";
  EXPECT_EQ(station->results().value(station->findings()[0].key), StationResult::saved);
  // A key is busy only while its save runs. One left behind would show the printer as working
  // without end.
  EXPECT_TRUE(station->busyKeys().isEmpty());
}

TEST_F(PrintStationTest, SignedOutSavesOnThisTillOnlyAndQueuesNothing)
{
  // The token goes after the root is wired, so the station itself has to notice that nobody is
  // signed in when it saves.
  root->core().prefs().removeData(QStringLiteral("token")).waitForFinished();
  scan->findings = {stationLan("127.0.0.1", 9100)};
  make(std::nullopt);
  initStation();
  EXPECT_EQ(station->stationName(), QStringLiteral("PC")) << "no host name";
  const StationResult r = vtest::resultOf(
      [&] { return station->setRoles(station->findings()[0], {PrinterRole::kitchen}, std::nullopt, std::nullopt); });
  // This result is neither saved nor failed: the profile is kept on the till, no request goes out,
  // and since no branch is waiting for it, nothing is left to retry.
  EXPECT_EQ(r, StationResult::savedLocalOnly);
  EXPECT_EQ(puts(), 0);
  EXPECT_TRUE(queue->pending().isEmpty());
  EXPECT_FALSE(root->core().prefs().getDataString(DevicePublishQueue::kKey));
  EXPECT_NE(root->printing().printerService()->loadActiveProfileId(), station->profileFor(station->findings()[0])->id)
      << "a kitchen printer is not made active";
}

TEST_F(PrintStationTest, AnUnansweredPublishWaitsInTheQueueAndGoesLater)
{
  scan->findings = {stationLan("127.0.0.1", 9100)};
  make();
  initStation();
  // From here the back end fails the requests for printer settings. The local save still goes
  // through, which is why the profile has an id to look up although the result is failed.
  vtest::setPrinterSettingsBehaviour(backend, QStringLiteral("error"));
  StationResult r = vtest::resultOf(
      [&] { return station->setRoles(station->findings()[0], {PrinterRole::receipt}, std::nullopt, std::nullopt); });
  EXPECT_EQ(r, StationResult::failed);
  const QString id = station->profileFor(station->findings()[0])->id;
  EXPECT_EQ(queue->pending(), QSet<QString>{id});
  EXPECT_TRUE(queue->flushScheduled());
  // Saved again while it still fails: one entry with the latest profile.
  r = vtest::resultOf(
      [&] { return station->setRoles(station->findings()[0], {PrinterRole::receipt, PrinterRole::kitchen}, std::nullopt, std::nullopt); });
  // Pending changes are a set of profile ids, so saving the same printer twice leaves one entry.
  EXPECT_EQ(queue->pending(), QSet<QString>{id});
  // The receipt role makes this printer active on the till at once, whether or not the branch has
  // heard of it.
  EXPECT_EQ(root->printing().printerService()->loadActiveProfileId(), id);

  vtest::setPrinterSettingsBehaviour(backend, QStringLiteral("ok"));
  // The flush is called directly, so the test does not have to wait for the scheduled one.
  vtest::resultOf([&] { return queue->flush(); });
  EXPECT_TRUE(queue->pending().isEmpty());
  EXPECT_FALSE(root->core().prefs().getDataString(DevicePublishQueue::kKey)) << "an empty queue leaves no preference";
  const Json& branch = backend.seed()["printer_settings"];
  ASSERT_EQ(branch["profiles"].size(), 1u);
  // Both roles arrive although the first failed save held only receipt: the flush sends the
  // profile as it is now.
  EXPECT_EQ(branch["profiles"][0]["roles"], Json({"receipt", "kitchen"}));
  EXPECT_EQ(branch["default_profile_id"], id.toStdString());

  // A refusal drops the change instead of retrying it.
  vtest::setPrinterSettingsBehaviour(backend, QStringLiteral("denied"));
  r = vtest::resultOf(
      [&] { return station->setRoles(station->findings()[0], {PrinterRole::kitchen}, std::nullopt, std::nullopt); });
  EXPECT_EQ(r, StationResult::denied);
  EXPECT_TRUE(queue->pending().isEmpty());
}

TEST_F(PrintStationTest, ASamplePrintNeedsAPaperWidthFirst)
{
  vtest::FakePrinter printer;
  ASSERT_TRUE(printer.start());
  scan->findings = {stationLan("127.0.0.1", printer.port())};
  make();
  initStation();
  // A copy is taken, because the station's own list can be replaced while later calls run.
  const ScanFinding f = station->findings()[0];
  EXPECT_EQ(vtest::resultOf([&] { return station->printSample(f); }), StationResult::needPaper);
  // The width is checked before the printer is contacted, so a refused sample opens no connection
  // at all.
  EXPECT_EQ(printer.connections(), 0);
  vtest::resultOf([&] { return station->setRoles(f, {PrinterRole::receipt}, std::nullopt, std::nullopt); });
  EXPECT_EQ(vtest::resultOf([&] { return station->printSample(f); }), StationResult::printed);
  // The call can report success before the fake has read all the bytes, so the image is waited
  // for. It is looked up on the latest connection, whose index is the count less one.
  EXPECT_TRUE(vtest::waitUntil([&] { return !printer.rasters(printer.connections() - 1).isEmpty(); }));
  EXPECT_EQ(status.records.last(), station->profileFor(f)->id + ":ok");

  printer.goDown();
  EXPECT_EQ(vtest::resultOf([&] { return station->printSample(f); }), StationResult::printFailed);
  EXPECT_TRUE(status.records.last().endsWith(QStringLiteral(":failed")));
}

TEST_F(PrintStationTest, TypedAddressesAreKeptOnceAndABadOneIsRefused)
{
  make();
  initStation();
  EXPECT_EQ(vtest::resultOf([&] { return station->addManual(QStringLiteral("192.168.1.300")); }),
            StationResult::invalidManual);
  EXPECT_EQ(station->results().value(PrintStationController::kManualResult), StationResult::invalidManual);
  // The one request is the scan made by init. A refused address adds none.
  EXPECT_TRUE(scan->asked.size() == 1) << "an invalid address is never searched";
  // A valid address gives std::nullopt from addManual even when nothing answers. The outcome is
  // then under kManualResult, here offline, and it is cleared once a later search finds the
  // printer.
  EXPECT_EQ(vtest::resultOf([&] { return station->addManual(QStringLiteral(" 127.0.0.1:9100 ")); }), std::nullopt);
  EXPECT_EQ(station->results().value(PrintStationController::kManualResult), StationResult::offline);
  scan->findings = {stationLan("127.0.0.1", 9100)};
  vtest::resultOf([&] { return station->addManual(QStringLiteral("127.0.0.1:9100")); });
  EXPECT_FALSE(station->results().contains(PrintStationController::kManualResult));
  // The address was typed twice, once with spaces around it. It is trimmed before it is stored, so
  // both count as one.
  EXPECT_EQ(root->core().prefs().getDataStringList(PrintStationController::kManualKey),
            QStringList{QStringLiteral("127.0.0.1:9100")});
  const PrinterScanRequest& last = scan->asked.last();
  EXPECT_EQ(last.manual, QStringList{QStringLiteral("127.0.0.1:9100")});
  // Adding an address searches for that address alone. The wider searches are left to a full scan,
  // which sends the stored addresses along.
  EXPECT_FALSE(last.lan || last.local || last.mdns);
  EXPECT_EQ(station->findings().size(), 1);
  // Later scans probe the typed address too.
  vtest::resultOf([&] { return station->scan(); });
  EXPECT_EQ(scan->asked.last().manual, QStringList{QStringLiteral("127.0.0.1:9100")});
}

TEST_F(PrintStationTest, StoredWidthsAndAMovedPrinterAreFollowed)
{
  PrinterProfile saved;
  saved.id = QStringLiteral("front");
  saved.name = QStringLiteral("Front");
  saved.host = QStringLiteral("127.0.0.2");
  saved.port = 9101;
  // The saved MAC is in capitals with dashes while the finding below has small letters with
  // colons. Once the move is followed, the profile takes the finding's spelling.
  saved.macAddress = QStringLiteral("AA-BB-CC-DD-EE-FF");
  saved.roles = std::vector<PrinterRole>{PrinterRole::receipt, PrinterRole::kitchen};
  root->printing().printerService()->saveProfiles({saved});
  // Only the first value is a usable width. The last one, 4294967354, is 2 to the power of 32 plus
  // 58: cut down to 32 bits it would pass as a valid 58, so the range must be checked before
  // converting.
  root->core().prefs().putString(PrintStationController::kPaperKey, R"({"net:127.0.0.1:9101": 58, "x": 57, "y": "80", "z": 4294967354})")
      .waitForFinished();
  ScanFinding moved = stationLan("127.0.0.1", 9101);
  moved.movedFrom = QStringLiteral("127.0.0.2");
  moved.savedProfileId = QStringLiteral("front");
  moved.mac = QStringLiteral("aa:bb:cc:dd:ee:ff");
  scan->findings = {moved, stationLan("127.0.0.1", 4000, "Zed", false)};
  // The host name has 70 characters and the station name keeps 60 of them, so a longer one is cut
  // and not refused.
  make(QString(70, QLatin1Char('h')));
  initStation();
  EXPECT_EQ(station->stationName().size(), 60);
  EXPECT_EQ(station->paperByKey(), (QHash<QString, int>{{QStringLiteral("net:127.0.0.1:9101"), 58}}))
      << "a stored width of 57, a text or a number past int is skipped";
  EXPECT_EQ(station->findings()[0].paper, 58);
  // The saved printers go along with the scan, MAC included, so that a printer answering at a new
  // address can be matched to its old profile.
  EXPECT_EQ(scan->asked.first().savedPrinters,
            (QList<SavedPrinterRef>{{QStringLiteral("front"), QStringLiteral("127.0.0.2"), 9101,
                                     QStringLiteral("AA-BB-CC-DD-EE-FF")}}));
  ASSERT_EQ(station->profiles().size(), 1);
  PrinterProfile want = saved;
  want.host = QStringLiteral("127.0.0.1");
  want.macAddress = QStringLiteral("aa:bb:cc:dd:ee:ff");
  // The followed printer is published, and a fleet read that comes back
  // after the publish may make it the branch's default, as the back end now
  // says: whether it came first is the network's, not the follow's.
  want.isDefault = station->profiles()[0].isDefault;
  // Comparing the dumped JSON covers each field a profile writes, so a change to any of those
  // besides the host and the MAC would show up here.
  EXPECT_EQ(station->profiles()[0].toJson().dump(), want.toJson().dump()) << "only host and MAC change";
  EXPECT_EQ(station->findings().last().name, QStringLiteral("Zed")) << "printers not taken for POS come last";
}

TEST_F(PrintStationTest, ASharedPrinterIsSavedForThisStationAndFoundAgainInAnyCase)
{
  ScanFinding shared;
  shared.key = QStringLiteral(R"(os:\\Front-PC\Kitchen)");
  shared.name = QStringLiteral("  Kitchen ");
  shared.connection = ScanConnection::shared;
  shared.system = QStringLiteral(R"(\\Front-PC\Kitchen)");
  shared.pos = true;
  // Another till's profile for the same queue does not stand for this one.
  PrinterProfile elsewhere;
  elsewhere.id = QStringLiteral("other-till");
  elsewhere.transport = PrinterTransport::system;
  elsewhere.host = shared.system;
  // The queue path is the same as the finding's, and only the station id differs. A system queue
  // is therefore matched by path and station together.
  elsewhere.stationId = QStringLiteral("another-station");
  root->printing().printerService()->saveProfiles({elsewhere});
  scan->findings = {shared};
  make(QString(58, QLatin1Char('t')));
  initStation();
  EXPECT_FALSE(station->profileFor(shared));
  vtest::resultOf([&] { return station->setRoles(shared, {PrinterRole::kitchen}, std::nullopt, std::nullopt); });
  ScanFinding spelled = shared;
  // Only the case of the letters differs from the saved path. The lookup must ignore it, or the
  // same queue would be saved a second time.
  spelled.system = QStringLiteral(R"(\\FRONT-PC\kitchen)");
  const std::optional<PrinterProfile> p = station->profileFor(spelled);
  ASSERT_TRUE(p);
  EXPECT_NE(p->id, elsewhere.id);
  // "Kitchen · " takes 10 characters, which leaves 50 of the station's 58 within the limit of 60.
  // The spaces around the finding's name are trimmed first.
  EXPECT_EQ(p->name, QStringLiteral("Kitchen · ") + QString(58, QLatin1Char('t')).left(50)) << "cut to 60 with the station";
  EXPECT_EQ(p->transport, PrinterTransport::system);
  EXPECT_EQ(p->host, shared.system);
  EXPECT_EQ(p->port, 9100);
  EXPECT_EQ(p->stationId, station->stationId());
  EXPECT_EQ(p->stationName, station->stationName());
  ASSERT_EQ(station->profiles().size(), 1) << "another till's queue is not listed here";
  EXPECT_EQ(station->profiles()[0].id, p->id);
}

TEST_F(PrintStationTest, TheReCheckRunsEveryTwentySecondsUntilDisposed)
{
  vtest::FakePrinter printer;
  ASSERT_TRUE(printer.start());
  PrinterProfile saved;
  saved.id = QStringLiteral("front");
  saved.host = QStringLiteral("127.0.0.1");
  saved.port = printer.port();
  root->printing().printerService()->saveProfiles({saved});
  scan->findings = {stationLan("127.0.0.1", printer.port())};
  make();
  initStation();
  EXPECT_TRUE(station->heartbeatRunning());
  // The re-check is called by hand, so the test does not wait for the timer. A single run records
  // the state of the saved printer and sends one beat.
  vtest::resultOf([&] { return station->heartbeat(); });
  EXPECT_EQ(status.records, QStringList{QStringLiteral("front:ok")});
  EXPECT_EQ(status.beats, 1);
  printer.goDown();
  vtest::resultOf([&] { return station->heartbeat(); });
  EXPECT_EQ(status.records.last(), QStringLiteral("front:not_answering"));
  EXPECT_EQ(station->findings()[0].health, ScanHealth::offline);
  int notes = 0;
  // The counter is connected before dispose, so a signal sent by dispose itself would be counted
  // along with one from the later scan.
  QObject::connect(station.get(), &PrintStationController::changed, [&notes] { ++notes; });
  station->dispose();
  EXPECT_FALSE(station->heartbeatRunning());
  vtest::resultOf([&] { return station->scan(); });
  EXPECT_EQ(notes, 0) << "a disposed station tells no one";
}


// The wizard over a print station of the test's and ports that answer as
// the test says.
class FlowPorts final : public ConnectDevicePorts {
 public:
  // Set by the fixture, because the station needs the root that the fixture owns. The wizard gets
  // its station from here only when it asks for one.
  std::function<std::shared_ptr<PrintStationController>()> station;
  QList<PrinterProfile> profiles;
  std::optional<QString> active;
  bool receiptAnswers = true;
  QStringList probed;
  QHash<QString, std::optional<PrinterLanguage>> languages;  // by host:port
  bool hangLanguage = false;
  qint64 languageDelayMs = 0;
  HwTestResult labelTest{true, QStringLiteral("hwHub.test.printOk"), {}};
  QList<PrinterProfile> labelTests;
  bool kitchen = false, scale = false, token = true, kitchenSend = true;

  std::shared_ptr<PrintStationController> makeStation() override { return station(); }
  QCoro::Task<QList<PrinterProfile>> loadProfiles() override { co_return profiles; }
  std::optional<QString> activeProfileId() override { return active; }
  QCoro::Task<bool> connects(QString host, int port, qint64 ms) override
  {
    // The time limit is recorded next to the address, so a test can check how long the wizard was
    // willing to wait as well as whom it asked.
    probed << QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(ms);
    co_return receiptAnswers;
  }
  QCoro::Task<std::optional<PrinterLanguage>> detectLanguage(PrinterProfile p) override
  {
    // Both waits use Clock::sleep, so a test with a FakeClock moves them by hand. The 60 seconds
    // are longer than the wizard's own limit for the probe, which makes this stand for a printer
    // that never answers in time.
    if (hangLanguage) co_await Clock::sleep(60'000);
    if (languageDelayMs) co_await Clock::sleep(languageDelayMs);
    // An address that is not in the table gives an empty optional, the same as a probe that could
    // not tell the language.
    co_return languages.value(QStringLiteral("%1:%2").arg(p.host.value_or(QString())).arg(p.port));
  }
  QCoro::Task<HwTestResult> testPrint(PrinterProfile p) override
  {
    labelTests << p;
    co_return labelTest;
  }
  bool kitchenOrTables() override { return kitchen; }
  bool scaleEnabled() override { return scale; }
  bool signedIn() override { return token; }
  bool showKitchenSend() override { return kitchenSend; }
  ScaleService& scaleService() override { return ownScale; }
  ScaleDiagnosis& scaleDiagnosis() override { return ownDiagnosis; }
  QCoro::Task<HwTestResult> testScale() override { co_return HwTestResult{}; }
  QCoro::Task<void> openScaleSettings() override { co_return; }
  QCoro::Task<QList<PrinterProfile>> drawerCandidates() override { co_return QList<PrinterProfile>(); }
  std::optional<QString> drawerPrinterId() override { return std::nullopt; }
  void saveDrawerPrinterId(std::optional<QString>) override {}
  ScannerSettings scannerSettings() override { return scanner; }
  void markScan() override {}
  QCoro::Task<QList<PairedDisplay>> listDisplays() override
  {
    ++listings;
    co_return QList<PairedDisplay>(displays);
  }
  QCoro::Task<DisplayPairCode> pairCode(QString type) override
  {
    // The type is noted before the refusal is thrown, so a refused request is recorded as well.
    pairTypes << type;
    if (pairRefusal) throw DisplayPairError(*pairRefusal);
    co_return DisplayPairCode{QStringLiteral("042917"), Clock::now().addSecs(pairTtl)};
  }
  QString displayPageAddress() override { return QStringLiteral("shop.example/display"); }
  QCoro::Task<HwTestResult> testDrawer(bool) override { co_return HwTestResult{}; }

  ScannerSettings scanner;
  QList<PairedDisplay> displays;
  int listings = 0;
  QStringList pairTypes;
  std::optional<QString> pairRefusal;
  int pairTtl = 600;
  // These three depend on each other in this order, and members are built in the order of
  // declaration: the scale service takes the preferences and the diagnosis takes the service.
  vtest::MemoryPrefs scalePrefs;
  ScaleService ownScale{scalePrefs, makeQtSerialPortBackend()};
  ScaleDiagnosis ownDiagnosis{ownScale};
};

class ConnectFlowTest : public PrintStationTest {
 protected:
  void SetUp() override
  {
    // The base comes first because make builds the station from the root that is created there.
    // The lambda itself runs later, when the wizard asks for a station, so a test can still script
    // the scan after SetUp.
    PrintStationTest::SetUp();
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    ports.station = [this] { return make(); };
  }
  void TearDown() override
  {
    // The wizard is closed and released before the base disposes of the station and takes down the
    // root, since it works on both through its ports.
    if (flow) flow->close();
    flow.reset();
    PrintStationTest::TearDown();
  }
  std::shared_ptr<ConnectDeviceFlow> open(std::optional<ConnectKind> start = std::nullopt,
                                          std::optional<PrinterProfile> replacing = std::nullopt)
  {
    flow = std::make_shared<ConnectDeviceFlow>(ports, start, replacing);
    flow->begin();
    return flow;
  }
  // Opens the wizard only when the test has not done so, so a test can open it in its own way
  // first. It returns once the first search has ended, with the candidates ready to read.
  void printerStep()
  {
    if (!flow) open();
    vtest::resultOf([&] { return flow->chooseKind(ConnectKind::printer); });
    ASSERT_TRUE(vtest::waitUntil([&] { return !flow->looking(); }));
  }
  // Each row becomes "name | subtitle", read through the model's role numbers, Qt::UserRole plus 2
  // and plus 3. Reordering the roles in the model would break this helper and the tests that use
  // it.
  QStringList rows() const
  {
    QStringList out;
    auto* model = static_cast<QAbstractItemModel*>(flow->candidates());
    for (int i = 0; i < model->rowCount(); ++i)
      out << model->data(model->index(i, 0), Qt::UserRole + 2).toString() + " | " +
                 model->data(model->index(i, 0), Qt::UserRole + 3).toString();
    return out;
  }
  QStringList roleOptions() const
  {
    QStringList out;
    auto* model = static_cast<QAbstractItemModel*>(flow->roles());
    for (int i = 0; i < model->rowCount(); ++i) out << model->data(model->index(i, 0), Qt::UserRole + 1).toString();
    return out;
  }
  QStringList kindNames() const
  {
    QStringList out;
    auto* model = static_cast<QAbstractItemModel*>(flow->kinds());
    for (int i = 0; i < model->rowCount(); ++i) out << model->data(model->index(i, 0), Qt::UserRole + 1).toString();
    return out;
  }

  // Declared before the wizard, which is given the ports by reference, so the ports are destroyed
  // after it.
  FlowPorts ports;
  std::shared_ptr<ConnectDeviceFlow> flow;
};

TEST_F(ConnectFlowTest, TheKindGridFollowsTheStoreAndTheSignIn)
{
  open();
  EXPECT_EQ(flow->step(), 1);
  EXPECT_EQ(kindNames(), (QStringList{"printer", "drawer", "scanner", "customerDisplay", "orderBoard", "payment"}));
  auto* model = static_cast<QAbstractItemModel*>(flow->kinds());
  EXPECT_EQ(model->data(model->index(0, 0), Qt::UserRole + 3).toString(), QStringLiteral("Receipt"));
  // The three flags change the grid separately: scale adds the scale tile, kitchenSend off takes
  // the order board away, and kitchen only widens the text under the printer tile.
  ports.kitchen = true;
  ports.scale = true;
  ports.kitchenSend = false;
  flow->openManual();  // any change redraws the grid
  EXPECT_EQ(kindNames(), (QStringList{"printer", "drawer", "scanner", "scale", "customerDisplay", "payment"}));
  EXPECT_EQ(model->data(model->index(0, 0), Qt::UserRole + 3).toString(), QStringLiteral("Receipt or kitchen"));
  // Without a sign-in the customer display goes too. The order board is already gone here because
  // kitchenSend is still off.
  ports.token = false;
  flow->openManual();
  EXPECT_EQ(kindNames(), (QStringList{"printer", "drawer", "scanner", "scale", "payment"}));
}

TEST_F(ConnectFlowTest, TitlesCountTheCandidatesAndABareAddressIsNoName)
{
  ports.station = [this] { return make(); };
  printerStep();
  EXPECT_EQ(flow->searchTitle(), QStringLiteral("No printer found"));
  EXPECT_TRUE(flow->howToExpanded());
  EXPECT_EQ(flow->searchSubtitle(),
            QStringLiteral("Check the printer is on and on the same Wi-Fi or cable, then search again."));
  scan->findings = {stationLan("127.0.0.1", 9100), stationLan("127.0.0.1", 9101, "Bar", false)};
  flow->rescan();
  ASSERT_TRUE(vtest::waitUntil([&] { return !flow->looking(); }));
  EXPECT_EQ(flow->searchTitle(), QStringLiteral("Found one printer")) << "a printer not taken for POS is not offered";
  EXPECT_EQ(rows(), QStringList{QStringLiteral("Printer | Receipt printer · On the network")});
  // The name equals the host, so the candidate has no name of its own and the row shows "Printer".
  // A model, once trimmed, gives a real name even when the finding is named by its address.
  EXPECT_EQ(ConnectDeviceFlow::candidateName(stationLan("10.0.0.7", 9100)), QString());
  ScanFinding modelled = stationLan("10.0.0.7", 9100);
  modelled.model = QStringLiteral(" TM-T20 ");
  EXPECT_EQ(ConnectDeviceFlow::candidateName(modelled), QStringLiteral("TM-T20"));
  scan->findings.append(stationLan("127.0.0.1", 4000, "XP-365B"));
  flow->rescan();
  ASSERT_TRUE(vtest::waitUntil([&] { return !flow->looking(); }));
  EXPECT_EQ(flow->searchTitle(), QStringLiteral("Found 2 printers"));
  EXPECT_EQ(rows().first(), QStringLiteral("Printer | Receipt printer · On the network"));
  EXPECT_TRUE(rows().last().startsWith(QStringLiteral("XP-365B | Label printer"))) << "the model name hints TSPL";
}

TEST_F(ConnectFlowTest, AProbedTsplPrinterOffersLabelsOnlyAndDropsAReceiptRole)
{
  ports.languages.insert(QStringLiteral("127.0.0.1:9100"), PrinterLanguage::tspl);
  scan->findings = {stationLan("127.0.0.1", 9100)};
  printerStep();
  // The fake clock starts after the first search, so that search runs in real time and only the
  // 500 ms of the probe are moved by hand.
  vel::FakeClock clock;
  ports.languageDelayMs = 500;
  const QString key = ScanFinding::lanKey("127.0.0.1", 9100);
  flow->selectCandidate(key);
  EXPECT_TRUE(rows().first().contains(QStringLiteral("Identifying…")));
  // The role is chosen while the probe is still running. That is the case under test: an answer
  // that arrives later must be able to undo a choice made before the language was known.
  flow->chooseRole(QStringLiteral("receipt"));
  EXPECT_EQ(flow->roleName(), QStringLiteral("receipt"));
  clock.advance(500);
  ASSERT_TRUE(vtest::waitUntil([&] { return rows().first().contains(QStringLiteral("Label printer")); }));
  EXPECT_EQ(flow->roleName(), QString()) << "the receipt role is cleared once the probe finds TSPL";
  EXPECT_EQ(roleOptions(), QStringList{QStringLiteral("label")});
  EXPECT_FALSE(flow->primaryEnabled()) << "no role: nothing to print";
  flow->chooseRole(QStringLiteral("label"));
  EXPECT_TRUE(flow->primaryEnabled());
  // The label test goes out through the ports and not through the station's sample print, so the
  // profile handed over can be checked for its language.
  vtest::resultOf([&] { return flow->saveAndTest(); });
  ASSERT_EQ(ports.labelTests.size(), 1);
  EXPECT_EQ(ports.labelTests[0].language, PrinterLanguage::tspl);
  EXPECT_TRUE(flow->resultOk());
  EXPECT_EQ(flow->resultText(), QStringLiteral("A test slip was sent."));
  // A second selection does not probe again.
  flow->selectCandidate(key);
  EXPECT_FALSE(rows().first().contains(QStringLiteral("Identifying")));
}

TEST_F(ConnectFlowTest, AnEscPosAnswerFromALabelModelWarnsAboutReceiptMode)
{
  // The name alone would make this a label printer, as an earlier test shows. The probe's answer
  // outranks it, so all four roles are offered, and the warning appears only when label is chosen
  // after all.
  ports.languages.insert(QStringLiteral("127.0.0.1:9100"), PrinterLanguage::escpos);
  scan->findings = {stationLan("127.0.0.1", 9100, "XP-365B")};
  printerStep();
  flow->selectCandidate(ScanFinding::lanKey("127.0.0.1", 9100));
  ASSERT_TRUE(vtest::waitUntil([&] { return rows().first().contains(QStringLiteral("Receipt printer")); }));
  EXPECT_EQ(roleOptions(), (QStringList{"receipt", "kitchen", "both", "label"}));
  flow->chooseRole(QStringLiteral("kitchen"));
  EXPECT_FALSE(flow->receiptModeWarning());
  flow->chooseRole(QStringLiteral("label"));
  EXPECT_TRUE(flow->receiptModeWarning());
}

TEST_F(ConnectFlowTest, ADeadReceiptPrinterIsReplacedAndARefusedPublishIsNoted)
{
  PrinterProfile old;
  old.id = QStringLiteral("old-front");
  old.host = QStringLiteral("127.0.0.3");
  old.port = 9100;
  old.roles = std::vector<PrinterRole>{PrinterRole::receipt};
  ports.profiles = {old};
  // The old printer is stored in two places: the wizard learns of it through the ports, and the
  // station reads it from the printer service, where its removal is checked later.
  root->printing().printerService()->saveProfiles({old});
  ports.receiptAnswers = false;
  vtest::FakePrinter printer;
  ASSERT_TRUE(printer.start());
  scan->findings = {stationLan("127.0.0.1", printer.port())};
  printerStep();
  // The saved receipt printer is probed once, with a limit of 1200 ms. Since it does not answer,
  // the wizard warns and offers the receipt role as its replacement.
  EXPECT_EQ(ports.probed, QStringList{QStringLiteral("127.0.0.3:9100/1200")});
  EXPECT_TRUE(flow->receiptDownWarning());
  flow->selectCandidate(scan->findings[0].key);
  auto* model = static_cast<QAbstractItemModel*>(flow->roles());
  ASSERT_TRUE(vtest::waitUntil([&] { return model->rowCount() == 4; }));
  EXPECT_EQ(model->data(model->index(0, 0), Qt::UserRole + 3).toString(), QStringLiteral("Replaces the printer that stopped"));
  flow->chooseRole(QStringLiteral("receipt"));
  // A refused publish does not undo the local save or the test slip. The result stays good and
  // only the text gains the note about the branch.
  vtest::setPrinterSettingsBehaviour(backend, QStringLiteral("denied"));
  vtest::resultOf([&] { return flow->saveAndTest(); });
  EXPECT_TRUE(flow->resultOk());
  EXPECT_EQ(flow->resultText(), QStringLiteral("A test slip was sent. Saved on this device only (no permission to save "
                                               "it for the branch)."));
  QStringList ids;
  for (const PrinterProfile& p : station->profiles()) ids << p.id;
  EXPECT_FALSE(ids.contains(QStringLiteral("old-front"))) << "the stopped printer is replaced";
  EXPECT_TRUE(flow->askSlip());
  // The slip was sent without an error, but the answer that it did not come out counts for more:
  // the result turns bad and printing again is offered.
  flow->answerSlip(false);
  EXPECT_FALSE(flow->resultOk());
  EXPECT_EQ(flow->primaryLabel(), QStringLiteral("Print again"));
  printer.goDown();
  vtest::resultOf([&] { return flow->saveAndTest(); });
  EXPECT_EQ(flow->resultText().left(14), QStringLiteral("Couldn't print"));
  // Back keeps the printer and its role; Back again leaves the kind.
  flow->back();
  EXPECT_EQ(flow->step(), 2);
  EXPECT_TRUE(flow->hasSelection());
  EXPECT_EQ(flow->roleName(), QStringLiteral("receipt"));
  EXPECT_FALSE(flow->hasResult());
  flow->back();
  EXPECT_EQ(flow->step(), 1);
  EXPECT_EQ(flow->kindName(), QString());
  // Starts as false, so the true checked below can only have come from the signal.
  bool closedWith = false;
  QObject::connect(flow.get(), &ConnectDeviceFlow::closed, [&closedWith](bool changed) { closedWith = changed; });
  flow->close();
  EXPECT_TRUE(closedWith) << "a save counts even when the slip was never confirmed";
  EXPECT_TRUE(station->disposed());
}

TEST_F(ConnectFlowTest, OpenedToReplaceAPrinterStartsAtTheSearchWithoutProbing)
{
  PrinterProfile broken;
  broken.id = QStringLiteral("broken");
  broken.host = QStringLiteral("127.0.0.9");
  // The printer to replace is passed in as broken, so the wizard takes it as down without asking
  // it and goes straight to the search.
  open(ConnectKind::printer, broken);
  ASSERT_TRUE(vtest::waitUntil([&] { return flow->station() && !flow->looking(); }));
  EXPECT_EQ(flow->step(), 2);
  EXPECT_TRUE(ports.probed.isEmpty());
  EXPECT_TRUE(flow->receiptDown());
  EXPECT_EQ(flow->receiptPrinter()->id, QStringLiteral("broken"));
  flow->back();
  EXPECT_EQ(flow->step(), 1);
  // Starts as true, so only a signal carrying false can satisfy the check. Nothing was saved in
  // this run.
  bool closedWith = true;
  QObject::connect(flow.get(), &ConnectDeviceFlow::closed, [&closedWith](bool changed) { closedWith = changed; });
  flow->close();
  EXPECT_FALSE(closedWith);
}

TEST_F(ConnectFlowTest, TypedAddressesTellWhatWentWrong)
{
  printerStep();
  // The typed text passes through three outcomes here: refused as invalid because 70000 is no
  // port, accepted but unanswered, and found. The last one clears the earlier message and leaves
  // one row.
  vtest::resultOf([&] { return flow->submitManual(QStringLiteral("192.168.1.50:70000")); });
  EXPECT_EQ(flow->resultText(), QStringLiteral("Invalid address — e.g. 192.168.1.50"));
  vtest::resultOf([&] { return flow->submitManual(QStringLiteral("127.0.0.1:9100")); });
  EXPECT_EQ(flow->resultText(), QStringLiteral("No printer answers at that address"));
  scan->findings = {stationLan("127.0.0.1", 9100)};
  vtest::resultOf([&] { return flow->submitManual(QStringLiteral("127.0.0.1:9100")); });
  EXPECT_FALSE(flow->hasResult());
  EXPECT_EQ(rows().size(), 1);
}

TEST_F(ConnectFlowTest, ASilentLanguageProbeEndsAfterTwelveSeconds)
{
  // Created before the first step, so the wizard's limit and the hanging probe both run on this
  // clock. One millisecond before the limit the row still says it is identifying, and at the limit
  // it gives up.
  vel::FakeClock clock;
  ports.hangLanguage = true;
  scan->findings = {stationLan("127.0.0.1", 9100, "XP-365B")};
  printerStep();
  flow->selectCandidate(scan->findings[0].key);
  EXPECT_TRUE(rows().first().contains(QStringLiteral("Identifying…")));
  clock.advance(ConnectDeviceFlow::kLanguageProbeMs - 1);
  EXPECT_TRUE(rows().first().contains(QStringLiteral("Identifying…")));
  clock.advance(1);
  ASSERT_TRUE(vtest::waitUntil([&] { return !rows().first().contains(QStringLiteral("Identifying")); }));
  EXPECT_TRUE(rows().first().contains(QStringLiteral("Label printer"))) << "without an answer the model name decides";
  // Moves the clock past the 60 seconds of the hanging probe, so its sleep can end while the ports
  // still exist.
  clock.advance(60'000);
}

// The dialog as drawn over windows of three sizes: full screen below 640
// wide, else 900 wide and 88 % of the height kept within 420..720; the four
// role tiles stand one per row with less than 560 of room, two per row
// with more.
TEST_F(ConnectFlowTest, TheDialogFitsTheWindowAndLaysTheRolesOutByItsRoom)
{
  scan->findings = {stationLan("127.0.0.1", 9100, "TM-T20")};
  printerStep();
  flow->selectCandidate(scan->findings[0].key);
  // Four roles alone are not enough to wait for, so the label guess has to be ruled out as well
  // before the dialog is drawn.
  ASSERT_TRUE(vtest::waitUntil([&] { return roleOptions().size() == 4 && !flow->isLabelPrinter(scan->findings[0]); }));
  struct Case {
    QSize window;
    QSizeF dialog;
    int columns;
  };
  // 88 % of 900 is 792, held down to 720. Of 450 it is 396, raised to 420. Of 600 it is 528, which
  // is within the limits and stays. The first window is narrower than 640 and is filled entirely.
  const Case cases[] = {
      {{600, 800}, {600, 800}, 1},
      {{1280, 900}, {900, 720}, 2},
      {{1000, 450}, {900, 420}, 2},
      {{1000, 600}, {900, 528}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height());
    vtest::QmlViewOptions options{.size = c.window};
    // The engine and the property theFlow must be ready before the QML is created, because the
    // dialog binds to the property as it loads.
    options.beforeCreate = [&](QQuickView& v) {
      root->serve(*v.engine());
      v.rootContext()->setContextProperty("theFlow", flow.get());
    };
    QString why;
    auto view = vtest::showQml("import QtQuick\nimport Velmora\nItem { ConnectDeviceDialog { flow: theFlow } }", options, &why);
    ASSERT_TRUE(view) << why.toStdString();
    QObject* dialog = view->rootObject()->findChild<QObject*>(QStringLiteral("connect-device-dialog"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(QSizeF(dialog->property("width").toReal(), dialog->property("height").toReal()), c.dialog);
    QQuickItem* receipt = nullptr;
    QQuickItem* kitchen = nullptr;
    QQuickItem* both = nullptr;
    // The tiles are created and laid out over several turns of the event loop, so the test waits
    // until all three exist and the first has a width. Positions read earlier could all be zero
    // and look like one row.
    ASSERT_TRUE(vtest::waitUntil([&] {
      receipt = vtest::findItem(view->contentItem(), QStringLiteral("connect-role-receipt"));
      kitchen = vtest::findItem(view->contentItem(), QStringLiteral("connect-role-kitchen"));
      both = vtest::findItem(view->contentItem(), QStringLiteral("connect-role-both"));
      return receipt && kitchen && both && receipt->width() > 0;
    }));
    const bool sideBySide = qFuzzyCompare(receipt->y(), kitchen->y());
    EXPECT_EQ(sideBySide, c.columns == 2);
    EXPECT_FALSE(qFuzzyCompare(receipt->y(), both->y())) << "never more than two in a row";
    // The dialog leaves 48 of its width to margins. At 600 that is 552, below 560, so one tile
    // fills the row. At 900 it is 852, so two tiles with a gap of 10 get 421 each.
    const qreal room = c.dialog.width() - 48;
    EXPECT_NEAR(receipt->width(), c.columns == 1 ? room : (room - 10) / 2, 0.5);
  }
}

// The small elements show their state whatever else they are given: a
// failed result its error mark in the danger colour, a chef-hat tile the
// hat and not its icon.
TEST(DevElementsTest, AFailedResultAndAChefHatTileShowTheirOwnMarks)
{
  vtest::QmlViewOptions options{.size = {400, 300}};
  QString why;
  auto view = vtest::showQml("import QtQuick\nimport Velmora\nColumn {"
                             " DevResultLine { objectName: \"line\"; width: 300; ok: false; text: \"Done\" }"
                             " DevIconTile { objectName: \"tile\"; chefHat: true; icon: \"print\" } }",
                             options, &why);
  ASSERT_TRUE(view) << why.toStdString();
  QQuickItem* line = vtest::findItem(view->contentItem(), QStringLiteral("line"));
  ASSERT_TRUE(line);
  // The good and the bad mark have their own object names, and only the bad one may exist. The
  // text says "Done" on purpose: the state comes from ok and not from the words.
  EXPECT_FALSE(vtest::findItem(line, QStringLiteral("dev-result-ok")));
  QQuickItem* mark = vtest::findItem(line, QStringLiteral("dev-result-bad"));
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->property("name").toString(), QStringLiteral("error"));
  EXPECT_EQ(mark->property("color").value<QColor>(), line->property("tint").value<QColor>());
  // The check above would also pass if the mark and the line shared a wrong colour, so the tint is
  // held apart from this fixed one as well.
  EXPECT_NE(line->property("tint").value<QColor>(), QColor(QStringLiteral("#0E7A4F")));
  QQuickItem* tile = vtest::findItem(view->contentItem(), QStringLiteral("tile"));
  ASSERT_TRUE(tile);
  int hats = 0, icons = 0;
  // Hidden children are skipped, because the tile may hold both marks and show just one. The hat
  // is known by its class name including the namespace, and anything else visible counts as an
  // icon only if it has a name property, so plain backgrounds are not counted.
  for (QQuickItem* child : tile->childItems()) {
    if (!child->isVisible()) continue;
    if (child->inherits("vel::VelmoraChefHat")) ++hats;
    else if (child->property("name").isValid()) ++icons;
  }
  EXPECT_EQ(hats, 1);
  EXPECT_EQ(icons, 0);
}

}  // namespace
}  // namespace vel
