#pragma once
// The till's registry of its equipment's health, as far as this build goes:
// each printer's latest check is kept, a beat sends the device heartbeat,
// and a refresh has no other lines to rebuild yet.
#include <QtCore/QString>

#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class DeviceHeartbeat;
class PrinterTestRecorder;

class PeripheralStatusService {
 public:
  virtual ~PeripheralStatusService() = default;
  // A printer's check: ok, or the reason it failed.
  virtual void recordPrinter(QString profileId, bool ok, std::optional<QString> error = std::nullopt) = 0;
  // Refreshes the lines and, when someone is signed in, sends the heartbeat;
  // never fails.
  virtual QCoro::Task<void> beat() = 0;
  virtual QCoro::Task<void> refresh() = 0;
};

// Over the printer-test registry and the device heartbeat, which outlive it.
class HeartbeatPeripheralStatus final : public PeripheralStatusService {
 public:
  HeartbeatPeripheralStatus(PrinterTestRecorder& tests, DeviceHeartbeat& heartbeat)
      : tests_(tests), heartbeat_(heartbeat) {}
  void recordPrinter(QString profileId, bool ok, std::optional<QString> error = std::nullopt) override;
  QCoro::Task<void> beat() override;
  QCoro::Task<void> refresh() override;

 private:
  PrinterTestRecorder& tests_;
  DeviceHeartbeat& heartbeat_;
};

}  // namespace vel
