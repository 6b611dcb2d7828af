/*
 * Keeps a link to a scale open over a serial port or a TCP socket, and imitates a scale in memory.
 * Incoming bytes pass through the frame processor, and the readings it gives back go out one at a
 * time as a signal. On both real links a failed open or a later error ends in lost(), which drops
 * the link and starts a timer that tries again after 3 s. disposed_ blocks that retry, so it is
 * set before a link is torn down for good. The simulator has no bytes to parse: single-shot timers
 * replay an item settling on the pan.
 */
#include "core/scale/scale_driver.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QtNetwork/QTcpSocket>

#include <algorithm>
#include <cmath>

#include "core/async/async_notifier.h"
#include "core/scale/scale_parsers.h"
#include "core/time/clock.h"

namespace {

std::unique_ptr<vel::ClockTimer> scaleTimer(bool singleShot)
{
  auto t = std::make_unique<vel::ClockTimer>();
  t->setSingleShot(singleShot);
  return t;
}

// What a TCP connect waits on: the first of connected, an error or the
// time-out, each able to come only once.
struct ScaleTcpAttempt {
  vel::AsyncNotifier settledSignal;
  bool settled = false;
  bool ok = false;
  // ok is set before the signal goes out, because the waiting coroutine may resume inside the emit
  // and read it. After an error at 40 ms, the time-out at 5000 ms finds settled true and changes
  // nothing.
  void settle(bool connected)
  {
    if (settled) return;
    settled = true;
    ok = connected;
    emit settledSignal.fired();
  }
};

}  // namespace

namespace vel {

// ---- serial ----

WindowsSerialScaleDriver::WindowsSerialScaleDriver(SerialPortBackend& ports, QString portName,
                                                   ScaleSerialParams params,
                                                   std::shared_ptr<ScaleProtocolParser> parser,
                                                   StabilityDetector detector, QObject* parent)
    : ScaleDriver(parent),
      ports_(ports),
      portName_(std::move(portName)),
      params_(std::move(params)),
      frames_(std::move(parser), detector),
      reconnect_(scaleTimer(true)),
      unplugWatch_(scaleTimer(false)),
      poll_(scaleTimer(false))
{
  QObject::connect(reconnect_.get(), &ClockTimer::timeout, this, [this] { open(); });
  QObject::connect(unplugWatch_.get(), &ClockTimer::timeout, this, [this] {
    // A pulled adapter may leave the port silent without a failure, so a name gone from the port
    // list, checked every 2 s, counts as a loss too.
    if (connected_ && !ports_.listPorts().contains(portName_)) lost();
  });
  QObject::connect(poll_.get(), &ClockTimer::timeout, this, [this] {
    const auto bytes = frames_.parser().pollRequest();
    if (bytes && connected_ && port_ && port_->isOpen()) port_->write(*bytes);
  });
}

WindowsSerialScaleDriver::~WindowsSerialScaleDriver()
{
  disposed_ = true;
  closePort();
}

QCoro::Task<void> WindowsSerialScaleDriver::connect()
{
  // A failed open completes normally too, with the retry timer already running.
  open();
  co_return;
}

void WindowsSerialScaleDriver::open()
{
  if (disposed_) return;
  if (!ports_.listPorts().contains(portName_)) {
    lost();
    return;
  }
  std::unique_ptr<SerialPort> port = ports_.create(portName_);
  if (!port || !port->open(params_)) {
    port.reset();
    lost();
    return;
  }
  closePort();
  port_ = std::move(port);
  connected_ = true;
  // Half a line from the previous link would otherwise be joined to the first bytes of this one.
  frames_.reset();
  QObject::connect(port_.get(), &SerialPort::received, this, &WindowsSerialScaleDriver::onChunk);
  QObject::connect(port_.get(), &SerialPort::failed, this, &WindowsSerialScaleDriver::lost);
  unplugWatch_->start(kUnplugCheckMs);
  startPolling();
}

void WindowsSerialScaleDriver::onChunk(const QByteArray& chunk)
{
  if (disposed_ || !connected_) return;
  for (const ScaleReading& r : frames_.addBytes(chunk)) {
    // A slot on reading may dispose the driver; the chunk's remaining readings then stay unsent.
    if (disposed_) return;
    emit reading(r);
  }
}

void WindowsSerialScaleDriver::startPolling()
{
  poll_->stop();
  // Only a protocol that gives a request is polled. The one obtained here is not sent: the first
  // write comes from the timer, 400 ms later.
  if (frames_.parser().pollRequest()) poll_->start(kPollMs);
}

void WindowsSerialScaleDriver::closePort()
{
  poll_->stop();
  unplugWatch_->stop();
  if (!port_) return;
  // Cut before the close, so nothing the port emits while closing can re-enter lost() or
  // onChunk().
  port_->QObject::disconnect(this);
  port_->close();
  // The port may be the sender of the signal that got us here.
  port_.release()->deleteLater();
}

void WindowsSerialScaleDriver::lost()
{
  connected_ = false;
  closePort();
  if (disposed_) return;
  reconnect_->start(kReconnectMs);
}

QCoro::Task<void> WindowsSerialScaleDriver::disconnect()
{
  // Without this stop a pending retry would reopen the port. disposed_ stays false, so a later
  // connect() still works.
  reconnect_->stop();
  closePort();
  connected_ = false;
  co_return;
}

QCoro::Task<void> WindowsSerialScaleDriver::tare() { co_return; }

void WindowsSerialScaleDriver::dispose()
{
  disposed_ = true;
  reconnect_->stop();
  closePort();
  connected_ = false;
}

// ---- TCP ----

ScaleTcpDriver::ScaleTcpDriver(QString host, int port, std::shared_ptr<ScaleProtocolParser> parser,
                               StabilityDetector detector, QObject* parent)
    : ScaleDriver(parent),
      host_(std::move(host)),
      port_(port),
      frames_(std::move(parser), detector),
      reconnect_(scaleTimer(true)),
      poll_(scaleTimer(false))
{
  QObject::connect(reconnect_.get(), &ClockTimer::timeout, this, [this] { connect(); });
  QObject::connect(poll_.get(), &ClockTimer::timeout, this, [this] {
    const auto bytes = frames_.parser().pollRequest();
    if (bytes && connected_ && socket_ && socket_->state() == QAbstractSocket::ConnectedState) socket_->write(*bytes);
  });
}

ScaleTcpDriver::~ScaleTcpDriver()
{
  disposed_ = true;
  dropSocket();
}

QCoro::Task<void> ScaleTcpDriver::connect()
{
  if (disposed_) co_return;
  reconnect_->stop();
  poll_->stop();
  dropSocket();
  connected_ = false;
  // If the count is 4 here and disconnect() makes it 5 during the wait, the comparison after the
  // wait fails and the new socket is discarded.
  const quint64 epoch = epoch_;
  // The driver may be deleted during the wait, so self is tested before any member is touched.
  QPointer<ScaleTcpDriver> self(this);
  auto attempt = std::make_shared<ScaleTcpAttempt>();
  auto socket = std::make_unique<QTcpSocket>();
  QTcpSocket* raw = socket.get();
  QObject::connect(raw, &QTcpSocket::connected, &attempt->settledSignal, [attempt] { attempt->settle(true); });
  QObject::connect(raw, &QTcpSocket::errorOccurred, &attempt->settledSignal, [attempt] { attempt->settle(false); });
  ClockTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &ClockTimer::timeout, &attempt->settledSignal, [attempt] { attempt->settle(false); });
  timeout.start(kTcpConnectTimeoutMs);
  raw->connectToHost(host_, quint16(port_));
  // A connect that fails at once may have settled already, and waiting for a signal that has been
  // sent would never end.
  if (!attempt->settled) co_await qCoro(&attempt->settledSignal, &AsyncNotifier::fired);
  // Frees the socket lambdas' hold on the attempt and leaves later socket errors to lost().
  QObject::disconnect(raw, nullptr, &attempt->settledSignal, nullptr);
  // Disconnected or disposed while the connection was under way: it ends here.
  if (!self || self->disposed_ || self->epoch_ != epoch) co_return;
  if (!attempt->ok) {
    // The failed socket still belongs to the local unique_ptr and goes with it; lost() arranges
    // the retry.
    lost();
    co_return;
  }
  // Ownership passes from the local pointer to the driver, as QObject parent; dropSocket() ends it
  // earlier.
  socket_ = socket.release();
  socket_->setParent(this);
  connected_ = true;
  frames_.reset();
  QObject::connect(socket_, &QTcpSocket::readyRead, this, [this] {
    if (!socket_ || disposed_) return;
    for (const ScaleReading& r : frames_.addBytes(socket_->readAll())) {
      // A slot may have disconnected or disposed the driver during the previous emit.
      if (disposed_ || !connected_) return;
      emit reading(r);
    }
  });
  // One failure can raise both signals. The first runs lost(), whose dropSocket() cuts the other.
  QObject::connect(socket_, &QTcpSocket::disconnected, this, &ScaleTcpDriver::lost);
  QObject::connect(socket_, &QTcpSocket::errorOccurred, this, &ScaleTcpDriver::lost);
  startPolling();
}

void ScaleTcpDriver::startPolling()
{
  poll_->stop();
  if (frames_.parser().pollRequest()) poll_->start(kPollMs);
}

void ScaleTcpDriver::dropSocket()
{
  if (!socket_) return;
  QTcpSocket* s = socket_;
  socket_ = nullptr;
  s->QObject::disconnect(this);
  s->abort();
  // Deletion waits for the event loop, since the socket may be the sender of the signal being
  // handled.
  s->deleteLater();
}

void ScaleTcpDriver::lost()
{
  connected_ = false;
  poll_->stop();
  dropSocket();
  if (disposed_) return;
  reconnect_->start(kReconnectMs);
}

QCoro::Task<void> ScaleTcpDriver::disconnect()
{
  ++epoch_;
  reconnect_->stop();
  poll_->stop();
  dropSocket();
  connected_ = false;
  co_return;
}

QCoro::Task<void> ScaleTcpDriver::tare() { co_return; }

void ScaleTcpDriver::dispose()
{
  disposed_ = true;
  ++epoch_;
  reconnect_->stop();
  poll_->stop();
  dropSocket();
  connected_ = false;
}

// ---- simulator ----

ScaleSimulatorDriver::ScaleSimulatorDriver(QObject* parent)
    : ScaleDriver(parent), rng_(QRandomGenerator::system()->generate())
{
}

// Defaulted here, where ClockTimer is complete, because the unique_ptrs in pending_ need that to
// delete it.
ScaleSimulatorDriver::~ScaleSimulatorDriver() = default;

QCoro::Task<void> ScaleSimulatorDriver::connect()
{
  if (!disposed_) connected_ = true;
  co_return;
}

QCoro::Task<void> ScaleSimulatorDriver::disconnect()
{
  // weightKg_ is kept, so shown() gives the same weight after a reconnect.
  connected_ = false;
  cancelPending();
  co_return;
}

QCoro::Task<void> ScaleSimulatorDriver::tare()
{
  weightKg_ = 0;
  if (connected_) emit reading(ScaleReading{0, true, QString()});
  co_return;
}

void ScaleSimulatorDriver::dispose()
{
  disposed_ = true;
  connected_ = false;
  cancelPending();
}

void ScaleSimulatorDriver::later(qint64 ms, std::function<void()> step)
{
  auto t = scaleTimer(true);
  // With the driver as context, a step can't run once the driver is deleted.
  QObject::connect(t.get(), &ClockTimer::timeout, this, std::move(step));
  t->start(ms);
  pending_.push_back(std::move(t));
}

void ScaleSimulatorDriver::cancelPending()
{
  // A step's own timer may be the one that got us here.
  for (auto& t : pending_) {
    t->stop();
    t.release()->deleteLater();
  }
  pending_.clear();
}

std::optional<ScaleReading> ScaleSimulatorDriver::shown() const
{
  if (!connected_) return std::nullopt;
  // Fired timers stay in pending_ until the next item or a cancel, so a non-empty list alone
  // doesn't mean the weight is still settling.
  const bool settling =
      std::any_of(pending_.begin(), pending_.end(), [](const std::unique_ptr<ClockTimer>& t) { return t && t->isActive(); });
  return ScaleReading{weightKg_, !settling, QStringLiteral("SIM")};
}

void ScaleSimulatorDriver::putItem(double kg)
{
  if (!connected_) return;
  // Fired timers are dropped with the next item; one handling keeps at most five.
  std::erase_if(pending_, [](std::unique_ptr<ClockTimer>& t) {
    if (t->isActive()) return false;
    t.release()->deleteLater();
    return true;
  });
  for (int i = 0; i < kSettleSteps; ++i) {
    const double noise = rng_.generateDouble() * 0.02 - 0.01;
    later(i * kSettleStepMs, [this, i, kg, noise] {
      if (!connected_) return;
      const bool last = i == kSettleSteps - 1;
      // For 1 kg the steps at 0, 120, 240 and 360 ms give about 0.2, 0.4, 0.6 and 0.8 kg, each
      // within 0.01, and the one at 480 ms gives exactly 1 kg as stable. The clamp matters for
      // light items, where the noise could push the weight below zero.
      const double w = last ? kg : std::max(0.0, (i + 1) / double(kSettleSteps) * kg + noise);
      weightKg_ = w;
      emit reading(ScaleReading{w, last, QStringLiteral("SIM")});
    });
  }
}

void ScaleSimulatorDriver::putRandomItem()
{
  // Gives 0.05 to 3 kg, rounded to whole grams.
  const double kg = std::round((rng_.generateDouble() * 2.95 + 0.05) * 1000.0) / 1000.0;
  putItem(kg);
}

void ScaleSimulatorDriver::removeItem()
{
  if (!connected_) return;
  emit reading(ScaleReading{0, false, QStringLiteral("SIM")});
  // Until this fires, weightKg_ holds the old weight and shown() reports it as unstable.
  later(kRemoveSettleMs, [this] {
    if (!connected_) return;
    weightKg_ = 0;
    emit reading(ScaleReading{0, true, QStringLiteral("SIM")});
  });
}

}  // namespace vel
