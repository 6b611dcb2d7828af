/*
 * Checks how a printer is recognised and how the state of a TCP connect is judged, over real
 * sockets on the loopback address. Fake printers answer the status and name queries with set
 * bytes, and the probe's finding is compared with a whole identity record, where a default record
 * means no printer. A small scripted server covers what the fake printers are not used for: two
 * bytes in one answer and a link closed at once. The last test maps socket errors to states and
 * then checks an open and a closed port.
 */
#include <gtest/gtest.h>

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <memory>
#include <vector>

#include "fake_printer.h"
#include "features/printing/scan/escpos_probe.h"
#include "test_support.h"

namespace vel {
namespace {

// A name answer is the byte 0x5F, the text and a closing zero, so "A" travels as 5F 41 00. The
// zero is added by hand because QByteArray(text) stops before it.
QByteArray escName(const char* text) { return QByteArray("\x5f", 1) + QByteArray(text) + QByteArray(1, '\0'); }

// A device on 127.0.0.1 that answers each query with fixed bytes, or
// closes every connection as soon as it is opened.
class ScriptedPeer : public QObject {
 public:
  // Query bytes to answer bytes; set before the first connection arrives.
  QHash<QByteArray, QByteArray> answers;
  bool closeAtOnce = false;
  bool start()
  {
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      // One signal can stand for several waiting connections, so they are taken until none is
      // left.
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        if (closeAtOnce) {
          s->abort();
          // Deleted later, from the event loop, and not inside the server's own signal.
          s->deleteLater();
          continue;
        }
        // The socket is the context object, so the handler is disconnected when the socket is
        // destroyed.
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
          // TCP may deliver a query in pieces, so the bytes are gathered for each socket before
          // they are searched.
          buffered_[s] += s->readAll();
          for (auto it = answers.constBegin(); it != answers.constEnd(); ++it)
            while (buffered_[s].contains(it.key())) {
              // The answered query is cut out, otherwise the loop would find it again and never
              // end. The same query sent twice gets two answers.
              buffered_[s].remove(buffered_[s].indexOf(it.key()), it.key().size());
              s->write(it.value());
            }
        });
      }
    });
    // Port 0 lets the system choose a free one, so port() has a usable value after this call.
    return server_.listen(QHostAddress::LocalHost, 0);
  }
  quint16 port() const { return server_.serverPort(); }

 private:
  QTcpServer server_;
  QHash<QTcpSocket*, QByteArray> buffered_;
};

struct IdentityCase {
  const char* what;
  // 0x12 is the plain ready answer; nullopt makes the printer stay silent.
  std::optional<quint8> status = quint8(0x12);
  std::optional<quint8> cause;  // unset: the status byte
  std::optional<quint8> paper;
  QByteArray model;  // GS I 67
  QByteArray maker;  // GS I 66
  QByteArray modelId;  // GS I 1
  bool echo = false;
  // Left empty in a case, this is the default record, which means no printer was recognised.
  EscPosIdentity want;
};

// Each case on a fake printer of its own, all identified at once.
TEST(EscPosIdentify, TheStatusBytesAndTheNameQueriesAreReadByteByByte)
{
  // 0x13 and 0x92 each differ from 0x12 in a single bit (0x01 and 0x80) and are refused, while
  // 0x16 and 0x1E add 0x04 and 0x0C and are accepted. Where findings compete, the cause 0x24 holds
  // both the 0x04 of an open cover and a paper bit, and paper-out wins. Low paper 0x0C changes a
  // ready printer but leaves an offline one offline.
  const std::vector<IdentityCase> cases = {
      {"ready with names", quint8(0x16), {}, {}, escName("TM-T88V"), escName("EPSON"), {}, false,
       {true, ScanHealth::ready, QStringLiteral("TM-T88V"), QStringLiteral("EPSON")}},
      {"offline bit", quint8(0x1e), {}, {}, {}, {}, {}, false, {true, ScanHealth::offline, {}, {}}},
      {"paper low only replaces ready", quint8(0x1e), {}, quint8(0x0c), {}, {}, {}, false,
       {true, ScanHealth::offline, {}, {}}},
      {"paper low", quint8(0x12), {}, quint8(0x0c), {}, {}, {}, false, {true, ScanHealth::paperLow, {}, {}}},
      {"cover open", quint8(0x12), quint8(0x04), {}, {}, {}, {}, false, {true, ScanHealth::coverOpen, {}, {}}},
      {"cause paper-out overrides cover", quint8(0x12), quint8(0x24), {}, {}, {}, {}, false,
       {true, ScanHealth::paperOut, {}, {}}},
      {"sensor paper out", quint8(0x12), {}, quint8(0x6c), {}, {}, {}, false, {true, ScanHealth::paperOut, {}, {}}},
      {"a one-letter name asks the model id", quint8(0x12), {}, {}, escName("A"), {}, QByteArray(1, '\x0a'), false,
       {true, ScanHealth::ready, QStringLiteral("ID 0x0A"), {}}},
      {"underscores are blanks", quint8(0x12), {}, {}, escName("_POS_80_"), {}, {}, false,
       {true, ScanHealth::ready, QStringLiteral("POS 80"), {}}},
      {"mask mismatch 13", quint8(0x13), {}, {}, {}, {}, {}, false, {}},
      {"mask mismatch 92", quint8(0x92), {}, {}, {}, {}, {}, false, {}},
      {"silent", std::nullopt, {}, {}, {}, {}, {}, false, {}},
      {"echo", quint8(0x12), {}, {}, {}, {}, {}, true, {}},
  };
  std::vector<std::unique_ptr<vtest::FakePrinter>> printers;
  std::vector<vtest::StartedPtr<EscPosIdentity>> asked;
  // Shared, and copied into each running call below, so the probe lives until the last
  // identification has ended.
  auto probe = std::make_shared<TcpEscPosProbe>(std::make_shared<SocketTcpConnector>());
  for (const IdentityCase& c : cases) {
    auto printer = std::make_unique<vtest::FakePrinter>();
    printer->setStatusByte(c.status);
    if (c.cause) printer->setStatusAnswer(2, c.cause);
    if (c.paper) printer->setStatusAnswer(4, c.paper);
    if (!c.model.isEmpty()) printer->setIdentityAnswer(67, c.model);
    if (!c.maker.isEmpty()) printer->setIdentityAnswer(66, c.maker);
    if (!c.modelId.isEmpty()) printer->setIdentityAnswer(1, c.modelId);
    printer->setEcho(c.echo);
    ASSERT_TRUE(printer->start());
    // Known once the printer listens, and copied into the lambda because it ends with this pass of
    // the loop.
    const quint16 port = printer->port();
    asked.push_back(vtest::start([probe, port] { return probe->identify(QStringLiteral("127.0.0.1"), port, 600, std::nullopt); }));
    // The printer must stay alive until its probe has finished. Moving the unique_ptr does not
    // move the printer itself.
    printers.push_back(std::move(printer));
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    ASSERT_TRUE(vtest::finish(asked[i], std::chrono::seconds(10))) << cases[i].what;
    EXPECT_EQ(*asked[i]->value, cases[i].want) << cases[i].what;
  }
  // A printer that told its name is not asked for the model id.
  EXPECT_EQ(printers[0]->identityQueries(), 2);
  // Case 7 answers the model with "A", too short for a name, so a third query fetches the id byte
  // 0x0A, shown as "ID 0x0A".
  EXPECT_EQ(printers[7]->identityQueries(), 3);
}

TEST(EscPosIdentify, TwoBytesAtOnceAClosedLinkAndNoListenerAreNoPrinter)
{
  ScriptedPeer twice;
  // Each 0x12 alone would pass as ready, but two bytes for one status query do not count as an
  // answer.
  twice.answers.insert(QByteArray("\x10\x04\x01", 3), QByteArray("\x12\x12", 2));
  ASSERT_TRUE(twice.start());
  ScriptedPeer closing;
  closing.closeAtOnce = true;
  ASSERT_TRUE(closing.start());
  auto probe = std::make_shared<TcpEscPosProbe>(std::make_shared<SocketTcpConnector>());
  const QString host = QStringLiteral("127.0.0.1");
  for (const quint16 port : {twice.port(), closing.port(), vtest::FakePrinter::closedPort()})
    EXPECT_EQ(vtest::resultOf([&] { return probe->identify(host, port, 600, std::nullopt); }), EscPosIdentity{})
        << port;
}

TEST(EscPosConnect, TheStateOfAConnectComesFromTheSocketsErrorKind)
{
  // Three sources can decide: the error kind, the message and the system's code. An unknown error
  // is settled by the text "Connection refused" or by 10061, and a host that is not found ends up
  // as a timeout.
  const struct {
    QAbstractSocket::SocketError error;
    const char* message;
    std::optional<int> code;
    TcpState want;
  } cases[] = {
      {QAbstractSocket::ConnectionRefusedError, "", std::nullopt, TcpState::refused},
      {QAbstractSocket::UnknownSocketError, "Connection refused", std::nullopt, TcpState::refused},
      {QAbstractSocket::NetworkError, "Network unreachable", std::nullopt, TcpState::unreachable},
      {QAbstractSocket::NetworkError, "", 113, TcpState::unreachable},
      {QAbstractSocket::NetworkError, "", 10065, TcpState::unreachable},
      {QAbstractSocket::UnknownSocketError, "", 10061, TcpState::refused},
      {QAbstractSocket::SocketTimeoutError, "", 10060, TcpState::timeout},
      {QAbstractSocket::HostNotFoundError, "Host not found", std::nullopt, TcpState::timeout},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tcpStateOf(c.error, QString::fromLatin1(c.message), c.code), c.want) << c.message << c.code.value_or(0);

  vtest::FakePrinter printer;
  ASSERT_TRUE(printer.start());
  auto probe = std::make_shared<TcpEscPosProbe>(std::make_shared<SocketTcpConnector>());
  const QString host = QStringLiteral("127.0.0.1");
  const std::optional<QString> from = host;
  EXPECT_EQ(vtest::resultOf([&] { return probe->connectState(host, printer.port(), from, 300); }), TcpState::open);
  EXPECT_EQ(vtest::resultOf([&] { return probe->connectState(host, vtest::FakePrinter::closedPort(), from, 300); }),
            TcpState::refused);
  // The byte count is final only after the connection has closed; read earlier, an empty buffer
  // would prove nothing.
  ASSERT_TRUE(printer.waitForClosed(1));
  EXPECT_TRUE(printer.bytes(0).isEmpty()) << "a connect check sends nothing";
}

}  // namespace
}  // namespace vel
