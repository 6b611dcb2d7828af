#pragma once
// Why a saved printer does not print: the checks that fit its transport, each
// finding handed on as soon as it is known, and the two faults it repairs by
// itself and saves: a LAN printer answering on another raw port, and one that
// moved to another address.
#include <QtCore/QMap>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/printing/models/printer_profile.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class BluetoothPosPrinterService;
class PrintSpooler;
class PrinterDiscoveryService;

enum class DiagOutcome { pass, warn, fail, info };

struct DiagStep {
  QString key;
  DiagOutcome outcome = DiagOutcome::info;
  QMap<QString, QString> data;
  // "smartPrinter.diag." + key + ".ok" for a pass, ".fix" otherwise.
  QString detailKey() const;
  QString titleKey() const;
  bool operator==(const DiagStep&) const = default;
};

struct DiagReport {
  std::vector<DiagStep> steps;
  std::optional<PrinterProfile> fixedProfile;
  bool allGood() const;
};

struct PrinterDiagnosisParts {
  PrinterDiscoveryService& discovery;
  // The saved profiles and the connection the repaired one is made with.
  std::shared_ptr<BluetoothPosPrinterService> printers;
  // The system's print queues.
  std::shared_ptr<PrintSpooler> spooler;
};

class PrinterDiagnosisService {
 public:
  static constexpr qint64 kProbeMs = 2'500;

  explicit PrinterDiagnosisService(PrinterDiagnosisParts parts) : p_(std::move(parts)) {}

  using OnStep = std::function<void(const DiagStep&)>;
  // Never fails: the report always comes back.
  QCoro::Task<DiagReport> run(PrinterProfile profile, OnStep onStep = {});

 private:
  QCoro::Task<void> lan(PrinterProfile profile, std::shared_ptr<DiagReport> report, OnStep onStep);
  QCoro::Task<void> hardware(QString host, int port, std::shared_ptr<DiagReport> report, OnStep onStep);
  void system(const PrinterProfile& profile, DiagReport& report, const OnStep& onStep);
  QCoro::Task<void> bluetooth(PrinterProfile profile, std::shared_ptr<DiagReport> report, OnStep onStep);
  QCoro::Task<void> save(PrinterProfile repaired);

  PrinterDiagnosisParts p_;
};

}  // namespace vel
