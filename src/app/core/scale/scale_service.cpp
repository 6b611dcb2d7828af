#include "core/scale/scale_service.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QCoroTask>

#include "core/async/async_notifier.h"
#include "core/helpers/cache_helper.h"
#include "core/scale/scale_parsers.h"
#include "core/scale/serial_port.h"
#include "core/time/clock.h"

namespace {

// The test's wait: the first reading or the time-out, whichever is first.
struct ScaleTestWait {
  vel::AsyncNotifier ended;
  std::optional<vel::ScaleReading> reading;
  bool done = false;
  void finish(std::optional<vel::ScaleReading> r)
  {
    if (done) return;
    done = true;
    reading = std::move(r);
    emit ended.fired();
  }
};

std::optional<vel::ScaleConfig> storedScaleConfig(const std::optional<QString>& text)
{
  if (!text) return std::nullopt;
  const auto doc = nlohmann::ordered_json::parse(text->toStdString(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  return vel::ScaleConfig::fromJson(doc);
}

}  // namespace

namespace vel {

ScaleService::ScaleService(CacheHelper& prefs, std::shared_ptr<SerialPortBackend> ports, QObject* parent)
    : QObject(parent), prefs_(prefs), ports_(std::move(ports))
{
}

ScaleService::~ScaleService()
{
  if (driver_) {
    QObject::disconnect(subscription_);
    driver_->dispose();
    delete driver_.data();
  }
}

QCoro::Task<void> ScaleService::init()
{
  config_ = storedScaleConfig(prefs_.getDataString(kConfigKey)).value_or(ScaleConfig{});
  if (config_.enabled) co_await connectCurrent();
}

std::unique_ptr<ScaleDriver> ScaleService::buildDriver(const ScaleConfig& config,
                                                       std::shared_ptr<ScaleProtocolParser> parserOverride) const
{
  std::shared_ptr<ScaleProtocolParser> parser = parserOverride ? parserOverride : scaleParserFor(config.protocol);
  if (!parserOverride)
    if (const auto poll = config.pollCommand()) parser = std::make_shared<PollOverrideScaleParser>(parser, *poll);
  const bool streaming = parserOverride || !parser->pollRequest();
  const StabilityDetector detector = streaming ? StabilityDetector::streaming() : StabilityDetector::polled();
  switch (config.connectionType) {
    case ScaleConnectionType::serial:
      if (!config.serialPortName || config.serialPortName->isEmpty() || !ports_) return nullptr;
      return std::make_unique<WindowsSerialScaleDriver>(*ports_, *config.serialPortName, config.serialParams(), parser,
                                                        detector);
    case ScaleConnectionType::tcp:
      if (!config.tcpHost || !config.tcpPort) return nullptr;
      return std::make_unique<ScaleTcpDriver>(*config.tcpHost, *config.tcpPort, parser, detector);
    case ScaleConnectionType::bluetooth: return nullptr;
    case ScaleConnectionType::simulator: return std::make_unique<ScaleSimulatorDriver>();
  }
  return nullptr;
}

QCoro::Task<void> ScaleService::connectCurrent()
{
  std::unique_ptr<ScaleDriver> built = buildDriver(config_);
  if (!built) co_return;
  ScaleDriver* current = built.release();
  current->setParent(this);
  driver_ = current;
  subscription_ = QObject::connect(current, &ScaleDriver::reading, this, [this](const ScaleReading& r) {
    if (r.stable) lastStable_ = r;
    emit readings(r);
  });
  QPointer<ScaleService> self(this);
  QPointer<ScaleDriver> guard(current);
  co_await current->connect();
  if (!self || !guard || driver_ != current) co_return;
  emit connectionStatus(current->isConnected());
  // A serial or TCP link may have settled by then.
  Clock::singleShot(kStatusRepeatMs, current, [this, current] {
    if (driver_ == current) emit connectionStatus(current->isConnected());
  });
}

void ScaleService::forget(ScaleDriver* driver)
{
  driver->dispose();
  driver->deleteLater();
  if (driver_ == driver) driver_ = nullptr;
  lastStable_.reset();
}

QCoro::Task<void> ScaleService::dropDriver()
{
  QPointer<ScaleDriver> old = driver_;
  if (!old) co_return;
  QPointer<ScaleService> self(this);
  co_await old->disconnect();
  if (!self) co_return;
  QObject::disconnect(subscription_);
  if (old) forget(old);
  driver_ = nullptr;
  lastStable_.reset();
}

QCoro::Task<void> ScaleService::saveConfig(ScaleConfig config)
{
  config_ = config;
  QPointer<ScaleService> self(this);
  // The store takes the value at once and writes it on its own thread, in
  // order; the reconnect need not wait for the disk, and a caller on the
  // till's clock would otherwise wait on a thread it cannot see.
  prefs_.putString(kConfigKey, QString::fromStdString(config.toJson().dump()));
  co_await dropDriver();
  if (!self) co_return;
  if (config_.enabled)
    co_await connectCurrent();
  else
    emit connectionStatus(false);
}

QCoro::Task<void> ScaleService::releaseForProbe()
{
  QObject::disconnect(subscription_);
  QPointer<ScaleService> self(this);
  co_await dropDriver();
  if (!self) co_return;
  emit connectionStatus(false);
}

QCoro::Task<std::optional<ScaleReading>> ScaleService::testConnection()
{
  QPointer<ScaleService> self(this);
  if (!driver_ || !driver_->isConnected()) {
    co_await dropDriver();
    if (!self) co_return std::nullopt;
    co_await connectCurrent();
    if (!self) co_return std::nullopt;
  }
  if (!driver_) co_return std::nullopt;
  // An enabled simulator sends nothing while its pan stays as it is: what
  // it shows is the reading.
  if (config_.enabled)
    if (const std::optional<ScaleReading> now = driver_->shown()) co_return now;
  auto wait = std::make_shared<ScaleTestWait>();
  QObject::connect(this, &ScaleService::readings, &wait->ended, [wait](const ScaleReading& r) { wait->finish(r); });
  ClockTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &ClockTimer::timeout, &wait->ended, [wait] { wait->finish(std::nullopt); });
  timeout.start(kTestWaitMs);
  if (!wait->done) co_await qCoro(&wait->ended, &AsyncNotifier::fired);
  co_return std::optional<ScaleReading>(wait->reading);
}

QCoro::Task<void> ScaleService::tare()
{
  if (QPointer<ScaleDriver> d = driver_) co_await d->tare();
}

QList<SerialPortChoice> ScaleService::listSerialPorts() const
{
  QList<SerialPortChoice> out;
  if (!ports_) return out;
  for (const QString& name : ports_->listPorts()) out.append({name, name});
  return out;
}

}  // namespace vel
