#include <gtest/gtest.h>

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>

#include "fake_printer.h"
#include "test_support.h"

namespace vtest {
namespace {

TEST(FakePrinter, KeepsEachConnectionsBytesApart) {
  FakePrinter printer;
  ASSERT_TRUE(printer.start());
  ASSERT_NE(printer.port(), 0);

  const QByteArray first("\x1b@first\x00\xff", 9);
  const QByteArray second(100000, '\x1d');
  for (const QByteArray& bytes : {first, second}) {
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, printer.port());
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write(bytes);
    ASSERT_TRUE(client.waitForBytesWritten(5000));
    client.disconnectFromHost();
    if (client.state() != QAbstractSocket::UnconnectedState)
      client.waitForDisconnected(5000);
  }
  ASSERT_TRUE(printer.waitForClosed(2));
  EXPECT_EQ(printer.connections(), 2);
  EXPECT_EQ(printer.bytes(0), first);
  EXPECT_EQ(printer.bytes(1), second);
  EXPECT_TRUE(printer.isClosed(0));
  EXPECT_EQ(printer.allBytes(), first + second);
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
  EXPECT_FALSE(printer.waitForClosed(1, std::chrono::milliseconds(50)));
}

}  // namespace
}  // namespace vtest
