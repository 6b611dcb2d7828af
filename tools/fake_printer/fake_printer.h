#pragma once
// A stand-in for a network receipt printer, for tests and local runs: it
// listens on 127.0.0.1 (raw TCP, as a printer's port 9100 does) and keeps
// every byte each connection sent, one record per connection in the order
// they were accepted. It answers nothing yet.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <chrono>

class QTcpSocket;

namespace vtest {

class FakePrinter : public QObject {
  Q_OBJECT

 public:
  explicit FakePrinter(QObject* parent = nullptr);
  ~FakePrinter() override;

  // Listens on 127.0.0.1; port 0 lets the system choose (read it with port()).
  bool start(quint16 port = 0);
  void stop();
  quint16 port() const;

  // Connections accepted so far, and what each one sent (until now).
  int connections() const { return int(records_.size()); }
  QByteArray bytes(int connection) const;
  bool isClosed(int connection) const;
  // Every byte of every connection, in order of connection.
  QByteArray allBytes() const;

  // Runs the event loop until `count` connections have been closed by their
  // sender, or the guard time ran out; answers whether they were.
  bool waitForClosed(int count, std::chrono::milliseconds guard = std::chrono::seconds(20));

 signals:
  void connectionOpened(int connection);
  void bytesReceived(int connection);
  void connectionClosed(int connection);

 private:
  struct Record {
    QByteArray bytes;
    bool closed = false;
  };

  void accept();

  QTcpServer server_;
  QList<Record> records_;
};

}  // namespace vtest
