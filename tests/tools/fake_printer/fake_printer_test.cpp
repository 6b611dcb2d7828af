/*
 * Drives the fake printer over real loopback sockets, with the printer living in the test's own
 * process. The printer files what it receives by connection, numbered from 0 in the order they
 * came, and the tests read those bytes back raw, as parsed commands or as images. It also answers
 * status queries on the same socket, from a drawer state that a pulse changes or from a byte the
 * test sets. Sending is asynchronous, so each test waits for a close, a byte count or a counter
 * before it compares anything.
 */
#include <gtest/gtest.h>

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>

#include <QtGui/QImage>

#include "fake_printer.h"
#include "test_support.h"

namespace vtest {
namespace {

TEST(FakePrinter, KeepsEachConnectionsBytesApart) {
  FakePrinter printer;
  ASSERT_TRUE(printer.start());
  ASSERT_NE(printer.port(), 0);

  // The length is given because the text holds a zero byte, where a plain C string would end: 2 +
  // 5 + 2 = 9 bytes.
  const QByteArray first("\x1b@first\x00\xff", 9);
  // Large enough that it may well reach the printer in several reads, which must be joined in
  // order.
  const QByteArray second(100000, '\x1d');
  for (const QByteArray& bytes : {first, second}) {
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, printer.port());
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write(bytes);
    ASSERT_TRUE(client.waitForBytesWritten(5000));
    client.disconnectFromHost();
    // The socket may already be disconnected here, and waiting on an unconnected socket only fails
    // with a warning.
    if (client.state() != QAbstractSocket::UnconnectedState)
      client.waitForDisconnected(5000);
  }
  ASSERT_TRUE(printer.waitForClosed(2));
  EXPECT_EQ(printer.connections(), 2);
  EXPECT_EQ(printer.bytes(0), first);
  EXPECT_EQ(printer.bytes(1), second);
  EXPECT_TRUE(printer.isClosed(0));
  EXPECT_EQ(printer.allBytes(), first + second);
  // An index past the last connection gives empty bytes.
  EXPECT_EQ(printer.bytes(2), QByteArray());
}

TEST(FakePrinter, AnOpenConnectionIsNotClosed) {
  FakePrinter printer;
  ASSERT_TRUE(printer.start());
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, printer.port());
  ASSERT_TRUE(client.waitForConnected(5000));
  client.write("ab");
  client.flush();
  ASSERT_TRUE(waitUntil([&] { return printer.bytes(0) == "ab"; }));
  EXPECT_FALSE(printer.isClosed(0));
  // This wait is meant to run out, so it is kept to 50 ms.
  EXPECT_FALSE(printer.waitForClosed(1, std::chrono::milliseconds(50)));
}

// A client that connects to the fake printer and reads its answers.
struct StatusTestClient {
  QTcpSocket socket;
  QByteArray received;

  explicit StatusTestClient(quint16 port) {
    // Answers are appended as they arrive; each is one byte, so the size of the buffer counts
    // them.
    QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port);
  }
  void send(const QByteArray& bytes) {
    socket.write(bytes);
    socket.flush();
  }
};

TEST(FakePrinter, AnswersStatusQueriesWithTheDrawerSensor) {
  FakePrinter printer;
  ASSERT_TRUE(printer.start());
  StatusTestClient client(printer.port());
  ASSERT_TRUE(client.socket.waitForConnected(5000));

  const QByteArray query("\x10\x04\x01", 3);
  client.send(query);
  ASSERT_TRUE(waitUntil([&] { return client.received.size() == 1; }));
  EXPECT_EQ(quint8(client.received[0]), 0x12);

  // A pulse flips the sensor; a query split across writes is answered once.
  client.send(QByteArray("\x1b\x40\x1b\x70\x30\x33\x30\x10", 8));
  // The write above ends with 0x10, the first byte of a query. Waiting for the drawer to open
  // proves that write was handled before the other two bytes go out.
  ASSERT_TRUE(waitUntil([&] { return printer.drawerOpen(); }));
  client.send(QByteArray("\x04\x01", 2));
  ASSERT_TRUE(waitUntil([&] { return client.received.size() == 2; }));
  // 0x16 differs from the earlier 0x12 in the bit 0x04, which carries the drawer sensor.
  EXPECT_EQ(quint8(client.received[1]), 0x16);

  // Bytes of the wrong form go out as they are; none answers nothing.
  printer.setStatusByte(quint8(0xFF));
  client.send(query);
  ASSERT_TRUE(waitUntil([&] { return client.received.size() == 3; }));
  EXPECT_EQ(quint8(client.received[2]), 0xFF);
  printer.setStatusByte(std::nullopt);
  client.send(query);
  // A silent printer gives no byte to wait for, so the query counter is used: this is the fourth.
  // Without the wait, the query could be handled after the next status byte is set and be answered
  // with it.
  ASSERT_TRUE(waitUntil([&] { return printer.statusQueries() == 4; }));
  printer.setStatusByte(quint8(0x00));
  client.send(query);
  ASSERT_TRUE(waitUntil([&] { return client.received.size() >= 4; }));
  // Five queries gave four bytes, so the silent one left no trace.
  EXPECT_EQ(client.received.toHex(), QByteArray("1216ff00"));
}

TEST(FakePrinter, ReadsBackRasterImages) {
  FakePrinter printer;
  ASSERT_TRUE(printer.start());
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, printer.port());
  ASSERT_TRUE(client.waitForConnected(5000));
  // Two rows of 16 dots: the first dot of row 0 and the last of row 1.
  client.write(QByteArray::fromHex("1b40" "1b6131" "1c2e" "1d763000" "0200" "0200" "8000" "0001" "1d5630"));
  client.disconnectFromHost();
  ASSERT_TRUE(printer.waitForClosed(1));
  const QList<QImage> images = printer.rasters(0);
  ASSERT_EQ(images.size(), 1);
  // The raster header gives the width in bytes and the height in rows, low byte first: 02 00 is 2
  // bytes, or 16 dots, and 02 00 is 2 rows.
  ASSERT_EQ(images[0].size(), QSize(16, 2));
  // A set bit prints black: 80 00 sets dot 0 of row 0, and 00 01 sets dot 15 of row 1.
  EXPECT_EQ(qRed(images[0].pixel(0, 0)), 0);
  EXPECT_EQ(qRed(images[0].pixel(1, 0)), 255);
  EXPECT_EQ(qRed(images[0].pixel(15, 1)), 0);
  EXPECT_EQ(qRed(images[0].pixel(0, 1)), 255);
  const EscPosParse parse = printer.commands(0);
  EXPECT_TRUE(parse.complete);
  // The cut is recognised as the last command when the raster takes exactly its 2 x 2 = 4 data
  // bytes.
  EXPECT_EQ(parse.items.last().kind, EscPosItem::cut);
}

}  // namespace
}  // namespace vtest
