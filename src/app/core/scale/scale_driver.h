#pragma once
// A scale driver owns the link to one scale: it opens it, keeps it open by
// reconnecting on its own after any failure, polls when the protocol needs
// it, and emits every reading. Built and owned by the scale service (the
// diagnosis builds short-lived ones through it); never reused after
// dispose. No operation fails to its caller: a wrong port, a missing
// adapter or a refused connection shows only as isConnected staying false.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>

#include <memory>
#include <optional>
#include <vector>

#include "core/scale/scale_frames.h"
#include "core/scale/serial_port.h"

class QTcpSocket;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class ClockTimer;

class ScaleDriver : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kReconnectMs = 3000;
  static constexpr qint64 kUnplugCheckMs = 2000;
  static constexpr qint64 kPollMs = 400;
  static constexpr qint64 kTcpConnectTimeoutMs = 5000;

  using QObject::QObject;
  virtual bool isConnected() const = 0;
  virtual QCoro::Task<void> connect() = 0;
  virtual QCoro::Task<void> disconnect() = 0;
  virtual QCoro::Task<void> tare() = 0;
  // Final: no timer, no reading after it.
  virtual void dispose() = 0;
  virtual std::optional<ScaleFrameStats> stats() const { return std::nullopt; }
  // What a scale that speaks only when its weight changes shows now (none:
  // a scale that answers polls or streams, whose next frame tells).
  virtual std::optional<ScaleReading> shown() const { return std::nullopt; }

 signals:
  void reading(const vel::ScaleReading& reading);
};

// A scale on a serial port (COM or USB-serial adapter).
class WindowsSerialScaleDriver final : public ScaleDriver {
  Q_OBJECT

 public:
  WindowsSerialScaleDriver(SerialPortBackend& ports, QString portName, ScaleSerialParams params,
                           std::shared_ptr<ScaleProtocolParser> parser, StabilityDetector detector,
                           QObject* parent = nullptr);
  ~WindowsSerialScaleDriver() override;

  bool isConnected() const override { return connected_; }
  QCoro::Task<void> connect() override;
  QCoro::Task<void> disconnect() override;
  QCoro::Task<void> tare() override;
  void dispose() override;
  std::optional<ScaleFrameStats> stats() const override { return frames_.stats(); }
  const QString& portName() const { return portName_; }
  const ScaleSerialParams& params() const { return params_; }
  const StabilityDetector& detector() const { return frames_.detector(); }

 private:
  void open();
  void lost();
  void closePort();
  void startPolling();
  void onChunk(const QByteArray& chunk);

  SerialPortBackend& ports_;
  QString portName_;
  ScaleSerialParams params_;
  SerialFrameProcessor frames_;
  std::unique_ptr<SerialPort> port_;
  bool connected_ = false;
  bool disposed_ = false;
  std::unique_ptr<ClockTimer> reconnect_;
  std::unique_ptr<ClockTimer> unplugWatch_;
  std::unique_ptr<ClockTimer> poll_;
};

// A networked scale on a raw TCP port.
class ScaleTcpDriver final : public ScaleDriver {
  Q_OBJECT

 public:
  ScaleTcpDriver(QString host, int port, std::shared_ptr<ScaleProtocolParser> parser, StabilityDetector detector,
                 QObject* parent = nullptr);
  ~ScaleTcpDriver() override;

  bool isConnected() const override { return connected_; }
  QCoro::Task<void> connect() override;
  QCoro::Task<void> disconnect() override;
  QCoro::Task<void> tare() override;
  void dispose() override;
  std::optional<ScaleFrameStats> stats() const override { return frames_.stats(); }
  const StabilityDetector& detector() const { return frames_.detector(); }

 private:
  void lost();
  void dropSocket();
  void startPolling();

  QString host_;
  int port_;
  SerialFrameProcessor frames_;
  QTcpSocket* socket_ = nullptr;
  // Raised by disconnect and dispose: a connection begun before completes
  // into nothing.
  quint64 epoch_ = 0;
  bool connected_ = false;
  bool disposed_ = false;
  std::unique_ptr<ClockTimer> reconnect_;
  std::unique_ptr<ClockTimer> poll_;
};

// A scale without hardware, worked by hand from the settings screen.
class ScaleSimulatorDriver final : public ScaleDriver {
  Q_OBJECT

 public:
  static constexpr qint64 kSettleStepMs = 120;
  static constexpr int kSettleSteps = 5;
  static constexpr qint64 kRemoveSettleMs = 200;

  explicit ScaleSimulatorDriver(QObject* parent = nullptr);
  ~ScaleSimulatorDriver() override;

  bool isConnected() const override { return connected_; }
  QCoro::Task<void> connect() override;
  QCoro::Task<void> disconnect() override;
  QCoro::Task<void> tare() override;
  void dispose() override;

  Q_INVOKABLE void putItem(double kg);
  Q_INVOKABLE void putRandomItem();
  Q_INVOKABLE void removeItem();
  double weightKg() const { return weightKg_; }
  // The weight on the pan while connected, stable once no step of an item
  // is still to come.
  std::optional<ScaleReading> shown() const override;

 private:
  void later(qint64 ms, std::function<void()> step);
  void cancelPending();

  bool connected_ = false;
  bool disposed_ = false;
  double weightKg_ = 0;
  QRandomGenerator rng_;
  std::vector<std::unique_ptr<ClockTimer>> pending_;
};

}  // namespace vel
