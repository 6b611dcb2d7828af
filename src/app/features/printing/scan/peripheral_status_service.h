#pragma once
// The till's registry of its equipment's health: one line for the till, the
// kitchen display link, each saved printer, the scale and its weight labels,
// the scanner, the drawer and the customer display, rebuilt on each refresh
// and sent to the back end with every device heartbeat. Each printer's last
// good contact and last problem are kept in memory beside the lines.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include "core/env/app_info.h"
#include "features/printing/scan/peripheral_status.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class BluetoothPosPrinterService;
class CacheHelper;
class DeviceHeartbeat;
class EscPosProbe;
class KitchenPresenceService;
class PrintSpooler;
class PrinterTestRecorder;
class ScaleService;
class StoreCapabilities;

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

// What the lines are read from; all of it outlives the service.
struct PeripheralStatusParts {
  CacheHelper& prefs;
  StoreCapabilities& capabilities;
  KitchenPresenceService& kitchens;
  std::shared_ptr<BluetoothPosPrinterService> printers;
  // The LAN printers' port probe.
  std::shared_ptr<EscPosProbe> probe;
  // The system's print queues.
  std::shared_ptr<PrintSpooler> spooler;
  ScaleService& scale;
  // The device tests' registry, which hears every recorded print too.
  PrinterTestRecorder& tests;
  // Sends the lines (its own ports ask this service for them).
  DeviceHeartbeat& heartbeat;
  AppInfo appInfo;
};

class LivePeripheralStatus final : public QObject, public PeripheralStatusService {
  Q_OBJECT

 public:
  static inline const QString kLastScanKey = QStringLiteral("hw_last_scan_at_v1");
  static constexpr qint64 kLanProbeMs = 900;
  static constexpr int kForcedWaitSteps = 40;
  static constexpr qint64 kForcedWaitStepMs = 100;

  explicit LivePeripheralStatus(PeripheralStatusParts parts, QObject* parent = nullptr);
  ~LivePeripheralStatus() override;

  void recordPrinter(QString profileId, bool ok, std::optional<QString> error = std::nullopt) override;
  QCoro::Task<void> beat() override;
  QCoro::Task<void> refresh() override;
  // The lines anew. A refresh meanwhile answers the last lines at once;
  // `force` waits up to 4 s for it first.
  QCoro::Task<std::vector<PeripheralStatus>> refreshLines(bool force = false);

  // A barcode was read now (kept across restarts).
  void markScan();
  std::optional<QDateTime> lastScanAt() const { return lastScanAt_; }

  const std::vector<PeripheralStatus>& statuses() const { return statuses_; }
  std::optional<PrinterLogEntry> printerLog(const QString& profileId) const;
  // The heartbeat's "peripherals": every line but the till's and a printer
  // line without a profile.
  nlohmann::ordered_json heartbeatEntries() const;

 signals:
  // A refresh published its lines, or the kitchen's presence changed in them.
  void statusesChanged();

 private:
  QCoro::Task<PeripheralStatus> printerLine(PrinterProfile profile, QDateTime now);
  // The kitchen screens' line, from the presence as it is known now (none
  // while the store sends nothing to a kitchen).
  void placeKitchenLine(std::vector<PeripheralStatus>& lines, const QDateTime& now) const;
  void onKitchenPresence();

  PeripheralStatusParts parts_;
  std::vector<PeripheralStatus> statuses_;
  QMap<QString, PrinterLogEntry> printerLog_;
  std::optional<QDateTime> lastScanAt_;
  bool refreshing_ = false;
};

}  // namespace vel
