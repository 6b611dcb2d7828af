#pragma once
// The label printer as the printing module's parts reach it: the device
// tests' test label and language probe, and the pending-print queue's
// replay of label jobs. The labels module owns the driver and installs it
// when every module is made (the seam "printing.labelPrinter").
#include <memory>

#include "features/printing/services/pending_print_queue.h"
#include "features/printing/tools/hw_test_ports.h"

namespace vel {

class TillLabelPrinterPort final : public TestLabelPrinter, public QueuedLabelPrinter {
 public:
  void install(std::shared_ptr<TestLabelPrinter> tests, std::shared_ptr<QueuedLabelPrinter> queued);
  bool isInstalled() const { return tests_ && queued_; }

  QCoro::Task<void> testLabel(PrinterProfile profile, QString title) override;
  QCoro::Task<std::optional<PrinterLanguage>> detectLanguage(PrinterProfile profile) override;
  QCoro::Task<void> printQueuedLabel(PrinterProfile profile, QByteArray pdf,
                                     std::optional<QString> labelTemplate) override;

 private:
  std::shared_ptr<TestLabelPrinter> tests_;
  std::shared_ptr<QueuedLabelPrinter> queued_;
};

}  // namespace vel
