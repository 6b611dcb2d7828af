#pragma once
// The state behind the connect wizard's printer step: the printers a scan
// found, the profiles saved on this till, the roles a found printer is
// saved with (then published to the branch), a sample receipt printed on a
// found printer, printers that moved to a new address followed, and a
// re-check of the saved LAN printers every 20 s while it lives.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <set>

#include "features/printing/models/printer_profile.h"
#include "features/printing/models/receipt_data.h"
#include "features/printing/scan/scan_models.h"
#include "features/printing/scan/station_result.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class BluetoothPosPrinterService;
class CacheHelper;
class ClockTimer;
class DevicePublishQueue;
class EscPosProbe;
class PeripheralStatusService;
class PrinterScanEngine;
class ProfilePublisher;
class ReceiptPrintService;
class ReceiptSettingsStore;

// What the print station works with; every part outlives the controller.
struct PrintStationParts {
  CacheHelper& prefs;
  std::shared_ptr<BluetoothPosPrinterService> printer;
  std::shared_ptr<PrinterScanEngine> scanEngine;
  std::shared_ptr<EscPosProbe> probe;
  ReceiptSettingsStore& receiptSettings;
  ReceiptPrintService& receipts;
  PeripheralStatusService& peripherals;
  ProfilePublisher& publisher;
  DevicePublishQueue& publishQueue;
  // The computer's name; none when it cannot be read.
  std::optional<QString> hostName;
};

class PrintStationController : public QObject, public std::enable_shared_from_this<PrintStationController> {
  Q_OBJECT

 public:
  static inline const QString kManualKey = QStringLiteral("print_station_manual_v1");
  static inline const QString kPaperKey = QStringLiteral("print_station_paper_v1");
  static inline const QString kManualResult = QStringLiteral("__manual");
  static constexpr qint64 kHeartbeatMs = 20'000;

  explicit PrintStationController(PrintStationParts parts);
  ~PrintStationController() override;

  QCoro::Task<void> init();
  QCoro::Task<void> scan();
  QCoro::Task<void> heartbeat();
  QCoro::Task<StationResult> setRoles(ScanFinding finding, std::set<PrinterRole> roles,
                                      std::optional<PrinterLanguage> language,
                                      std::optional<PrinterProfile> replaced);
  QCoro::Task<StationResult> printSample(ScanFinding finding);
  // A typed address; the outcome is in results()["__manual"].
  QCoro::Task<std::optional<StationResult>> addManual(QString text);
  void dispose();

  bool signedIn() const;
  std::optional<int> paperOf(const ScanFinding& finding) const;
  std::optional<PrinterProfile> profileFor(const ScanFinding& finding) const;
  static bool addressable(const ScanFinding& finding);
  static ReceiptData sampleReceipt();
  // The profile a finding is saved as, given the profile that already
  // stands for it.
  PrinterProfile buildProfile(const ScanFinding& finding, const std::optional<PrinterProfile>& existing) const;
  // POS printers first, then by name.
  static void sortFindings(QList<ScanFinding>& findings);

  const QList<ScanFinding>& findings() const { return findings_; }
  const QList<PrinterProfile>& profiles() const { return profiles_; }
  const QStringList& manualEntries() const { return manualEntries_; }
  const QHash<QString, StationResult>& results() const { return results_; }
  const QSet<QString>& busyKeys() const { return busyKeys_; }
  const QHash<QString, int>& paperByKey() const { return paperByKey_; }
  const QHash<QString, qint64>& stepTimes() const { return stepTimes_; }
  bool scanning() const { return scanning_; }
  bool disposed() const { return disposed_; }
  const QString& stationId() const { return stationId_; }
  const QString& stationName() const { return stationName_; }
  bool heartbeatRunning() const;

 signals:
  void changed();

 private:
  void notify();
  QCoro::Task<StationResult> saveProfile(PrinterProfile profile, bool receipt);
  QCoro::Task<StationResult> removeProfile(PrinterProfile profile);
  QCoro::Task<StationResult> pushProfile(PrinterProfile profile, bool remove);
  QCoro::Task<void> refreshFleet();
  QCoro::Task<void> followMoved(QList<ScanFinding> report);

  PrintStationParts p_;
  QList<ScanFinding> findings_;
  QHash<QString, qint64> stepTimes_;  // by step name
  bool scanning_ = false;
  QStringList manualEntries_;
  QList<PrinterProfile> profiles_;
  QHash<QString, int> paperByKey_;
  QHash<QString, StationResult> results_;
  QSet<QString> busyKeys_;
  QString stationId_;
  QString stationName_ = QStringLiteral("PC");
  ClockTimer* heartbeatTimer_ = nullptr;
  bool disposed_ = false;
};

}  // namespace vel
