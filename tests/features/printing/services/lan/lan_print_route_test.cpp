/*
 * Checks how a network printer is named, found and written to. The address, adapter and automatic
 * choice tests run on fakes that answer from tables and record what they were asked, without
 * opening a socket. The write and status tests use real sockets to a fake printer on 127.0.0.1.
 * Where a cache age or a timeout matters, a FakeClock is moved by hand, so minutes pass at once
 * and limits can be met to the millisecond.
 */
#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QMap>

#include <memory>
#include <optional>

#include "core/time/clock.h"
#include "fake_printer.h"
#include "features/printing/services/lan/lan_print_route.h"
#include "test_support.h"

namespace vel {
namespace {

// The subnets can be changed while a route is in use, and the read counter shows whether the route
// asked again or used what it had kept.
class LanTestOs final : public OsProbe {
 public:
  QList<ScanSubnet> subnetList;
  QStringList own;
  int subnetReads = 0;
  QCoro::Task<QList<ScanSubnet>> subnets() override {
    ++subnetReads;
    co_return QList<ScanSubnet>(subnetList);
  }
  QCoro::Task<ArpTable> arpTable() override { co_return ArpTable{}; }
  QCoro::Task<QList<ScanFinding>> localPrinters() override { co_return QList<ScanFinding>{}; }
  QStringList localAddresses() override { return own; }
};

// Answers from a table of "host:port"; counts every probe.
class LanTestProbe final : public EscPosProbe {
 public:
  QMap<QString, bool> answers;
  QStringList asked;
  QCoro::Task<EscPosIdentity> identify(QString host, int port, qint64, std::optional<QString>) override {
    const QString key = host + QLatin1Char(':') + QString::number(port);
    asked.append(key);
    // An address missing from the table answers as no printer, so a test lists just the ones that
    // should be found.
    co_return EscPosIdentity{answers.value(key, false)};
  }
  // Uses the same table, but is not recorded in asked: that list holds identify calls alone.
  QCoro::Task<TcpState> connectState(QString host, int port, std::optional<QString>, qint64) override {
    co_return answers.value(host + QLatin1Char(':') + QString::number(port), false) ? TcpState::open
                                                                                     : TcpState::refused;
  }
};

// Gives the same report to every scan and keeps the requests, so a test can check both that a scan
// ran and what it was told to look for.
class LanTestScan final : public PrinterScanEngine {
 public:
  ScanReport report;
  QList<PrinterScanRequest> requests;
  QCoro::Task<ScanReport> scan(PrinterScanRequest request) override {
    requests.append(request);
    co_return ScanReport(report);
  }
};

// An empty maker or model leaves the field untouched. A blank such as " " is stored, which lets a
// test check that blanks do not reach the printer's name.
ScanFinding lanFinding(QString host, int port, QStringList steps, bool verified = true, QString maker = {},
                       QString model = {}) {
  ScanFinding f;
  f.host = host;
  f.port = port;
  f.steps = steps;
  f.verified = verified;
  if (!maker.isEmpty()) f.maker = maker;
  if (!model.isEmpty()) f.model = model;
  return f;
}

// The route must stay the last member: it is built from the three pointers above it. Tests keep
// those pointers to change the answers after the route exists.
struct LanRouteParts {
  std::shared_ptr<LanTestOs> os = std::make_shared<LanTestOs>();
  std::shared_ptr<LanTestProbe> probe = std::make_shared<LanTestProbe>();
  std::shared_ptr<LanTestScan> scan = std::make_shared<LanTestScan>();
  LanPrintRoute route{os, probe, scan};
};

// Spaces around the text are ignored and a missing port becomes 9100. Port 0 and ports above 65535
// make the whole text invalid instead of falling back to the default.
TEST(LanPrinterParse, AcceptsIpv4WithAnOptionalPortOnly) {
  struct Case {
    const char* text;
    std::optional<int> port;  // none: does not parse
  };
  const Case cases[] = {
      {"192.168.1.50", 9100},   {"192.168.1.50:9101", 9101}, {"  10.0.0.7:65535 ", 65535},
      {"192.168.1.50:0", {}},   {"192.168.1.50:70000", {}},  {":70000", {}},
      {"printer.local", {}},    {"192.168.1.50:abc", {}},    {"192.168.1", {}},
      {"", {}},                 {"999.1.1.1", 9100},  // octets are not checked against 255
  };
  for (const Case& c : cases) {
    const auto parsed = LanPrinter::parse(QString::fromUtf8(c.text));
    ASSERT_EQ(parsed.has_value(), c.port.has_value()) << c.text;
    if (!parsed) continue;
    EXPECT_EQ(parsed->port, *c.port) << c.text;
    // Stays empty after parsing, since via tells how a search came upon the printer.
    EXPECT_EQ(parsed->via, QString()) << c.text;
    EXPECT_FALSE(parsed->name.has_value());
  }
  EXPECT_FALSE(LanPrinter::parse(std::nullopt).has_value());
  LanPrinter named{"10.0.0.9", 9100, QStringLiteral("Epson TM"), {}};
  EXPECT_EQ(named.label(), QStringLiteral("Epson TM 10.0.0.9:9100"));
  // An empty name counts as none, so the label does not begin with a stray space.
  named.name = QString();
  EXPECT_EQ(named.label(), QStringLiteral("10.0.0.9:9100"));
}

std::optional<QString> lanSourceOf(LanPrintRoute& route, const char* host) {
  return vtest::resultOf([&] { return route.sourceFor(QString::fromLatin1(host)); });
}

TEST(LanRouteSource, PicksTheAdapterOnThePrintersSubnet) {
  LanRouteParts parts;
  parts.os->subnetList = {{"10.0.0.5", 8}, {"192.168.1.20", 24}, {"172.16.0.2", 31}, {"172.16.0.9", 32}};
  EXPECT_EQ(lanSourceOf(parts.route, "192.168.1.77"), QStringLiteral("192.168.1.20"));
  EXPECT_EQ(lanSourceOf(parts.route, "10.200.3.4"), QStringLiteral("10.0.0.5"));
  // Prefixes 31 and 32 are never a source.
  EXPECT_EQ(lanSourceOf(parts.route, "172.16.0.3"), std::nullopt);
  EXPECT_EQ(lanSourceOf(parts.route, "172.16.0.9"), std::nullopt);
  // A host name is not looked up and IPv6 is not matched: both give no source.
  EXPECT_EQ(lanSourceOf(parts.route, "printer.local"), std::nullopt);
  EXPECT_EQ(lanSourceOf(parts.route, "::1"), std::nullopt);
}

TEST(LanRouteSource, RereadsTheSubnetsOnlyAfterAMinute) {
  FakeClock clock;
  LanRouteParts parts;
  parts.os->subnetList = {{"192.168.1.20", 24}};
  lanSourceOf(parts.route, "192.168.1.77");
  // Another host on purpose: what is kept is the list of subnets, not the answer for one printer.
  lanSourceOf(parts.route, "192.168.1.78");
  EXPECT_EQ(parts.os->subnetReads, 1);
  parts.os->subnetList = {{"192.168.5.2", 24}};
  // One millisecond past the limit, so the new adapter list set above must now be read.
  clock.advance(LanPrintRoute::kSubnetCacheMs + 1);
  EXPECT_EQ(lanSourceOf(parts.route, "192.168.5.9"), QStringLiteral("192.168.5.2"));
  EXPECT_EQ(parts.os->subnetReads, 2);
}

// Follows one cached printer through its life: found by a probe, returned unprobed while fresh,
// then probed again and dropped.
TEST(LanRouteAuto, ASavedPrinterThatAnswersIsKeptForTwoMinutes) {
  FakeClock clock;
  LanRouteParts parts;
  parts.probe->answers["192.168.1.50:9100"] = true;

  const auto first = vtest::resultOf([&] { return parts.route.autoLan(QStringLiteral("192.168.1.50"), 9100); });
  ASSERT_TRUE(first);
  EXPECT_EQ(first->via, QString());  // the candidate itself
  EXPECT_TRUE(parts.scan->requests.isEmpty());

  // Switched off meanwhile: within 120 s nothing is probed again.
  parts.probe->answers["192.168.1.50:9100"] = false;
  clock.advance(119'000);
  const auto second = vtest::resultOf([&] { return parts.route.autoLan(QStringLiteral("192.168.1.50"), 9100); });
  ASSERT_TRUE(second);
  // This value tells a cached answer from a fresh one, which has an empty via.
  EXPECT_EQ(second->via, QStringLiteral("saved"));
  EXPECT_EQ(parts.probe->asked.size(), 1);

  // Past the two minutes the cached printer is probed first, then the saved
  // one, then the scan runs; finding nothing clears the cache.
  clock.advance(2'000);
  const auto third = vtest::resultOf([&] { return parts.route.autoLan(QStringLiteral("192.168.1.50"), 9100); });
  EXPECT_FALSE(third);
  // One probe from the first call and two from this one: the cached and the saved printer have the
  // same address here, yet each gets its own probe.
  EXPECT_EQ(parts.probe->asked.size(), 3);
  ASSERT_EQ(parts.scan->requests.size(), 1);
  // The fallback scan covers the network only. The saved address was probed just before and is not
  // handed to the scan again.
  const PrinterScanRequest& r = parts.scan->requests.first();
  EXPECT_TRUE(r.lan);
  EXPECT_FALSE(r.local);
  EXPECT_FALSE(r.mdns);
  EXPECT_TRUE(r.manual.isEmpty());
  EXPECT_TRUE(r.savedPrinters.isEmpty());
  vtest::resultOf([&] { return parts.route.autoLan(std::nullopt, 9100); });
  EXPECT_EQ(parts.probe->asked.size(), 3) << "a cleared cache has no candidate left";
}

TEST(LanRouteAuto, TheScanPrefersVerifiedPrintersOtherThanThisComputer) {
  FakeClock clock;
  LanRouteParts parts;
  parts.os->own = {"192.168.1.20"};
  // The first finding is verified but is this computer, and the second is not verified. The third
  // wins although it comes last.
  parts.scan->report.findings = {
      lanFinding("192.168.1.20", 9100, {"sweep"}, true, "Self", "Spooler"),
      lanFinding("192.168.1.30", 9100, {"sweep"}, false),
      lanFinding("192.168.1.40", 9101, {"sweep", "arp"}, true, "Epson", " "),
  };
  const auto found = vtest::resultOf([&] { return parts.route.autoLan(std::nullopt, 9100); });
  ASSERT_TRUE(found);
  EXPECT_EQ(found->host, QStringLiteral("192.168.1.40"));
  // The port comes from the finding, not from the 9100 that was asked for.
  EXPECT_EQ(found->port, 9101);
  // The blank model adds nothing, not even a trailing space.
  EXPECT_EQ(found->name, QStringLiteral("Epson"));
  EXPECT_EQ(found->via, QStringLiteral("sweep+arp"));

  // Only this computer answers: it is used.
  LanRouteParts alone;
  // Fresh parts, because the route above now has a printer in its cache and would return it
  // without scanning.
  alone.os->own = {"192.168.1.20"};
  alone.scan->report.findings = {lanFinding("192.168.1.20", 9100, {"local"}, true)};
  const auto self = vtest::resultOf([&] { return alone.route.autoLan(std::nullopt, 9100); });
  ASSERT_TRUE(self);
  EXPECT_EQ(self->host, QStringLiteral("192.168.1.20"));
  EXPECT_FALSE(self->name);
}

class LanRouteWrite : public ::testing::Test {
 protected:
  LanRouteParts parts;
  vtest::FakePrinter printer;
  void SetUp() override { ASSERT_TRUE(printer.start()); }
  // Reads the port when called, so it is valid only once SetUp has started the printer.
  LanPrinter target() const { return LanPrinter{"127.0.0.1", printer.port(), {}, {}}; }
};

TEST_F(LanRouteWrite, AllBytesArriveOnOneConnectionThatIsClosed) {
  // Eight bytes repeated 5000 times make 40,000 bytes, with the length given explicitly.
  const QByteArray bytes = QByteArray("\x1B\x40hello\n", 8).repeated(5000);
  vtest::resultOf([&] { return parts.route.writeLan(target(), bytes); });
  // The comparison below needs the closed connection first: until then bytes could still be on
  // their way.
  ASSERT_TRUE(printer.waitForClosed(1));
  EXPECT_EQ(printer.connections(), 1);
  EXPECT_EQ(printer.bytes(0), bytes);
}

TEST_F(LanRouteWrite, AClosedPortFailsBeforeAnyByte) {
  LanPrinter nobody{"127.0.0.1", vtest::FakePrinter::closedPort(), {}, {}};
  auto write = vtest::start([&] { return parts.route.writeLan(nobody, QByteArray(100, 'x')); });
  ASSERT_TRUE(vtest::finish(write));
  const auto error = write->errorAs<LanWriteError>();
  ASSERT_TRUE(error);
  // With no byte handed over, nothing can be on paper, so a caller may send the job again without
  // risking a second copy.
  EXPECT_FALSE(error->bytesHandedOver());
}

TEST_F(LanRouteWrite, AResetMidStreamSaysBytesWereHandedOver) {
  printer.stop();
  vtest::FakePrinter resetting;
  // The reset comes after 64 KiB of 16 MiB, so the writer is still far from done when the
  // connection breaks.
  resetting.resetAfter(64 * 1024);
  ASSERT_TRUE(resetting.start());
  LanPrinter at{"127.0.0.1", resetting.port(), {}, {}};
  auto write = vtest::start([&] { return parts.route.writeLan(at, QByteArray(16 * 1024 * 1024, 'x')); });
  ASSERT_TRUE(vtest::finish(write, std::chrono::seconds(20)));
  const auto error = write->errorAs<LanWriteError>();
  ASSERT_TRUE(error);
  // How much was printed is unknown at this point. The flag says only that some bytes left, which
  // is enough to make a repeat risky.
  EXPECT_TRUE(error->bytesHandedOver());
  EXPECT_EQ(resetting.resets(), 1);
}

TEST_F(LanRouteWrite, AFlushThatStallsFailsAfterSixSeconds) {
  FakeClock clock;
  printer.stop();
  vtest::FakePrinter stalled;
  // The printer stops taking data, and 16 MiB is more than the socket buffers hold, so the flush
  // cannot finish.
  stalled.stallReading(true);
  ASSERT_TRUE(stalled.start());
  LanPrinter at{"127.0.0.1", stalled.port(), {}, {}};
  auto write = vtest::start([&] { return parts.route.writeLan(at, QByteArray(16 * 1024 * 1024, 'x')); });
  // The first byte seen means the flush is waiting.
  ASSERT_TRUE(vtest::waitUntil([&] { return !stalled.bytes(0).isEmpty(); }));
  // One millisecond short of the limit the write must still be waiting; the single step after it
  // brings the failure.
  clock.advance(LanPrintRoute::kFlushTimeoutMs - 1);
  EXPECT_FALSE(write->done);
  clock.advance(1);
  ASSERT_TRUE(vtest::finish(write));
  const auto error = write->errorAs<LanWriteError>();
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->timedOut());
  // A timeout is no proof that nothing was printed, so it is reported together with the bytes
  // handed over.
  EXPECT_TRUE(error->bytesHandedOver());
}

// Runs the real probe over a real connection. 0x12 and 0x16 are accepted, while 0x00, 0xFF and
// silence are not, so an open port that answers with some byte is not enough.
TEST_F(LanRouteWrite, TheStatusProbeKnowsAnEscPosPrinter) {
  TcpEscPosProbe probe(std::make_shared<SocketTcpConnector>());
  const struct {
    std::optional<quint8> status;
    bool escPos;
  } cases[] = {{quint8(0x12), true}, {quint8(0x16), true}, {quint8(0x00), false}, {quint8(0xFF), false}, {std::nullopt, false}};
  for (const auto& c : cases) {
    FakeClock clock;  // the 60 ms quiet spell and the waits run on it
    printer.setStatusByte(c.status);
    auto asked = vtest::start([&] { return probe.identify("127.0.0.1", printer.port(), 1500, std::nullopt); });
    // The counter runs on over all cases, so a new query shows as a rise above the value taken
    // here.
    const int queries = printer.statusQueries();
    // The clock stands still until the query has reached the printer, so connecting uses up none
    // of the 1500 ms.
    ASSERT_TRUE(vtest::waitUntil([&] { return printer.statusQueries() > queries; }));
    // Each look moves the clock 10 ms: the answer (if any) arrives, then the
    // quiet spell and the waits pass.
    ASSERT_TRUE(vtest::waitUntil([&] {
      // Small steps let the answer be read in between. One large jump could end the wait before
      // the byte had arrived.
      clock.advance(10);
      return asked->done;
    }));
    ASSERT_TRUE(vtest::finish(asked));
    ASSERT_TRUE(asked->value);
    EXPECT_EQ(asked->value->isEscPos, c.escPos) << int(c.status.value_or(0));
  }
}

}  // namespace
}  // namespace vel
