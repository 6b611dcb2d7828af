#pragma once
// Kitchen and bar tickets on paper. An order's lines are split between the
// kitchen printers of this till by the products each takes; each share is
// drawn as a one-page PDF as wide as its printer's paper and printed through
// the one printer service, which is then put back on the printer that was
// active before. A ticket whose printer cannot be reached waits in the
// pending-print queue under "kitchen:<key>:k<position>".
//
// The first print of a ticket does not go through the print-job ledger, so
// a ticket cut off after bytes left (partialWrite) is never queued: a
// replay could cook the order twice.
//
// Switching printers (`connectFor`, `printBytes`) is its own object, the
// pending-print queue's ticket printer, so the queue replays through the
// same switch the tickets print by. Call on the UI thread, one order's
// tickets at a time: the switch remembers one printer to put back.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "features/printing/models/printer_profile.h"
#include "features/printing/services/pending_print_queue.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class BluetoothPosPrinterService;
class ReceiptSettingsStore;

struct KitchenTicketLine {
  int quantity = 1;
  QString name;
  std::optional<double> weight;
  std::optional<QString> unit;  // of the weight; "kg" when none
  QString note;
  QString options;
  std::optional<QString> productId;
  QStringList allergens;  // codes of the fixed allergen list

  // The name, and for a weighed line " · ", the weight with 3 decimals and
  // the unit in the ticket's language.
  QString displayName(bool arabic) const;
  bool operator==(const KitchenTicketLine&) const = default;
};

// One printer's share of an order; no profile: the printer the printer
// service connects to by default.
struct KitchenTicketRoute {
  std::optional<PrinterProfile> profile;
  std::vector<KitchenTicketLine> lines;
  bool operator==(const KitchenTicketRoute&) const = default;
};

// One order's tickets as the callers hand them over.
struct KitchenTicketOrder {
  bool arabic = false;
  std::vector<KitchenTicketLine> lines;
  QString label;  // shown after "#"
  QString note;
  std::optional<QString> key;  // none: a failed ticket is not queued
  QString orderType;           // the order type's label
  QString deliveryNote;
  std::optional<QString> header;  // none: the standard header
  QStringList infoLines;
};

// What `build` draws.
struct KitchenTicketPage {
  bool bar = false;
  QString deliveryNote;
  std::optional<QString> header;
  QStringList infoLines;
  bool arabic = false;
  double paperMm = 80;
  std::vector<KitchenTicketLine> lines;
  QString label;
  QString note;
  QString orderType;
};

// Puts the printer service on a kitchen printer and back; the pending-print
// queue's ticket printer (queued labels on TSPL printers go to the label
// driver).
class KitchenPrinterSwitch final : public QueuedTicketPrinter {
 public:
  KitchenPrinterSwitch(std::shared_ptr<BluetoothPosPrinterService> printer, std::shared_ptr<QueuedLabelPrinter> labels);

  // Ready to print on that profile's printer (none: the default printer).
  // Throws PrinterException connectionFailed "Kitchen printer did not answer."
  QCoro::Task<void> connectFor(std::optional<QString> profileId) override;
  // One copy, then the previous printer back, whatever the print did.
  QCoro::Task<void> printBytes(QByteArray pdf, PrinterPaperSize paper, PrintPdfOptions options) override;
  QCoro::Task<void> printTsplLabel(PrinterProfile profile, QByteArray pdf, std::optional<QString> labelTemplate) override;
  // The same without options: the printer service's defaults for the paper.
  QCoro::Task<void> printBytes(QByteArray pdf, PrinterPaperSize paper);

  // The profile to put back, while a switch is in effect.
  const std::optional<PrinterProfile>& remembered() const { return remembered_; }

 private:
  QCoro::Task<void> connectDefault();
  QCoro::Task<void> restore();

  std::shared_ptr<BluetoothPosPrinterService> printer_;
  std::shared_ptr<QueuedLabelPrinter> labels_;
  std::optional<PrinterProfile> remembered_;
};

class KitchenTicketPrintService {
 public:
  // The long-lived parts are the root's and outlive the service.
  KitchenTicketPrintService(std::shared_ptr<BluetoothPosPrinterService> printer, ReceiptSettingsStore& settings,
                            PendingPrintQueue& queue, std::shared_ptr<KitchenPrinterSwitch> printerSwitch);

  // Every route printed: completes. Every failed route queued: throws
  // PrintQueuedException "kitchen:<key>". Otherwise the first error.
  QCoro::Task<void> print(KitchenTicketOrder order);

  static std::vector<KitchenTicketRoute> route(const std::vector<KitchenTicketLine>& lines,
                                               const QList<PrinterProfile>& profiles);
  // A route's printer prints the bar header: its roles hold bar, not kitchen.
  static bool isBarTicket(const std::optional<PrinterProfile>& profile);
  // The ticket PDF, rendered on this thread.
  static QCoro::Task<QByteArray> build(KitchenTicketPage page);
  static QByteArray render(const KitchenTicketPage& page);
  // The page height in points the ticket's content asks for.
  static double pageHeight(const KitchenTicketPage& page);
  // The allergy banner's text, or none when nothing calls for it.
  static std::optional<QString> allergyWarning(const KitchenTicketPage& page);

  QCoro::Task<void> connectFor(std::optional<QString> profileId);
  QCoro::Task<void> printBytes(QByteArray pdf, PrinterPaperSize paper, std::optional<PrintPdfOptions> options = {});

  KitchenPrinterSwitch& printerSwitch() { return *switch_; }

 private:
  std::shared_ptr<BluetoothPosPrinterService> printer_;
  ReceiptSettingsStore& settings_;
  PendingPrintQueue& queue_;
  std::shared_ptr<KitchenPrinterSwitch> switch_;
};

}  // namespace vel
