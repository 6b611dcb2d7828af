#pragma once
// Reading a printer's answers on an open connection: one byte, or an answer
// up to its NUL, each waiting no longer than it was given (on the till's
// clock). The socket outlives the reader.
#include <QtCore/QObject>
#include <QtNetwork/QTcpSocket>

#include <QCoroSignal>
#include <QCoroTask>
#include <optional>

#include "core/async/async_notifier.h"
#include "core/time/clock.h"

namespace vel {

// The bytes of one identification as they arrive: a read takes one byte,
// or the answer up to its NUL, waiting no longer than it was given.
class EscPosReader {
 public:
  explicit EscPosReader(QTcpSocket* socket) : socket_(socket)
  {
    QObject::connect(socket_, &QTcpSocket::readyRead, &poke_, [this] {
      buffer_ += socket_->readAll();
      wake();
    });
    QObject::connect(socket_, &QTcpSocket::disconnected, &poke_, [this] {
      closed_ = true;
      wake();
    });
    QObject::connect(socket_, &QTcpSocket::errorOccurred, &poke_, [this](QAbstractSocket::SocketError) {
      closed_ = true;
      wake();
    });
    buffer_ += socket_->readAll();
    if (socket_->state() != QAbstractSocket::ConnectedState) closed_ = true;
  }
  ~EscPosReader() { QObject::disconnect(socket_, nullptr, &poke_, nullptr); }
  EscPosReader(const EscPosReader&) = delete;
  EscPosReader& operator=(const EscPosReader&) = delete;

  // Sends a command; false when the connection cannot take it.
  bool send(const QByteArray& bytes)
  {
    if (closed_ || socket_->state() != QAbstractSocket::ConnectedState) return false;
    if (socket_->write(bytes) != bytes.size()) return false;
    socket_->flush();
    return true;
  }

  QCoro::Task<std::optional<quint8>> take(qint64 timeoutMs)
  {
    const qint64 deadline = Clock::nowMs() + timeoutMs;
    while (buffer_.isEmpty() && !closed_)
      if (!co_await next(deadline)) break;
    if (buffer_.isEmpty()) co_return std::nullopt;
    const quint8 b = quint8(buffer_.at(0));
    buffer_.remove(0, 1);
    co_return b;
  }

  QCoro::Task<QByteArray> takeUntilNul(qint64 timeoutMs)
  {
    const qint64 deadline = Clock::nowMs() + timeoutMs;
    while (!buffer_.contains('\0') && !closed_)
      if (!co_await next(deadline)) break;
    const qsizetype nul = buffer_.indexOf('\0');
    QByteArray out = nul < 0 ? buffer_ : buffer_.left(nul + 1);
    buffer_.remove(0, out.size());
    co_return out;
  }

 private:
  void wake()
  {
    if (!armed_) return;
    armed_ = false;
    emit poke_.fired();
  }
  // Waits for the next arrival or close, or the deadline (false).
  QCoro::Task<bool> next(qint64 deadlineMs)
  {
    const qint64 left = deadlineMs - Clock::nowMs();
    if (left <= 0) co_return false;
    bool timedOut = false;
    ClockTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &ClockTimer::timeout, &poke_, [this, &timedOut] {
      if (!armed_) return;
      timedOut = true;
      wake();
    });
    armed_ = true;
    timer.start(left);
    co_await qCoro(&poke_, &AsyncNotifier::fired);
    co_return !timedOut;
  }

  QTcpSocket* socket_;
  AsyncNotifier poke_;
  QByteArray buffer_;
  bool closed_ = false;
  bool armed_ = false;
};

}  // namespace vel
