#include "features/printing/services/till_queued_ticket_printer.h"

#include <QCoroTask>

#include "features/printing/services/bluetooth_pos_printer_service.h"

namespace vel {

TillQueuedTicketPrinter::TillQueuedTicketPrinter(std::shared_ptr<BluetoothPosPrinterService> printer)
    : printer_(std::move(printer))
{
}

QCoro::Task<void> TillQueuedTicketPrinter::connectFor(std::optional<QString> profileId)
{
  Q_UNUSED(profileId);
  co_await PendingPrintQueue::connectReceiptPrinter(printer_);
}

QCoro::Task<void> TillQueuedTicketPrinter::printBytes(QByteArray pdf, PrinterPaperSize paper, PrintPdfOptions options)
{
  options.paperSize = paper;
  const std::optional<PrintPdfOptions> given = options;
  co_await printer_->printPdfBytes(pdf, given);
}

QCoro::Task<void> TillQueuedTicketPrinter::printTsplLabel(PrinterProfile profile, QByteArray pdf,
                                                          std::optional<QString> labelTemplate)
{
  Q_UNUSED(pdf);
  Q_UNUSED(labelTemplate);
  throw PrinterException(PrinterErrorCode::unsupportedPrinter,
                         QStringLiteral("Label printing is not available for ") + profile.name);
  co_return;
}

}  // namespace vel
