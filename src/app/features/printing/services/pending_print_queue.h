#pragma once
// The prints that could not reach their printer: each kept on disk as the
// rendered PDF (one file per job under the queue's folder) plus one entry of
// a stored JSON list, and printed again later on a back-off schedule, when
// the receipt printer reports itself healthy, or when the cashier asks for
// one job again. Replays go through the print-job ledger under the job's
// key, so the queue never prints a job twice on its own account: a key the
// ledger holds as sending or uncertain is dropped unprinted.
//
// A printer that cannot be reached holds back only its own jobs (by printer
// profile; receipts have none), the others go on. Timers run on vel::Clock.
#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <array>
#include <exception>
#include <memory>
#include <optional>

#include "features/printing/models/pending_print_job.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/services/print_pdf_options.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class BluetoothPosPrinterService;
class CacheHelper;
class ClockTimer;
class PrintJobLedger;

// How kitchen tickets and labels are printed again: the kitchen ticket
// print service and the label printer provide it; the composition root
// passes what the till has of them.
class QueuedTicketPrinter {
 public:
  virtual ~QueuedTicketPrinter() = default;
  // Ready to print on the profile's printer (the kitchen printer of a ticket).
  virtual QCoro::Task<void> connectFor(std::optional<QString> profileId) = 0;
  virtual QCoro::Task<void> printBytes(QByteArray pdf, PrinterPaperSize paper, PrintPdfOptions options) = 0;
  // A label job on a TSPL label printer, with the label stock named.
  virtual QCoro::Task<void> printTsplLabel(PrinterProfile profile, QByteArray pdf,
                                           std::optional<QString> labelTemplate) = 0;
};

// How a queued label job prints again on a TSPL label printer: the label
// driver provides it; `labelTemplate` names the label stock.
class QueuedLabelPrinter {
 public:
  virtual ~QueuedLabelPrinter() = default;
  virtual QCoro::Task<void> printQueuedLabel(PrinterProfile profile, QByteArray pdf,
                                             std::optional<QString> labelTemplate) = 0;
};

struct PendingEnqueueOptions {
  std::optional<PendingPrintKind> kind;
  bool kitchen = false;
  std::optional<QString> labelTemplate;
  std::optional<QString> profileId;
};

class PendingPrintQueue : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxJobs = 40;
  static constexpr qint64 kMaxAgeMs = 43'200'000;  // 12 hours
  static constexpr std::array<qint64, 5> kRetryMs{15'000, 30'000, 60'000, 120'000, 300'000};
  static constexpr qint64 kImmediateMs = 2'000;
  static constexpr qint64 kDrainPollMs = 200;
  static constexpr qint64 kDrainWaitMs = 20'000;
  static inline const QString kPrefKey = QStringLiteral("pending_print_queue_v1");

  // `folder` holds the PDFs (made when missing), `prefs` the list of jobs.
  // The store, the ledger and the printer service outlive the queue.
  PendingPrintQueue(CacheHelper& prefs, QString folder, PrintJobLedger& ledger,
                    std::shared_ptr<BluetoothPosPrinterService> printer, std::shared_ptr<QueuedTicketPrinter> tickets,
                    QObject* parent = nullptr);
  ~PendingPrintQueue() override;

  // Oldest first; replaced whole on every change (jobsChanged).
  const QList<PendingPrintJob>& jobs() const { return jobs_; }

  // Loads once and arms a replay 2 s later when jobs wait; later calls do nothing.
  QCoro::Task<void> start();
  // True when stored. Nothing is stored for a blank key or no bytes.
  QCoro::Task<bool> enqueue(QByteArray pdf, int copies, bool force, QString label, PrinterPaperSize paper, QString key,
                            PendingEnqueueOptions options = {});
  QCoro::Task<void> remove(QString id);
  QCoro::Task<void> drain();
  QCoro::Task<PendingReplay> retryNow(QString id);
  // While a replay runs, polls every 200 ms, at most 20 s.
  QCoro::Task<void> waitForDrain();
  void beginForeground() { ++foreground_; }
  void endForeground() { foreground_ = foreground_ > 0 ? foreground_ - 1 : 0; }
  int foregroundCount() const { return foreground_; }
  // The peripheral statuses report a healthy receipt printer: the back-off
  // starts again and the jobs replay now.
  void receiptPrinterHealthy();
  // A replay now, in the background (the queued notice's "Print again").
  void drainInBackground();

  // The error means the printer could not be reached: every printer error
  // but unsupportedPrinter, pdfConversionFailed and partialWrite.
  static bool isOfflineFailure(std::exception_ptr error);
  // Throws connectionFailed when no printer connects.
  static QCoro::Task<void> connectReceiptPrinter(std::shared_ptr<BluetoothPosPrinterService> printer);
  // The job's file: the key with every character outside A-Z a-z 0-9 _ -
  // made "_", and then, when one was, "." and 8 hex digits of the key's
  // SHA-256, so two keys never share a file.
  static QString fileNameFor(const QString& id);

  QString folder() const { return folder_; }
  bool isRunning() const { return running_; }
  int backoffStep() const { return step_; }
  // Milliseconds until the armed replay; -1 when none is armed.
  qint64 nextReplayInMs() const;

 signals:
  void jobsChanged();

 private:
  void ensureLoaded();
  void publish(QList<PendingPrintJob> jobs);
  QFuture<bool> persist();
  void schedule(bool immediate);
  QString pathFor(const QString& id) const;
  void deleteFile(const QString& id) const;
  // Drops the job and its file; the future is the stored list's write.
  QFuture<bool> dropJob(const QString& id);
  void bumpAttempts(const QString& id);
  QCoro::Task<PendingReplay> replay(PendingPrintJob job);

  CacheHelper& prefs_;
  QString folder_;
  PrintJobLedger& ledger_;
  std::shared_ptr<BluetoothPosPrinterService> printer_;
  std::shared_ptr<QueuedTicketPrinter> tickets_;
  QList<PendingPrintJob> jobs_;
  bool loaded_ = false;
  bool started_ = false;
  bool running_ = false;
  int step_ = 0;
  int foreground_ = 0;
  QSet<QString> replaying_;
  ClockTimer* timer_ = nullptr;
};

}  // namespace vel
