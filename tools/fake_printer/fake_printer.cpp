#include "fake_printer.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace vtest {

FakePrinter::FakePrinter(QObject* parent) : QObject(parent) {
  connect(&server_, &QTcpServer::newConnection, this, &FakePrinter::accept);
}

FakePrinter::~FakePrinter() { stop(); }

bool FakePrinter::start(quint16 port) { return server_.listen(QHostAddress::LocalHost, port); }

void FakePrinter::stop() { server_.close(); }

quint16 FakePrinter::port() const { return server_.serverPort(); }

QByteArray FakePrinter::bytes(int connection) const {
  return connection >= 0 && connection < records_.size() ? records_[connection].bytes : QByteArray();
}

bool FakePrinter::isClosed(int connection) const {
  return connection >= 0 && connection < records_.size() && records_[connection].closed;
}

QByteArray FakePrinter::allBytes() const {
  QByteArray out;
  for (const Record& record : records_)
    out += record.bytes;
  return out;
}

void FakePrinter::accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    const int index = int(records_.size());
    records_.append(Record{});
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, index] { take(index, socket, socket->readAll()); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket, index] {
      take(index, nullptr, socket->readAll());
      records_[index].closed = true;
      socket->deleteLater();
      emit connectionClosed(index);
    });
    emit connectionOpened(index);
    // Bytes that came with the connection itself.
    if (socket->bytesAvailable() > 0)
      take(index, socket, socket->readAll());
  }
}

void FakePrinter::take(int index, QTcpSocket* socket, const QByteArray& bytes) {
  if (bytes.isEmpty())
    return;
  Record& record = records_[index];
  record.bytes += bytes;
  // Only whole commands are acted on; a command split across reads waits
  // for the rest.
  const EscPosParse parse = parseEscPos(record.bytes.mid(record.answeredUpTo));
  record.answeredUpTo += parse.consumed;
  for (const EscPosItem& item : parse.items) {
    if (item.kind == EscPosItem::drawerPulse) {
      drawerOpen_ = !drawerOpen_;
    } else if (item.kind == EscPosItem::statusQuery) {
      ++statusQueries_;
      if (!status_ || !socket)
        continue;
      quint8 answer = *status_;
      if ((answer & 0x93) == 0x12)
        answer = drawerOpen_ ? quint8(answer | 0x04) : quint8(answer & ~0x04);
      socket->write(QByteArray(1, char(answer)));
    }
  }
  emit bytesReceived(index);
}

bool FakePrinter::waitForClosed(int count, std::chrono::milliseconds guard) {
  auto closedCount = [this] {
    int n = 0;
    for (const Record& record : records_)
      n += record.closed ? 1 : 0;
    return n;
  };
  if (closedCount() >= count)
    return true;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  connect(this, &FakePrinter::connectionClosed, &loop, [&] {
    if (closedCount() >= count)
      loop.quit();
  });
  timer.start(guard);
  loop.exec();
  return closedCount() >= count;
}

}  // namespace vtest
