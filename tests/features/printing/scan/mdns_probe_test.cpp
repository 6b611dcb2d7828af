/*
 * Checks how mDNS queries are written and how answer packets are read, from single bytes up to an
 * exchange over loopback UDP. A small packet builder collects records and puts the header in front
 * only when the bytes are asked for, so the same helpers give both sound packets and damaged ones.
 * Parsing adds to a printers collection owned by the caller, and handing the same one in again is
 * how a later packet completes an earlier printer. The last test runs a whole browse against a
 * responder socket on the same thread, so both sides need the event loop to turn.
 */
#include <gtest/gtest.h>

#include <QtCore/QRandomGenerator>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>

#include "features/printing/scan/mdns_probe.h"
#include "test_support.h"

namespace vel {
namespace {

// A DNS answer packet put together record by record.
class MdnsPacket {
 public:
  // Writes each dot-separated label behind its length in one byte and ends with the zero-length
  // root label: x.local becomes 01 78 05 6c 6f 63 61 6c 00. The length is not checked, so callers
  // keep labels within the 63 bytes DNS allows.
  static QByteArray name(const QString& dotted)
  {
    QByteArray out;
    for (const QString& label : dotted.split(QLatin1Char('.'))) {
      out.append(char(label.size()));
      out.append(label.toLatin1());
    }
    out.append('\0');
    return out;
  }
  MdnsPacket& record(const QByteArray& owner, int type, const QByteArray& rdata)
  {
    body_ += owner;
    // Type, class 1, a TTL of 120 seconds, then the RDATA length. The explicit 4 is needed because
    // the TTL starts with zero bytes, and a plain literal would end at the first of them.
    body_ += u16(type) + u16(1) + QByteArray("\x00\x00\x00\x78", 4) + u16(int(rdata.size())) + rdata;
    ++records_;
    return *this;
  }
  MdnsPacket& ptr(const QString& service, const QString& instance) { return record(name(service), 12, name(instance)); }
  MdnsPacket& srv(const QString& instance, int port, const QString& target)
  {
    // Priority and weight, both zero, come before the port, so the target name starts 6 bytes into
    // the RDATA.
    return record(name(instance), 33, u16(0) + u16(0) + u16(port) + name(target));
  }
  MdnsPacket& txt(const QString& instance, const QList<QByteArray>& strings)
  {
    QByteArray rdata;
    for (const QByteArray& s : strings) rdata += char(s.size()) + s;
    return record(name(instance), 16, rdata);
  }
  MdnsPacket& a(const QString& host, const QByteArray& four) { return record(name(host), 1, four); }
  // Puts the header before the records. A count given by the caller replaces the real one, so a
  // test can claim records that are not there or leave room for records it appends by hand.
  QByteArray bytes(int recordCount = -1) const
  {
    return QByteArray("\x00\x00\x84\x00\x00\x00", 6) + u16(recordCount < 0 ? records_ : recordCount) +
           QByteArray(4, '\0') + body_;
  }
  // High byte first, as DNS wants it: 9100 is 0x238c and goes out as 23 8c.
  static QByteArray u16(int v) { return QByteArray(1, char((v >> 8) & 0xff)) + QByteArray(1, char(v & 0xff)); }

 private:
  QByteArray body_;
  int records_ = 0;
};

const QString kPdl = QStringLiteral("_pdl-datastream._tcp.local");
const QString kEpson = QStringLiteral("EPSON TM-T88VI._pdl-datastream._tcp.local");

TEST(MdnsQuery, TheQueryAsksThreeServicesInNinetyBytes)
{
  const QByteArray q = MdnsProbe::buildQuery();
  // 12 bytes of header and questions of 32, 25 and 21 bytes, each a name followed by type 12 (PTR)
  // and class 1.
  ASSERT_EQ(q.size(), 90);
  EXPECT_EQ(q.left(12).toHex(), QByteArray("002a00000003000000000000"));
  EXPECT_EQ(q.mid(12).toHex(),
            QByteArray("0f5f70646c2d6461746173747265616d045f746370056c6f63616c00000c0001"
                       "085f7072696e746572045f746370056c6f63616c00000c0001"
                       "045f697070045f746370056c6f63616c00000c0001"));
}

TEST(MdnsParse, OnePacketWithEveryRecordMakesACompletePrinter)
{
  MdnsPacket p;
  // The SRV target is in capitals and the A record's owner is not, so the address is found only if
  // host names are compared without case. Of the four TXT strings, the one with an empty key and
  // the one without an equals sign must be dropped.
  p.ptr(kPdl, kEpson)
      .srv(kEpson, 9100, QStringLiteral("EPSON-1.local"))
      .txt(kEpson, {"MDL=TM-T88VI", "mfg=EPSON", "=hidden", "novalue"})
      .a(QStringLiteral("epson-1.local"), QByteArray("\x7f\x00\x00\x05", 4));
  MdnsPrinters printers;
  MdnsProbe::parse(p.bytes(), QStringLiteral("127.0.0.9"), printers);
  ASSERT_EQ(printers.list.size(), 1);
  const MdnsPrinter& printer = printers.list[0];
  EXPECT_EQ(printer.instance, kEpson);
  EXPECT_EQ(printer.service, kPdl);
  EXPECT_EQ(printer.target, QStringLiteral("epson-1.local"));
  EXPECT_EQ(printer.srvPort, 9100);
  EXPECT_EQ(printer.addresses, QStringList{"127.0.0.5"}) << "the SRV host's address, not the sender";
  EXPECT_EQ(printer.txt, (QHash<QString, QString>{{"mdl", "TM-T88VI"}, {"mfg", "EPSON"}}));
  EXPECT_EQ(printer.displayName(), QStringLiteral("EPSON TM-T88VI"));
  EXPECT_EQ(printer.model(), QStringLiteral("EPSON TM-T88VI"));
}

TEST(MdnsParse, LaterPacketsCompleteAPrinterAndAPtrAloneTakesTheSender)
{
  MdnsPrinters printers;
  // The doubled backslash leaves the four characters \032 in the label, the DNS decimal escape for
  // a space, which displayName has to undo.
  MdnsProbe::parse(MdnsPacket().ptr(QStringLiteral("_ipp._tcp.local"), QStringLiteral("Front\\032Desk._ipp._tcp.local")).bytes(),
                   QStringLiteral("127.0.0.7"), printers);
  MdnsProbe::parse(MdnsPacket().ptr(QStringLiteral("_http._tcp.local"), QStringLiteral("Router._http._tcp.local")).bytes(),
                   QStringLiteral("127.0.0.8"), printers);
  ASSERT_EQ(printers.list.size(), 1) << "only the three printer services count";
  EXPECT_EQ(printers.list[0].addresses, QStringList{"127.0.0.7"});
  EXPECT_EQ(printers.list[0].displayName(), QStringLiteral("Front Desk"));
  // The same collection is passed again, and the instance now starts with a small f, so the record
  // must find the printer from the first packet instead of adding a second one.
  MdnsProbe::parse(MdnsPacket().txt(QStringLiteral("front\\032desk._ipp._tcp.local"), {"ty=EPSON TM-T20II", "mfg=Epson"}).bytes(),
                   QStringLiteral("127.0.0.7"), printers);
  EXPECT_EQ(printers.list[0].model(), QStringLiteral("EPSON TM-T20II")) << "a TXT record of a later packet, any case";
}

TEST(MdnsParse, TheModelIsTheModelTextLedByAMakerItDoesNotName)
{
  // In the second row the maker differs from the start of the model only in case and is not
  // repeated. Brackets around a product are stripped, a blank model counts as none, and a maker
  // alone is still a model.
  const struct {
    QHash<QString, QString> txt;
    std::optional<QString> model;
  } cases[] = {
      {{{"mdl", "TM-T88VI"}, {"mfg", "EPSON"}}, QStringLiteral("EPSON TM-T88VI")},
      {{{"ty", "EPSON TM-T20II"}, {"mfg", "Epson"}}, QStringLiteral("EPSON TM-T20II")},
      {{{"product", "(TM-T20)"}}, QStringLiteral("TM-T20")},
      {{{"usb_mfg", "Star"}}, QStringLiteral("Star")},
      {{{"mdl", "  "}, {"mfg", "Star"}}, QStringLiteral("Star")},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    MdnsPrinter p;
    p.txt = c.txt;
    EXPECT_EQ(p.model(), c.model);
  }
}

TEST(MdnsParse, MalformedPacketsAreReadAsFarAsTheyGoAndNeverPastTheirEnd)
{
  const QByteArray good = MdnsPacket().ptr(kPdl, kEpson).bytes();
  // A name that points at itself.
  QByteArray loop = MdnsPacket().bytes(2) + MdnsPacket::name(kPdl) + MdnsPacket::u16(12) + MdnsPacket::u16(1) +
                    QByteArray(4, '\0') + MdnsPacket::u16(2) + QByteArray("\xc0\x00", 2);
  // Aims the pointer at its own first byte. The header takes 12 bytes, the owner name 28 and the
  // fixed fields 10, so the pointer sits at offset 50 and its low byte becomes 50.
  loop[loop.size() - 1] = char(loop.size() - 2);
  loop += MdnsPacket::name(kPdl) + MdnsPacket::u16(12) + MdnsPacket::u16(1) + QByteArray(4, '\0');
  const QByteArray instance = MdnsPacket::name(kEpson);
  loop += MdnsPacket::u16(int(instance.size())) + instance;
  MdnsPacket shortSrv;
  // Three bytes of RDATA end in the middle of the SRV port field, so the printer must stay without
  // a port.
  shortSrv.ptr(kPdl, kEpson).record(MdnsPacket::name(kEpson), 33, QByteArray("\x00\x00\x23", 3));
  MdnsPacket pastEnd;
  pastEnd.ptr(kPdl, kEpson);
  QByteArray overrun = pastEnd.bytes(2) + MdnsPacket::name(QStringLiteral("x.local")) + MdnsPacket::u16(1) +
                       MdnsPacket::u16(1) + QByteArray(4, '\0') + MdnsPacket::u16(400) + QByteArray("\x7f\x00", 2);
  const struct {
    const char* what;
    QByteArray packet;
    int printers;
    std::optional<int> port;
  } cases[] = {
      {"under 12 bytes", good.left(11), 0, {}},
      {"a header only, claiming records", MdnsPacket().bytes(40), 0, {}},
      {"cut inside the PTR record", good.left(good.size() - 5), 0, {}},
      {"a pointer loop stops and the next record is still read", loop, 1, {}},
      {"an SRV RDATA under 6 bytes is skipped", shortSrv.bytes(), 1, {}},
      {"RDATA past the end stops, earlier records stay", overrun, 1, {}},
      {"a pointer past the end", QByteArray("\x00\x00\x84\x00\x00\x00\x00\x01\x00\x00\x00\x00\xc0\xff", 14), 0, {}},
  };
  for (const auto& c : cases) {
    MdnsPrinters printers;
    MdnsProbe::parse(c.packet, QStringLiteral("127.0.0.3"), printers);
    EXPECT_EQ(printers.list.size(), c.printers) << c.what;
    // A row that expects no printer has no first entry to look at.
    if (!printers.list.isEmpty()) {
      EXPECT_EQ(printers.list[0].srvPort, c.port) << c.what;
      EXPECT_EQ(printers.list[0].addresses, QStringList{"127.0.0.3"}) << c.what;
    }
  }
  // Offset 12 is the first byte after the header, where the owner name of the first record starts.
  const auto [name, next] = MdnsProbe::name(loop, 12);
  EXPECT_EQ(name, kPdl);
  EXPECT_LE(next, loop.size());
}

TEST(MdnsParse, MangledPacketsNeverBreakTheReader)
{
  MdnsPacket p;
  p.ptr(kPdl, kEpson)
      .srv(kEpson, 9100, QStringLiteral("epson.local"))
      .txt(kEpson, {"mdl=TM-T88VI"})
      .a(QStringLiteral("epson.local"), QByteArray("\x7f\x00\x00\x05", 4));
  const QByteArray good = p.bytes();
  QRandomGenerator random(5353);
  MdnsPrinters printers;
  for (int round = 0; round < 3000; ++round) {
    // The bound is one above the size, so the cut can leave anything from an empty packet to the
    // whole one.
    QByteArray bad = good.left(int(random.bounded(int(good.size()) + 1)));
    // At most five bytes are overwritten, and an empty packet has no index to draw.
    for (int flips = int(random.bounded(6)); flips > 0 && !bad.isEmpty(); --flips)
      bad[int(random.bounded(int(bad.size())))] = char(random.bounded(256));
    MdnsProbe::parse(bad, QStringLiteral("127.0.0.3"), printers);
  }
  // Surviving is not enough: whatever the damaged packets left behind must still have the three
  // dots of an IPv4 address.
  for (const MdnsPrinter& printer : printers.list)
    for (const QString& a : printer.addresses) EXPECT_EQ(a.count(QLatin1Char('.')), 3);
}

// Answers every query it hears, straight back to the sender's port.
TEST(MdnsBrowse, AResponderOnLoopbackIsAskedTwicePerAddressAndNamesItsPrinter)
{
  QUdpSocket responder;
  ASSERT_TRUE(responder.bind(QHostAddress::LocalHost, 0));
  MdnsPacket answer;
  answer.ptr(kPdl, kEpson).srv(kEpson, 9101, QStringLiteral("epson.local")).a(QStringLiteral("epson.local"),
                                                                           QByteArray("\x7f\x00\x00\x05", 4));
  int queries = 0;
  // One signal can stand for several datagrams and is not repeated while some are unread, so the
  // handler empties the socket each time.
  QObject::connect(&responder, &QUdpSocket::readyRead, &responder, [&] {
    while (responder.hasPendingDatagrams()) {
      const QNetworkDatagram d = responder.receiveDatagram();
      if (d.data() != MdnsProbe::buildQuery()) continue;
      ++queries;
      responder.writeDatagram(answer.bytes(), d.senderAddress(), quint16(d.senderPort()));
    }
  });
  MdnsSettings settings;
  // The query goes to the responder's plain loopback address in place of a multicast group, so the
  // test needs no multicast route.
  settings.group = QStringLiteral("127.0.0.1");
  settings.port = responder.localPort();
  settings.listenAddress = QStringLiteral("127.0.0.1");
  settings.listenPort = 0;
  settings.windowMs = 600;
  MdnsProbe probe(settings);
  const QList<MdnsPrinter> found = vtest::resultOf([&] { return probe.browse(QStringList{QStringLiteral("127.0.0.1")}); });
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(found[0].addresses, QStringList{"127.0.0.5"});
  EXPECT_EQ(found[0].srvPort, 9101);
  // Both queries were answered with the same records, yet one printer was found, so repeated
  // answers are merged.
  EXPECT_EQ(queries, 2);
}

}  // namespace
}  // namespace vel
