#pragma once
// One raw TCP connection to a printer, driven by the project's clock: every
// wait (connect, flush, close) ends at a clock deadline, so a test moves a
// fake clock instead of waiting. It counts the bytes the operating system
// has taken, which tells a write that failed before anything left from one
// whose bytes may already be on paper.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>

class QTcpSocket;

namespace vel {

class AsyncNotifier;

class TcpLinkError : public std::runtime_error {
 public:
  enum class Kind { socket, timeout };
  TcpLinkError(Kind kind, const QString& message) : std::runtime_error(message.toStdString()), kind_(kind) {}
  Kind kind() const { return kind_; }
  QString message() const { return QString::fromStdString(what()); }

 private:
  Kind kind_;
};

class TcpLink {
 public:
  ~TcpLink();
  TcpLink(const TcpLink&) = delete;
  TcpLink& operator=(const TcpLink&) = delete;

  // Connects from `source` (none: the system's choice) with the no-delay
  // option on. A refusal, or no connection within `timeoutMs`, throws
  // TcpLinkError of kind socket: to the caller both mean the printer cannot
  // be reached.
  static QCoro::Task<std::unique_ptr<TcpLink>> open(QHostAddress address, quint16 port,
                                                   std::optional<QHostAddress> source, qint64 timeoutMs);

  // Queues bytes; they leave on the next turn of the event loop.
  void write(const QByteArray& bytes);
  // Waits until every queued byte was taken by the system. Throws
  // TcpLinkError: kind timeout when `timeoutMs` ran out, socket otherwise.
  QCoro::Task<void> flush(qint64 timeoutMs);
  // As flush, and then, where the system tells (Linux), until the peer
  // acknowledged every byte: a receipt only handed to the system is lost
  // with it when the till is killed or the printer stops reading.
  QCoro::Task<void> flushAcknowledged(qint64 timeoutMs);
  // Closes, waiting at most `timeoutMs` for the close to finish; never throws.
  QCoro::Task<void> close(qint64 timeoutMs);

  // Waits until the peer sent something or `timeoutMs` passed; answers
  // what arrived (maybe nothing). Never throws.
  QCoro::Task<QByteArray> read(qint64 timeoutMs);

  bool isOpen() const;
  // Bytes the system has taken so far.
  qint64 handedOver() const { return handedOver_; }

 private:
  TcpLink();
  // Waits for the next event of the socket, or the deadline (false).
  QCoro::Task<bool> next(qint64 deadlineMs);
  QCoro::Task<void> flushUntil(qint64 timeoutMs, bool acknowledged);
  // Resumes the waiter of next(), if one waits.
  void wakeOnce();
  // Bytes the system holds that the peer has not acknowledged yet; 0 where
  // the system does not tell.
  qint64 unacknowledged() const;

  std::unique_ptr<QTcpSocket> socket_;
  std::unique_ptr<AsyncNotifier> poke_;
  bool armed_ = false;
  bool failed_ = false;
  QString failure_;
  qint64 handedOver_ = 0;
};

}  // namespace vel
