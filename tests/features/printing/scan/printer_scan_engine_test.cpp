/*
 * Drives ProbingPrinterScanEngine with a faked operating system and a scripted network, then
 * checks what it reports and which endpoints it touched. A test fills the rig's subnets, ARP
 * entries, scope and probe tables; run() builds an engine from them and blocks until the report is
 * there. The engine calls back into ScriptedProbe, which looks up the answer and logs the call.
 * Two tests go further: one steps a fake clock by hand to see the queue order, another answers
 * mDNS from a real UDP socket.
 */
#include <gtest/gtest.h>

#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>

#include "core/time/clock.h"
#include "features/printing/scan/printer_scan_engine.h"
#include "test_platform.h"
#include "test_support.h"

namespace vel {
namespace {

// Connect states and identities from a table of "host:port"; nothing is
// dialled. Unscripted: a time-out and no printer.
class ScriptedProbe final : public EscPosProbe {
 public:
  // Keys are the exact "host:port" text that both calls build, so a bare host matches nothing.
  QHash<QString, TcpState> states;
  QHash<QString, EscPosIdentity> identities;
  // The logs take an entry per call, repeats included, in the order the calls begin.
  QStringList connects;
  QStringList identifies;
  QList<qint64> connectTimeouts;
  qint64 connectDelayMs = 0;

  QCoro::Task<EscPosIdentity> identify(QString host, int port, qint64, std::optional<QString>) override
  {
    const QString k = host + QLatin1Char(':') + QString::number(port);
    identifies << k;
    // A missing key yields a default-constructed identity. An entry in states with none here
    // therefore scripts a port that opens but does not speak ESC/POS.
    co_return EscPosIdentity(identities.value(k));
  }
  QCoro::Task<TcpState> connectState(QString host, int port, std::optional<QString>, qint64 timeoutMs) override
  {
    const QString k = host + QLatin1Char(':') + QString::number(port);
    connects << k;
    connectTimeouts << timeoutMs;
    // The log entry is already written when this wait starts, so connects shows when a probe got
    // its turn, not when it finished.
    if (connectDelayMs > 0) co_await Clock::sleep(connectDelayMs);
    co_return states.value(k, TcpState::timeout);
  }
  // Fills both tables: with an identity alone the connection would still time out.
  void printer(const QString& endpoint, std::optional<QString> model = std::nullopt,
               ScanHealth health = ScanHealth::ready)
  {
    states.insert(endpoint, TcpState::open);
    identities.insert(endpoint, EscPosIdentity{true, health, model, std::nullopt});
  }
};

struct ScanRig {
  std::shared_ptr<vtest::LoopbackOsProbe> os = std::make_shared<vtest::LoopbackOsProbe>();
  std::shared_ptr<ScriptedProbe> probe = std::make_shared<ScriptedProbe>();
  ScanScope scope = rigScope();
  QStringList steps;

  static ScanScope rigScope()
  {
    ScanScope s = vtest::loopbackScanScope();
    s.retryMs = 1;
    return s;
  }
  ScanReport run(PrinterScanRequest request)
  {
    // Replaces any onStep the caller set. The list is not cleared, so a second run on one rig
    // would append to it.
    request.onStep = [this](ScanStep s, qint64) { steps << scanStepName(s); };
    // Built per run, so a test's edits to scope count if made before run(). The fakes are shared
    // pointers, and their logs stay readable once this engine is gone.
    ProbingPrinterScanEngine engine({os, probe, scope});
    return vtest::resultOf([&] { return engine.scan(request); });
  }
  // Leaves lan at its default, which the sweep tests rely on being on.
  static PrinterScanRequest lanOnly()
  {
    PrinterScanRequest r;
    r.local = false;
    r.mdns = false;
    return r;
  }
  int connectsTo(const QString& endpoint) const { return int(probe->connects.count(endpoint)); }
};

QStringList scanKeys(const ScanReport& report)
{
  QStringList keys;
  for (const ScanFinding& f : report.findings) keys << f.key;
  return keys;
}

TEST(ScanEngine, TheSweepSkipsArpHostsFollowsLiveHostsAndKeepsFactoryDefaultsAtHome)
{
  ScanRig rig;
  rig.os->subnetList = {{QStringLiteral("127.0.0.10"), 29}};  // 127.0.0.9 to .14
  rig.os->arp = {{QStringLiteral("127.0.0.12"), QStringLiteral("00:11:22:33:44:55")}};
  rig.scope.factoryDefaults = {QStringLiteral("127.0.0.13"), QStringLiteral("127.0.9.87")};
  rig.probe->states.insert("127.0.0.9:9100", TcpState::refused);
  rig.probe->printer("127.0.0.11:9100", QStringLiteral("TM-T20"));
  rig.probe->states.insert("127.0.0.12:9100", TcpState::open);  // answers, but no ESC/POS
  rig.probe->states.insert("127.0.0.14:9100", TcpState::refused);
  rig.probe->states.insert("127.0.0.14:9101", TcpState::open);
  const ScanReport report = rig.run(ScanRig::lanOnly());

  EXPECT_EQ(scanKeys(report), (QStringList{"net:127.0.0.11:9100", "net:127.0.0.12:9100"}))
      << "an open 9100 is listed unverified; another port only as ESC/POS";
  const ScanFinding& printer = report.findings[0];
  EXPECT_TRUE(printer.verified && printer.pos);
  EXPECT_EQ(printer.name, QStringLiteral("TM-T20"));
  EXPECT_EQ(printer.paper, 80);
  EXPECT_EQ(printer.steps, QStringList{"sweep"});
  const ScanFinding& other = report.findings[1];
  EXPECT_FALSE(other.verified || other.pos);
  EXPECT_EQ(other.health, ScanHealth::unknown);
  EXPECT_EQ(other.mac, QStringLiteral("00:11:22:33:44:55"));
  EXPECT_EQ(other.steps, QStringList{"arp"});
  EXPECT_EQ(rig.probe->identifies.count("127.0.0.12:9100"), 2) << "asked again after a pause";

  // Both hosts also lie in the swept range, so a count of exactly one shows that the sweep leaves
  // them out. .13 is unscripted and times out on each port, yet still gets all four, unlike the
  // merely swept .10.
  for (const QString& arpHost : {QStringLiteral("127.0.0.12"), QStringLiteral("127.0.0.13")})
    for (int port : {9100, 9101, 9102, 4000})
      EXPECT_EQ(rig.connectsTo(QStringLiteral("%1:%2").arg(arpHost).arg(port)), 1) << arpHost.toStdString() << port;
  EXPECT_FALSE(rig.probe->connects.join(' ').contains("127.0.9.87")) << "a factory default off the till's subnets";
  EXPECT_EQ(rig.connectsTo("127.0.0.9:9102"), 1) << "a refusing host is alive";
  EXPECT_EQ(rig.connectsTo("127.0.0.11:9101"), 1);
  EXPECT_EQ(rig.connectsTo("127.0.0.10:9101"), 0) << "a silent host gets no more probes";
  // Port 9101 of .14 opens without an identity: it is asked once and not listed, whereas the open
  // 9100 of .12 is asked twice and listed.
  EXPECT_EQ(rig.probe->identifies.count("127.0.0.14:9101"), 1);
  EXPECT_EQ(rig.steps, (QStringList{"arp", "sweep"}));
  EXPECT_TRUE(std::all_of(rig.probe->connectTimeouts.begin(), rig.probe->connectTimeouts.end(),
                          [](qint64 ms) { return ms == 300; }));
}

TEST(ScanEngine, WithoutASubnetNoAddressIsProbedByTheScanItself)
{
  ScanRig rig;
  rig.scope.factoryDefaults = {QStringLiteral("127.0.0.13")};
  PrinterScanRequest request = ScanRig::lanOnly();
  // Requested on purpose, so that the step's absence below comes from the missing subnet and not
  // from the request.
  request.mdns = true;
  const ScanReport report = rig.run(request);
  EXPECT_TRUE(report.findings.isEmpty());
  EXPECT_TRUE(rig.probe->connects.isEmpty());
  EXPECT_EQ(rig.steps, (QStringList{"arp", "sweep"})) << "no mDNS step without a subnet";
}

TEST(ScanEngine, TypedAddressesProbeTheirPortsAndStopAtTheFirstEscPosOne)
{
  ScanRig rig;
  // 9100 opens without an identity and 9101 answers as ESC/POS. 4000 and 515 are open as well, to
  // show that identification ends at 9101.
  rig.probe->states.insert("127.0.0.21:9100", TcpState::open);
  rig.probe->printer("127.0.0.21:9101", QStringLiteral("TM-T88V"));
  rig.probe->states.insert("127.0.0.21:4000", TcpState::open);
  rig.probe->states.insert("127.0.0.21:515", TcpState::open);
  PrinterScanRequest request;
  request.lan = false;
  request.local = false;
  request.mdns = false;
  // Four shapes of input: an address with a port, one without, an invalid one (300 is over 255)
  // that yields no finding, and a Windows share that is listed without a connection.
  request.manual = {QStringLiteral("127.0.0.20:9100"), QStringLiteral("127.0.0.21"), QStringLiteral("192.168.1.300"),
                    QStringLiteral(R"(\\FRONT\Kitchen)")};
  const ScanReport report = rig.run(request);
  // Unverified ties go by name: "1" before "\\".
  EXPECT_EQ(scanKeys(report), (QStringList{"net:127.0.0.21:9101", "net:127.0.0.21:9100", R"(os:\\FRONT\Kitchen)"}));
  // pos holds even for the unverified 9100, whereas the sweep reports such a port with pos false.
  for (const ScanFinding& f : report.findings) EXPECT_TRUE(f.pos) << f.key.toStdString();
  EXPECT_EQ(report.findings[2].connection, ScanConnection::shared);
  EXPECT_EQ(rig.connectsTo("127.0.0.20:9100"), 1);
  EXPECT_EQ(rig.probe->connects.filter("127.0.0.20").size(), 1) << "a typed port alone";
  // Stopping at the first ESC/POS port applies to identification only: five ports are still
  // connected to.
  EXPECT_EQ(rig.probe->connects.filter("127.0.0.21").size(), 5);
  EXPECT_FALSE(rig.probe->connects.join(' ').contains("FRONT"));
  EXPECT_TRUE(std::all_of(rig.probe->connectTimeouts.begin(), rig.probe->connectTimeouts.end(),
                          [](qint64 ms) { return ms == 1'500; }));
  EXPECT_FALSE(rig.probe->identifies.contains("127.0.0.21:4000"));
  EXPECT_FALSE(rig.probe->identifies.contains("127.0.0.21:515"));
  EXPECT_EQ(rig.steps, QStringList{"manual"});
}

TEST(ScanEngine, ASavedPrinterIsFoundAtItsNewAddressByItsMac)
{
  ScanRig rig;
  rig.os->arp = {{QStringLiteral("127.0.0.31"), QStringLiteral("00:aa:bb:cc:dd:ee")}};
  rig.probe->printer("127.0.0.31:9100", QStringLiteral("TM-T20"));
  rig.probe->states.insert("127.0.0.33:9101", TcpState::open);
  rig.probe->printer("127.0.0.34:9100");
  PrinterScanRequest request = ScanRig::lanOnly();
  // "moved" is silent at .30, but its MAC is in the ARP cache at .31; "gone" has neither an answer
  // nor a MAC; "here" still answers where it was saved. The saved MAC has dashes and capitals, the
  // cached one colons and small letters, so the match must ignore both differences.
  request.savedPrinters = {{"moved", "127.0.0.30", 9100, QStringLiteral("00-AA-BB-CC-DD-EE")},
                           {"gone", "127.0.0.32", 9100, std::nullopt},
                           {"no-escpos", "127.0.0.33", 9101, std::nullopt},
                           {"here", "127.0.0.34", 9100, std::nullopt}};
  const ScanReport report = rig.run(request);
  QHash<QString, ScanFinding> byKey;
  for (const ScanFinding& f : report.findings) byKey.insert(f.key, f);
  // operator[] on this non-const hash would insert an empty finding for a missing key, so presence
  // is asserted before the lookup.
  ASSERT_TRUE(byKey.contains("net:127.0.0.31:9100"));
  const ScanFinding& moved = byKey["net:127.0.0.31:9100"];
  EXPECT_EQ(moved.movedFrom, QStringLiteral("127.0.0.30"));
  EXPECT_EQ(moved.savedProfileId, QStringLiteral("moved"));
  // Two routes lead to this endpoint, and they merge into one finding that carries both steps.
  EXPECT_TRUE(moved.steps.contains("saved") && moved.steps.contains("arp"));
  EXPECT_EQ(rig.probe->identifies.count("127.0.0.31:9100"), 1) << "one identification per endpoint and scan";
  ASSERT_TRUE(byKey.contains("net:127.0.0.34:9100"));
  EXPECT_EQ(byKey["net:127.0.0.34:9100"].savedProfileId, QStringLiteral("here"));
  EXPECT_FALSE(byKey.contains("net:127.0.0.32:9100"));
  EXPECT_FALSE(byKey.contains("net:127.0.0.33:9101")) << "answering but not ESC/POS";
}

TEST(ScanEngine, TheTillsOwnServiceShowsOnceAndTheCacheIsReadAgainForMissingMacs)
{
  ScanRig rig;
  rig.os->subnetList = {{QStringLiteral("127.0.0.1"), 30}, {QStringLiteral("127.0.4.1"), 30}};
  rig.probe->printer("127.0.0.1:9100", QStringLiteral("Till"));
  rig.probe->printer("127.0.4.1:9100", QStringLiteral("Till"));
  rig.probe->printer("127.0.0.2:9100", QStringLiteral("Bar"), ScanHealth::paperLow);
  // Seen only by the second read of the cache, at the end.
  rig.os->arp = {};
  const ScanReport first = rig.run(ScanRig::lanOnly());
  EXPECT_EQ(scanKeys(first), (QStringList{"net:127.0.0.1:9100", "net:127.0.0.2:9100"}));
  EXPECT_EQ(rig.os->arpReads, 2);
}

TEST(ScanEngine, FindingsSortPosVerifiedReadyFirstAndNamesByCodeUnits)
{
  const auto finding = [](const char* name, bool pos, bool verified, ScanHealth health) {
    ScanFinding f;
    f.name = QString::fromLatin1(name);
    f.pos = pos;
    f.verified = verified;
    f.health = health;
    return f;
  };
  QList<ScanFinding> list{finding("office", false, false, ScanHealth::ready),
                          finding("bar", true, true, ScanHealth::ready),
                          finding("Kitchen", true, true, ScanHealth::ready),
                          finding("usb", true, false, ScanHealth::ready),
                          finding("low", true, true, ScanHealth::paperLow)};
  ProbingPrinterScanEngine::sortFindings(list);
  QStringList names;
  for (const ScanFinding& f : list) names << f.name;
  // office is last as the one non-POS entry, usb comes before it as the unverified one, and low
  // trails the ready pair. "Kitchen" precedes "bar" because K is 0x4B and b is 0x62; a
  // case-insensitive compare would swap them.
  EXPECT_EQ(names, (QStringList{"Kitchen", "bar", "low", "usb", "office"}));
}

TEST(ScanEngine, WaitingProbesWithoutARankGoBeforeTheQueuedSweepWhichGoesInRankOrder)
{
  FakeClock clock;
  ScanRig rig;
  // With one slot and a delay on each connection, the connect log is exactly the order in which
  // the queue hands out its slot.
  rig.scope.poolSize = 1;
  rig.probe->connectDelayMs = 10;
  rig.os->subnetList = {{QStringLiteral("127.0.0.1"), 29}};  // .1 to .6
  rig.probe->states.insert("127.0.0.1:9100", TcpState::refused);
  ProbingPrinterScanEngine engine({rig.os, rig.probe, rig.scope});
  // rig.run() would block with nothing to move the clock, so the scan is started by hand and each
  // poll advances 10 ms, the length of one connection.
  auto scan = vtest::start([&engine] { return engine.scan(ScanRig::lanOnly()); });
  ASSERT_TRUE(vtest::waitUntil([&] {
    clock.advance(10);
    return scan->done;
  }));
  // Six hosts on 9100 plus three other ports of .1 make nine. The mid(5) comparison takes
  // everything that is left, so a tenth connection would fail there.
  ASSERT_GE(rig.probe->connects.size(), 9);
  // The slot .1 frees goes to the next in rank; .1's other ports, queued
  // once its refusal is known, overtake the rest of the sweep.
  EXPECT_EQ(rig.probe->connects.mid(0, 5), (QStringList{"127.0.0.1:9100", "127.0.0.2:9100", "127.0.0.1:9101",
                                                         "127.0.0.1:9102", "127.0.0.1:4000"}));
  EXPECT_EQ(rig.probe->connects.mid(5), (QStringList{"127.0.0.3:9100", "127.0.0.4:9100", "127.0.0.5:9100",
                                                      "127.0.0.6:9100"}));
}

TEST(ScanEngine, APrinterInTheArpCacheAndAnnouncedByMdnsIsOneFindingWithItsAnnouncedName)
{
  QUdpSocket responder;
  // Port 0 lets the system pick a free port, which the scope gets through localPort() below.
  ASSERT_TRUE(responder.bind(QHostAddress::LocalHost, 0));
  // PTR, SRV and A of "Counter" at 127.0.0.5, and of "Elsewhere" outside
  // the till's subnet.
  const auto name = [](const char* dotted) {
    QByteArray out;
    // A length byte goes before each label and a zero byte ends the name: "counter.local" becomes
    // 7, counter, 5, local, 0.
    for (const QByteArray& label : QByteArray(dotted).split('.')) out += char(label.size()) + label;
    return out + '\0';
  };
  const auto record = [](const QByteArray& owner, char type, const QByteArray& rdata) {
    // The explicit sizes keep the zero bytes inside the literals; without them the text would end
    // at the first one. The size of rdata is written as one byte, so it must stay below 256.
    return owner + QByteArray("\x00", 1) + type + QByteArray("\x00\x01\x00\x00\x00\x78\x00", 7) + char(rdata.size()) +
           rdata;
  };
  QByteArray answer("\x00\x00\x84\x00\x00\x00\x00\x06\x00\x00\x00\x00", 12);
  for (const auto& [instance, host, ip] :
       {std::tuple{"Counter._pdl-datastream._tcp.local", "counter.local", "\x7f\x00\x00\x05"},
        std::tuple{"Elsewhere._pdl-datastream._tcp.local", "elsewhere.local", "\x0a\x01\x02\x03"}}) {
    answer += record(name("_pdl-datastream._tcp.local"), 12, name(instance));
    answer += record(name(instance), 33, QByteArray("\x00\x00\x00\x00\x23\x8c", 6) + name(host));
    answer += record(name(host), 1, QByteArray(ip, 4));
  }
  // Any datagram gets the same reply, whatever it asks, sent back to the port it came from.
  QObject::connect(&responder, &QUdpSocket::readyRead, &responder, [&] {
    while (responder.hasPendingDatagrams()) {
      const QNetworkDatagram d = responder.receiveDatagram();
      responder.writeDatagram(answer, d.senderAddress(), quint16(d.senderPort()));
    }
  });
  ScanRig rig;
  rig.scope.mdns.port = responder.localPort();
  rig.scope.mdns.windowMs = 300;
  rig.os->subnetList = {{QStringLiteral("127.0.0.6"), 30}};  // .5 and .6
  rig.os->arp = {{QStringLiteral("127.0.0.5"), QStringLiteral("00:11:22:33:44:66")}};
  // No model is scripted, so the name "Counter" has to come from the announcement.
  rig.probe->printer("127.0.0.5:9100");
  PrinterScanRequest request = ScanRig::lanOnly();
  request.mdns = true;
  const ScanReport report = rig.run(request);
  ASSERT_EQ(scanKeys(report), QStringList{"net:127.0.0.5:9100"});
  EXPECT_EQ(report.findings[0].name, QStringLiteral("Counter"));
  EXPECT_EQ(report.findings[0].steps, (QStringList{"arp", "mdns"}));
  EXPECT_EQ(rig.probe->identifies.count("127.0.0.5:9100"), 1);
  EXPECT_FALSE(rig.probe->connects.join(' ').contains("10.1.2.3")) << "an answer pointing off the till's subnets";
}

// The running till scans the private ranges; told to stay on the machine
// (the demo), it reaches no address outside 127.0.0.0/8, mDNS included.
TEST(ScanEngine, TheConfiguredScopeIsThePrivateRangesOrLoopbackOnly)
{
  qunsetenv("VELMORA_PRINTER_SCAN_SCOPE");
  const ScanScope till = ScanScope::configured();
  EXPECT_EQ(till.ranges.size(), 3);
  EXPECT_FALSE(till.factoryDefaults.isEmpty());
  EXPECT_EQ(till.mdns.group, QStringLiteral("224.0.0.251"));

  // The blanks and the capital show that the value is trimmed and compared without regard to case.
  qputenv("VELMORA_PRINTER_SCAN_SCOPE", " Loopback ");
  const ScanScope demo = ScanScope::configured();
  // Cleared before the assertions: a failing ASSERT_EQ leaves the test at once and would pass the
  // setting on to later tests in the process.
  qunsetenv("VELMORA_PRINTER_SCAN_SCOPE");
  ASSERT_EQ(demo.ranges.size(), 1);
  EXPECT_EQ(demo.ranges[0].address, QStringLiteral("127.0.0.0"));
  EXPECT_EQ(demo.ranges[0].prefix, 8);
  EXPECT_TRUE(demo.factoryDefaults.isEmpty());
  EXPECT_EQ(demo.mdns.group, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(demo.mdns.listenAddress, QStringLiteral("127.0.0.1"));
}

}  // namespace
}  // namespace vel
