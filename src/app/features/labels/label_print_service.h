#pragma once
// Turns a list of stickers into printed labels: picks the label printer,
// and prints a batch either as one TSPL stream on a label printer (each run
// of identical stickers rendered once and sent with a copy count, at most
// 20 a command) or as label pages through the receipt printer's path, 20
// stickers a PDF. What cannot print because the printer is away goes to
// the pending-print queue ("labels:" ids), and the caller learns how many
// printed, wait in the queue, may have printed, or were lost.
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/labels/label_job.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class BluetoothPosPrinterService;
class KitchenTicketPrintService;
class PendingPrintQueue;
class TsplLabelPrinter;

struct LabelTargets {
  std::optional<PrinterProfile> labelPrinter;
  // The active printer when one is configured and it is not the label printer.
  std::optional<PrinterProfile> fallback;
  // The label printer speaks a label language the till cannot drive.
  bool unsupported = false;
};

struct LabelBatchResult {
  int printed = 0;
  int queued = 0;
  std::vector<LabelItem> uncertain;  // of a job that failed midway
  int failed = 0;
  bool operator==(const LabelBatchResult&) const = default;
};

struct LabelPrintParts {
  std::shared_ptr<BluetoothPosPrinterService> printer;
  PendingPrintQueue& queue;
  KitchenTicketPrintService& kitchen;  // puts a printer on and back
  std::shared_ptr<TsplLabelPrinter> labels;
};

class LabelPrintService {
 public:
  static constexpr int kCopiesPerJob = 20;
  static constexpr int kStickersPerPdf = 20;

  explicit LabelPrintService(LabelPrintParts parts);

  QCoro::Task<LabelTargets> targets();
  // `stickers` are single copies (flattenLabels); `onProgress`(done, total)
  // is called with 0 before the first write and after each job. Passes on a
  // not-ready label printer (TsplStatusException) and failures that leave
  // nothing printed or queued.
  QCoro::Task<LabelBatchResult> printBatch(LabelContent content, QString currencyCode, QString jobName,
                                           std::vector<LabelItem> stickers, std::function<void(int, int)> onProgress,
                                           QString storeName, PrinterProfile profile, LabelTemplate t);

  // Two stickers print alike: equal, or equal in everything a label shows.
  static bool sameSticker(const LabelItem& a, const LabelItem& b);
  struct LabelJob {
    int design = 0;
    int copies = 0;
    bool operator==(const LabelJob&) const = default;
  };
  // The distinct designs and the jobs of consecutive runs, at most 20 copies each.
  static std::vector<LabelJob> jobsOf(const std::vector<LabelItem>& stickers, std::vector<LabelItem>& designs);

 private:
  QCoro::Task<LabelBatchResult> printTspl(LabelContent content, QString currencyCode, QString jobName,
                                          std::vector<LabelItem> stickers, std::function<void(int, int)> onProgress,
                                          QString storeName, PrinterProfile profile, LabelTemplate t);
  QCoro::Task<LabelBatchResult> printPdfPath(LabelContent content, QString currencyCode, QString jobName,
                                             std::vector<LabelItem> stickers, std::function<void(int, int)> onProgress,
                                             QString storeName, PrinterProfile profile, LabelTemplate t);
  QCoro::Task<bool> enqueue(QByteArray pdf, PrinterProfile profile, LabelTemplate t, QString jobName, int count);

  LabelPrintParts parts_;
};

}  // namespace vel
