#pragma once
// What the till has today to print queued kitchen tickets and labels again:
// kitchen tickets go to the till's own printer through the printer service
// (the kitchen printers of the profiles come with the kitchen ticket print
// service); TSPL labels are refused as unsupported, so such a job leaves
// the queue instead of waiting for ever.
#include <memory>

#include "features/printing/services/pending_print_queue.h"

namespace vel {

class TillQueuedTicketPrinter final : public QueuedTicketPrinter {
 public:
  explicit TillQueuedTicketPrinter(std::shared_ptr<BluetoothPosPrinterService> printer);
  QCoro::Task<void> connectFor(std::optional<QString> profileId) override;
  QCoro::Task<void> printBytes(QByteArray pdf, PrinterPaperSize paper, PrintPdfOptions options) override;
  QCoro::Task<void> printTsplLabel(PrinterProfile profile, QByteArray pdf, std::optional<QString> labelTemplate) override;

 private:
  std::shared_ptr<BluetoothPosPrinterService> printer_;
};

}  // namespace vel
