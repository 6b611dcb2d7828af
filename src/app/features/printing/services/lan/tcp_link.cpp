/*
 * Wraps a Qt TCP socket so that coroutines can connect, write, flush, read and close with
 * deadlines. Socket signals update the byte count and the first error, then wake the waiter
 * through one notifier. The waiting methods share one pattern: check the socket's state, suspend
 * in next, and check again, since a wake says only that something happened. There is a single
 * armed flag, so only one of them may be waiting on a link at a time.
 */
#include "features/printing/services/lan/tcp_link.h"

#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

#ifdef __linux__
#include <linux/sockios.h>
#include <sys/ioctl.h>
#endif

#include <QCoroSignal>

#include "core/async/async_notifier.h"
#include "core/time/clock.h"

namespace vel {

namespace {
// Milliseconds between two looks at the system's send queue while waiting for acknowledgements.
constexpr int kAckPollMs = 5;
}  // namespace

TcpLink::TcpLink() : socket_(std::make_unique<QTcpSocket>()), poke_(std::make_unique<AsyncNotifier>()) {
  // Every socket event wakes the one waiter at most once per wait: a burst
  // of events before it resumes must not resume it twice.
  auto wake = [this] { wakeOnce(); };
  QObject::connect(socket_.get(), &QTcpSocket::connected, poke_.get(), wake);
  QObject::connect(socket_.get(), &QTcpSocket::disconnected, poke_.get(), wake);
  QObject::connect(socket_.get(), &QTcpSocket::stateChanged, poke_.get(), wake);
  QObject::connect(socket_.get(), &QTcpSocket::readyRead, poke_.get(), wake);
  // Qt reports here what has moved from its own buffer to the system, not what the peer received.
  // writeLan uses the sum to tell whether part of a print may be out.
  QObject::connect(socket_.get(), &QTcpSocket::bytesWritten, poke_.get(), [this, wake](qint64 n) {
    handedOver_ += n;
    wake();
  });
  QObject::connect(socket_.get(), &QTcpSocket::errorOccurred, poke_.get(), [this, wake](QAbstractSocket::SocketError) {
    // The first error is kept, as later ones are often just its consequences. Qt also reports the
    // peer closing the connection as an error, so that marks the link failed for good.
    if (!failed_) {
      failed_ = true;
      failure_ = socket_->errorString();
    }
    wake();
  });
}

TcpLink::~TcpLink() {
  // Disconnected first: aborting emits the signals the lambdas above read.
  QObject::disconnect(socket_.get(), nullptr, poke_.get(), nullptr);
  socket_->abort();
}

void TcpLink::wakeOnce() {
  if (armed_) {
    // Cleared before the signal: a waiter that resumes inside the emit may arm the next wait,
    // which clearing afterwards would wipe out.
    armed_ = false;
    emit poke_->fired();
  }
}

// True when an event came, false when time ran out. A deadline already past returns false without
// suspending. Events that come while nobody waits are not stored, so callers must check the state
// right before calling.
QCoro::Task<bool> TcpLink::next(qint64 deadlineMs) {
  const qint64 left = deadlineMs - Clock::nowMs();
  if (left <= 0) co_return false;
  bool timedOut = false;
  ClockTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &ClockTimer::timeout, poke_.get(), [this, &timedOut] {
    // If a socket event has already woken the waiter, the flag is down and a late timeout changes
    // nothing.
    if (armed_) {
      timedOut = true;
      armed_ = false;
      emit poke_->fired();
    }
  });
  armed_ = true;
  timer.start(left);
  co_await qCoro(poke_.get(), &AsyncNotifier::fired);
  co_return !timedOut;
}

QCoro::Task<std::unique_ptr<TcpLink>> TcpLink::open(QHostAddress address, quint16 port,
                                                    std::optional<QHostAddress> source, qint64 timeoutMs) {
  std::unique_ptr<TcpLink> link(new TcpLink());
  QTcpSocket& socket = *link->socket_;
  // A source that cannot be bound leaves the choice to the system.
  if (source && !socket.bind(*source, 0)) socket.abort();
  const qint64 deadline = Clock::nowMs() + timeoutMs;
  socket.connectToHost(address, port);
  while (socket.state() != QAbstractSocket::ConnectedState) {
    // Checked before waiting because the attempt may have failed already, in which case no further
    // event need come. Throwing destroys the link, whose destructor aborts the socket.
    if (link->failed_ || socket.state() == QAbstractSocket::UnconnectedState) {
      const QString why = link->failed_ ? link->failure_ : QStringLiteral("connection closed");
      throw TcpLinkError(TcpLinkError::Kind::socket, QStringLiteral("Connect failed: ") + why);
    }
    if (!co_await link->next(deadline)) {
      // A connect timeout carries the socket kind; the timeout kind is thrown by the flushes.
      throw TcpLinkError(TcpLinkError::Kind::socket,
                         QStringLiteral("Connect timed out after %1 ms").arg(timeoutMs));
    }
  }
  // Turns off the delay that collects small writes, so short commands go out without waiting for
  // earlier data to be acknowledged.
  socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  co_return link;
}

void TcpLink::write(const QByteArray& bytes) {
  // This only queues, and the sending goes on from the event loop. On a link that is no longer
  // connected the bytes are dropped, which shows when the following flush throws.
  if (socket_->state() == QAbstractSocket::ConnectedState) socket_->write(bytes);
}

QCoro::Task<void> TcpLink::flush(qint64 timeoutMs) { co_await flushUntil(timeoutMs, false); }

QCoro::Task<void> TcpLink::flushAcknowledged(qint64 timeoutMs) { co_await flushUntil(timeoutMs, true); }

QCoro::Task<void> TcpLink::flushUntil(qint64 timeoutMs, bool acknowledged) {
  const qint64 deadline = Clock::nowMs() + timeoutMs;
  for (;;) {
    // Tested ahead of the queue, so a connection lost after the last byte was handed over still
    // counts as a failed write.
    if (failed_ || socket_->state() != QAbstractSocket::ConnectedState) {
      const QString why = failed_ ? failure_ : QStringLiteral("connection closed");
      throw TcpLinkError(TcpLinkError::Kind::socket, QStringLiteral("Write failed: ") + why);
    }
    const bool queued = socket_->bytesToWrite() > 0;
    if (!queued && (!acknowledged || unacknowledged() == 0)) co_return;
    // An acknowledgement raises no event: look again shortly, as long as the
    // deadline on the project's clock allows.
    if (!queued) QTimer::singleShot(kAckPollMs, poke_.get(), [this] { wakeOnce(); });
    if (!co_await next(deadline)) {
      throw TcpLinkError(TcpLinkError::Kind::timeout,
                         QStringLiteral("Flush timed out after %1 ms").arg(timeoutMs));
    }
  }
}

QCoro::Task<void> TcpLink::close(qint64 timeoutMs) {
  if (socket_->state() == QAbstractSocket::UnconnectedState) co_return;
  const qint64 deadline = Clock::nowMs() + timeoutMs;
  // Qt sends what is still queued before it disconnects, and the loop gives it until the deadline.
  // With a timeout of 0 the first wait fails and the abort discards the rest.
  socket_->disconnectFromHost();
  while (socket_->state() != QAbstractSocket::UnconnectedState) {
    if (!co_await next(deadline)) break;
  }
  socket_->abort();
}

// Returns whatever has arrived first, which may be just part of an answer. Bytes already buffered
// come back without waiting, even after the peer closed; a timeout or a closed link with nothing
// buffered gives an empty array, not an error.
QCoro::Task<QByteArray> TcpLink::read(qint64 timeoutMs) {
  const qint64 deadline = Clock::nowMs() + timeoutMs;
  while (socket_->bytesAvailable() == 0 && socket_->state() == QAbstractSocket::ConnectedState) {
    if (!co_await next(deadline)) break;
  }
  co_return socket_->readAll();
}

qint64 TcpLink::unacknowledged() const {
#ifdef __linux__
  int pending = 0;
  // SIOCOUTQ gives the bytes in the send queue that the peer has not acknowledged. Where it is
  // unavailable or fails the result is 0, and flushAcknowledged then ends as soon as flush would.
  if (::ioctl(int(socket_->socketDescriptor()), SIOCOUTQ, &pending) == 0) return pending;
#endif
  return 0;
}

bool TcpLink::isOpen() const { return !failed_ && socket_->state() == QAbstractSocket::ConnectedState; }

}  // namespace vel
