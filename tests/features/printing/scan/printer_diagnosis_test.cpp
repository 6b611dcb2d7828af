// The printer finder's reads and the diagnosis over them, against the fake
// printer on loopback: every other state a network could answer is scripted
// on loopback addresses, and the till's own addresses are given.
#include <QCoroTask>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>
#include <gtest/gtest.h>

#include "../services/printer_service_fixture.h"
#include "dns_sd_answer.h"
#include "fake_printer.h"
#include "features/printing/scan/printer_diagnosis_service.h"
#include "features/printing/scan/printer_discovery_service.h"
#include "test_platform.h"
#include "test_support.h"

namespace vel {
namespace {

// Runs the printer finder and the diagnosis over it against a fake printer on loopback. A test
// scripts how addresses and ports answer through the connector, the spooler's queues and the
// till's interfaces, then calls diagnose() or discovery() and checks the findings, the dials made
// and, where a profile is corrected, what was saved. The connector and interfaces may change
// between runs of one test, but scope has to be set before the first use of discovery(), which
// hands it over. Scripts, dials and handed steps pile up within a test, so the order of its parts
// matters.
class PrinterDiagnosisTest : public vtest::PrinterServiceFixture {
 protected:
  void SetUp() override
  {
    PrinterServiceFixture::SetUp();
    ASSERT_TRUE(printer.start());
    scope.mdns.windowMs = 100;
  }
  // Built on first use and then kept, so a test can still change scope after SetUp. The interfaces
  // go in as a callback, so later changes to that list reach the service already built. The
  // fixture owns service, hence the shared_ptr with an empty deleter: a normal one would delete a
  // member object.
  PrinterDiscoveryService& discovery()
  {
    if (!discovery_)
      discovery_ = std::make_unique<PrinterDiscoveryService>(PrinterDiscoveryParts{
          connector, spooler, std::shared_ptr<BluetoothPosPrinterService>(&service, [](BluetoothPosPrinterService*) {}),
          [this] { return interfaces; }, scope});
    return *discovery_;
  }
  // Each call makes a new diagnosis service over the one shared finder. The keys given to the step
  // callback are appended to handed and not cleared, so its size matches a report only after the
  // first run of a test.
  DiagReport diagnose(const PrinterProfile& profile)
  {
    PrinterDiagnosisService diag(PrinterDiagnosisParts{
        discovery(), std::shared_ptr<BluetoothPosPrinterService>(&service, [](BluetoothPosPrinterService*) {}), spooler});
    return vtest::resultOf([&] { return diag.run(profile, [this](const DiagStep& s) { handed << s.key; }); });
  }
  // The id and name are the same for each host, and the transport keeps its default; the queue
  // test switches it to system. The refind test relies on the name being "Front".
  static PrinterProfile lanAt(const char* host, int port)
  {
    PrinterProfile p;
    p.id = QStringLiteral("front");
    p.name = QStringLiteral("Front");
    p.host = QString::fromLatin1(host);
    p.port = port;
    return p;
  }
  // Gives each step as key/outcome in the order found, such as "port/" followed by the number of
  // pass, so one comparison checks the findings, their order and their severity.
  static QStringList keys(const DiagReport& r)
  {
    QStringList out;
    for (const DiagStep& s : r.steps) out << s.key + u'/' + QString::number(int(s.outcome));
    return out;
  }
  // Returns the first step with that key, or null when there is none. The pointer leads into
  // r.steps, so the report must outlive it; don't pass a temporary report.
  static const DiagStep* step(const DiagReport& r, const char* key)
  {
    for (const DiagStep& s : r.steps)
      if (s.key == QLatin1String(key)) return &s;
    return nullptr;
  }

  vtest::FakePrinter printer;
  std::shared_ptr<vtest::ScriptedTcpConnector> connector = std::make_shared<vtest::ScriptedTcpConnector>();
  QList<NetInterfaceFacts> interfaces{{QStringLiteral("eth0"), {QStringLiteral("127.0.0.1")}, {24}}};
  ScanScope scope = ScanScope::loopback();
  QStringList handed;

 private:
  // Declared last so that it is destroyed first, before the connector, interfaces and scope it was
  // built over.
  std::unique_ptr<PrinterDiscoveryService> discovery_;
};

// Plain ints, so that QString::arg can put them into the expected strings that keys() is compared
// with.
constexpr int kPass = int(DiagOutcome::pass);
constexpr int kWarn = int(DiagOutcome::warn);
constexpr int kFail = int(DiagOutcome::fail);

TEST_F(PrinterDiagnosisTest, AnotherRawPortThatAnswersIsSavedAsThePrinters)
{
  connector->script(QStringLiteral("127.0.0.1"), 9100, TcpState::refused);
  // The fake printer listens on a port of its own, so dials to 9101 are mapped to it while 9100
  // refuses.
  connector->map(QStringLiteral("127.0.0.1"), 9101, printer.port());
  service.saveProfiles({lanAt("127.0.0.1", 9100)});
  const DiagReport r = diagnose(lanAt("127.0.0.1", 9100));
  EXPECT_EQ(keys(r), (QStringList{QStringLiteral("network/%1").arg(kPass), QStringLiteral("subnet/%1").arg(kPass),
                                  QStringLiteral("wrongPort/%1").arg(kWarn), QStringLiteral("port/%1").arg(kPass),
                                  QStringLiteral("paper/%1").arg(kPass)}));
  EXPECT_EQ(handed.size(), qsizetype(r.steps.size())) << "each step handed on as it is found";
  EXPECT_EQ(step(r, "wrongPort")->data.value(QStringLiteral("newPort")), QStringLiteral("9101"));
  EXPECT_EQ(step(r, "port")->data.value(QStringLiteral("port")), QStringLiteral("9101"));
  EXPECT_EQ(step(r, "port")->detailKey(), QStringLiteral("smartPrinter.diag.port.ok"));
  // A warning doesn't spoil the overall result: wrongPort is a warn step, yet the report counts as
  // all good.
  EXPECT_TRUE(r.allGood());
  ASSERT_TRUE(r.fixedProfile);
  EXPECT_EQ(r.fixedProfile->port, 9101);
  const QList<PrinterProfile> saved = vtest::resultOf([&] { return service.loadProfiles(); });
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0].port, 9101);
}

TEST_F(PrinterDiagnosisTest, APrinterThatMovedIsFoundBySweepAndSavedWithItsNewAddress)
{
  // A timeout, where the closed-port test below uses refusals: the run records the failed port and
  // goes on to look for the printer at other addresses.
  connector->script(QStringLiteral("127.0.0.1"), 9100, TcpState::timeout);
  connector->map(QStringLiteral("127.0.0.7"), 9100, printer.port());
  service.saveProfiles({lanAt("127.0.0.1", 9100)});
  const DiagReport r = diagnose(lanAt("127.0.0.1", 9100));
  ASSERT_TRUE(step(r, "port"));
  EXPECT_EQ(step(r, "port")->outcome, DiagOutcome::fail);
  const DiagStep* moved = step(r, "ipChanged");
  ASSERT_TRUE(moved) << keys(r).join(u' ').toStdString();
  EXPECT_EQ(moved->data.value(QStringLiteral("printer")), QStringLiteral("127.0.0.1"));
  // The finding names address and port as dialled, 9100 and not the fake's real port, while the
  // fixed profile's host holds the address alone.
  EXPECT_EQ(moved->data.value(QStringLiteral("newIp")), QStringLiteral("127.0.0.7:9100"));
  ASSERT_TRUE(r.fixedProfile);
  EXPECT_EQ(r.fixedProfile->host, QStringLiteral("127.0.0.7"));
  const QList<PrinterProfile> saved = vtest::resultOf([&] { return service.loadProfiles(); });
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0].host, QStringLiteral("127.0.0.7"));
}

TEST_F(PrinterDiagnosisTest, TheOtherLanFindingsEachEndTheRun)
{
  // A saved port of 4000 that refuses: only 9100 and 9101 are tried.
  connector->script(QStringLiteral("127.0.0.1"), 631, TcpState::refused);
  connector->script(QStringLiteral("127.0.0.1"), 4000, TcpState::refused);
  connector->script(QStringLiteral("127.0.0.1"), 9100, TcpState::refused);
  connector->script(QStringLiteral("127.0.0.1"), 9101, TcpState::refused);
  const DiagReport closed = diagnose(lanAt("127.0.0.1", 4000));
  EXPECT_EQ(keys(closed).last(), QStringLiteral("portClosed/%1").arg(kFail));
  // Counted before the next run adds dials of its own. The saved port is tried once, not again
  // among the alternatives.
  EXPECT_EQ(connector->dials.count(QStringLiteral("127.0.0.1:4000")), 1);
  EXPECT_EQ(connector->dials.count(QStringLiteral("127.0.0.1:9101")), 1);

  // A computer sharing files at the address, no print server.
  connector->map(QStringLiteral("127.0.0.1"), 445, printer.port());
  // The refusals scripted above still hold here, including 631, so 445 is the one port scripted to
  // connect.
  EXPECT_EQ(keys(diagnose(lanAt("127.0.0.1", 9100))).last(), QStringLiteral("usbOnPc/%1").arg(kFail));

  // Only spaces for a host: one step.
  EXPECT_EQ(keys(diagnose(lanAt("   ", 9100))), (QStringList{QStringLiteral("noAddress/%1").arg(kFail)}));
  // No usable address on the till.
  interfaces.clear();
  EXPECT_EQ(keys(diagnose(lanAt("127.0.0.1", 9100))), (QStringList{QStringLiteral("network/%1").arg(kFail)}));
}

TEST_F(PrinterDiagnosisTest, WindowsQueuesAreReadFromTheirBits)
{
  auto queue = [](const char* name, quint32 status, quint32 attributes = 0) {
    WindowsPrinterInfo q;
    q.name = QString::fromLatin1(name);
    q.port = QStringLiteral("USB001");
    q.status = status;
    q.attributes = attributes;
    return q;
  };
  // One state per queue, in different fields: the first and third set a status bit, "Front" only
  // an attribute bit. The escaped first name reads \\pc\kitchen, and nothing but that name marks
  // the queue as shared.
  spooler->setPrinters({queue("\\\\pc\\kitchen", 0x80), queue("Front", 0, 0x400), queue("Busy", 0x4000)});
  // For the system transport the host field carries the queue's name, which is looked up among the
  // spooler's printers.
  PrinterProfile p = lanAt("\\\\pc\\kitchen", 9100);
  p.transport = PrinterTransport::system;
  EXPECT_EQ(keys(diagnose(p)), (QStringList{QStringLiteral("winFound/%1").arg(kPass),
                                            QStringLiteral("winSharedOffline/%1").arg(kFail),
                                            QStringLiteral("sharedPrinter/%1").arg(int(DiagOutcome::info))}));
  p.host = QStringLiteral("Front");
  EXPECT_EQ(keys(diagnose(p))[1], QStringLiteral("winOffline/%1").arg(kFail));
  p.host = QStringLiteral("Busy");
  EXPECT_EQ(keys(diagnose(p))[2], QStringLiteral("busy/%1").arg(kWarn));
  p.host = QStringLiteral("Gone");
  const DiagReport missing = diagnose(p);
  EXPECT_EQ(keys(missing), (QStringList{QStringLiteral("winMissing/%1").arg(kFail)}));
  // A failed step's detail key ends in "fix", where the passed port step above ended in "ok".
  EXPECT_EQ(missing.steps[0].detailKey(), QStringLiteral("smartPrinter.diag.winMissing.fix"));
}

TEST_F(PrinterDiagnosisTest, TheFindersReadsTakeOnlyWhatTheyShould)
{
  // A status of two bytes is no answer.
  printer.setStatusAnswer(4, std::nullopt);
  EXPECT_EQ(vtest::resultOf([&] { return discovery().readStatus(QStringLiteral("127.0.0.1"), printer.port(), 300); }),
            PrinterHardwareStatus{});
  printer.setStatusAnswer(4, quint8(0x60));
  const PrinterHardwareStatus out =
      vtest::resultOf([&] { return discovery().readStatus(QStringLiteral("127.0.0.1"), printer.port()); });
  EXPECT_TRUE(out.reachable);
  EXPECT_TRUE(out.paperOut);
  EXPECT_FALSE(out.coverOpen);
  // A model led by "_" and ended by a zero byte.
  printer.setIdentityAnswer(67, QByteArray("_TM_T20II\0", 10));
  // Both underscores go, the inner one as well as the leading one. The explicit length of 10 is
  // nine characters plus the zero byte, which a plain C string would lose.
  EXPECT_EQ(vtest::resultOf([&] { return discovery().readModel(QStringLiteral("127.0.0.1"), printer.port()); }),
            std::optional<QString>(QStringLiteral("TMT20II")));

  // Only private (here: the scope's) addresses of real interfaces.
  interfaces = {{QStringLiteral("eth0"), {QStringLiteral("8.8.8.8"), QStringLiteral("127.0.0.5"), QStringLiteral("100.64.0.2")}, {}},
                {QStringLiteral("docker0"), {QStringLiteral("127.0.0.9")}, {}},
                {QStringLiteral("wlan0"), {QStringLiteral("127.0.0.6")}, {}}};
  EXPECT_EQ(discovery().localIPv4(), (QStringList{QStringLiteral("127.0.0.5"), QStringLiteral("127.0.0.6")}));
  // A host name has no prefix to cut, so it comes back whole.
  EXPECT_EQ(PrinterDiscoveryService::subnetPrefix(QStringLiteral("printer.local")), QStringLiteral("printer.local"));
  EXPECT_TRUE(PrinterDiscoveryService::sameSubnet(QStringLiteral("127.0.0.5"), QStringLiteral("127.0.0.200")));

  // Two addresses of one /24 are swept once.
  connector->dials.clear();
  QStringList found;
  vtest::resultOf([&] {
    return discovery().discover([&](const DiscoveredDevice& p) {
      found << p.key();
      return true;
    });
  });
  EXPECT_EQ(connector->dials.count(QStringLiteral("127.0.0.200:9100")), 1);
}

TEST_F(PrinterDiagnosisTest, RefindStopsAtAnAnnouncedPrinterOfTheProfilesNameBeforeAnySweep)
{
  // The printer announces itself as "Counter"; its model read names it
  // "FRONT", which is the saved printer's name but for case.
  QUdpSocket responder;
  ASSERT_TRUE(responder.bind(QHostAddress::LocalHost, 0));
  const QByteArray announced = vtest::dnsSdPrinterAnswer("Counter", printer.port(), "front");
  QObject::connect(&responder, &QUdpSocket::readyRead, &responder, [&] {
    // Drains the socket, as readyRead isn't emitted again while datagrams are left unread.
    while (responder.hasPendingDatagrams()) {
      const QNetworkDatagram d = responder.receiveDatagram();
      // Any query gets the same answer, sent straight back to the port it came from.
      responder.writeDatagram(announced, d.senderAddress(), quint16(d.senderPort()));
    }
  });
  // Has to come before the first discovery() call in this test, which passes scope on. The system
  // picked the port, as the bind asked for 0.
  scope.mdns.port = responder.localPort();
  printer.setIdentityAnswer(67, QByteArray("_FRONT\0", 7));
  // With these refused at the printer's address, the port in the announcement is what leads to it.
  for (const int port : {9100, 9101, 4000}) connector->script(QStringLiteral("127.0.0.1"), port, TcpState::refused);
  // No script names this address, so a dial to it shows that the sweep ran.
  const QString swept = QStringLiteral("127.0.0.200:9100");

  // Named like the announced printer: answered at once, no address swept.
  const std::optional<DiscoveredDevice> named =
      vtest::resultOf([&] { return discovery().refind(lanAt("127.0.0.1", 9100)); });
  ASSERT_TRUE(named);
  EXPECT_EQ(named->source, DiscoverySource::mdns);
  // The name read from the printer replaces the announced "Counter", and it matches the profile's
  // "Front" regardless of case.
  EXPECT_EQ(named->name, QStringLiteral("FRONT"));
  // The key holds the announced port, not the profile's 9100.
  EXPECT_EQ(named->key(), QStringLiteral("net:127.0.0.1:%1").arg(printer.port()));
  EXPECT_FALSE(connector->dials.contains(swept)) << connector->dials.join(u' ').toStdString();

  // Named otherwise: the sweep runs to its end, and the one ESC/POS
  // printer found is the answer.
  connector->dials.clear();
  PrinterProfile bar = lanAt("127.0.0.1", 9100);
  // Matches neither "Counter" nor "FRONT", so the announcement alone can't end the search.
  bar.name = QStringLiteral("Bar");
  const std::optional<DiscoveredDevice> only = vtest::resultOf([&] { return discovery().refind(bar); });
  EXPECT_TRUE(connector->dials.contains(swept));
  ASSERT_TRUE(only);
  EXPECT_EQ(only->key(), QStringLiteral("net:127.0.0.1:%1").arg(printer.port()));
  EXPECT_TRUE(only->escPos);
}

}  // namespace
}  // namespace vel
