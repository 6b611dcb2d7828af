#pragma once
// What a printer's drawer asks of the till: the diagnosis with its steps as
// they come, the test page, the label printer's probes and calibration, the
// saved profiles, the receipt copies, the print-job ledger and the pending
// prints, the remove question, the receipt layout page and notices.
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

#include "features/printing/models/pending_print_job.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/scan/printer_diagnosis_service.h"
#include "features/printing/tools/hardware_tester.h"
#include "features/printing/tools/hw_test_ports.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

enum class NoticeKind;

// What the label printer said about itself: no answer, ready, or an issue.
struct DrawerLabelStatus {
  bool answered = false;
  std::optional<TsplIssue> issue;
  bool operator==(const DrawerLabelStatus&) const = default;
};

class PrinterDrawerPorts : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Never fails; each step is handed on as it is known.
  virtual QCoro::Task<DiagReport> diagnose(PrinterProfile profile, PrinterDiagnosisService::OnStep onStep) = 0;
  // A test page, or the test label on a TSPL printer.
  virtual QCoro::Task<HwTestResult> testPrint(PrinterProfile profile) = 0;
  // The three probes never fail: no answer is none.
  virtual QCoro::Task<DrawerLabelStatus> labelStatus(PrinterProfile profile) = 0;
  virtual QCoro::Task<std::optional<PrinterLanguage>> detectLanguage(PrinterProfile profile) = 0;
  virtual QCoro::Task<std::optional<int>> detectDpi(PrinterProfile profile) = 0;
  // The label set-up for the profile's label stock (and gap detection for
  // gap stock); throws when it could not be sent.
  virtual QCoro::Task<void> calibrate(PrinterProfile profile) = 0;

  virtual QCoro::Task<QList<PrinterProfile>> loadProfiles() = 0;
  virtual void saveProfiles(QList<PrinterProfile> profiles) = 0;
  virtual std::optional<QString> activeProfileId() = 0;
  virtual QCoro::Task<void> applyProfile(PrinterProfile profile) = 0;

  // The stored receipt copies (1..5), and a new number kept as this
  // device's own.
  virtual int receiptCopies() = 0;
  virtual void saveReceiptCopies(int copies) = 0;

  // Ledger entries in any state but printed.
  virtual int unresolvedJobs() = 0;
  // The pending prints, oldest first (pendingJobsChanged on each change).
  virtual QList<PendingPrintJob> pendingJobs() = 0;
  virtual QCoro::Task<PendingReplay> retryNow(QString id) = 0;

  virtual QCoro::Task<bool> confirmRemove(QString name) = 0;
  virtual void openReceiptLayout() = 0;
  virtual void notice(QString text, NoticeKind kind) = 0;
  // A text of the label screens' own table (the resolution's words).
  virtual QString labelText(QString key, std::optional<QString> argument) = 0;

 signals:
  void pendingJobsChanged();
};

}  // namespace vel
