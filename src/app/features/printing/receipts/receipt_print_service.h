#pragma once
// The one road from an order to a printed customer receipt: the receipt
// settings, the composer, the receipt PDF at the paper width, and the
// printer service with the configured copies. Around the print it keeps the
// till's promises: a receipt the printer could not take waits in the
// pending-print queue and prints when the printer is back, an automatic
// print never prints one order twice (the print-job ledger), and the
// cashier hears what happened through a short notice. Refund slips print
// through the two-column report layout.
//
// The screens never build receipt PDFs themselves; the sale completion
// calls printSale(). A screen given as the context and gone by the time a
// notice is due gets no notice; no screen at all means the till's own
// notice host.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQuick/QQuickItem>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/money/decimal.h"
#include "features/printing/models/receipt_data.h"
#include "features/printing/models/receipt_settings.h"
#include "features/printing/services/z_report_pdf_renderer.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class BluetoothPosPrinterService;
class CacheHelper;
class PendingPrintQueue;
class PrintJobLedger;
class PrintedIncomingOrders;
class ReceiptComposer;
class ReceiptSettingsStore;
struct Data;
struct OfflineCartReceipt;
struct Orders;

// What the print service asks of the rest of the till; the composition
// root passes the kitchen presence, the sounds and the store currency.
class ReceiptPrintPorts {
 public:
  virtual ~ReceiptPrintPorts() = default;
  // The branch has a kitchen display (online or offline): one copy fewer.
  virtual bool kitchenDisplayPresent() = 0;
  virtual void playInvoicePrinted() = 0;
  virtual QString currencyCode() = 0;
  virtual int currencyDecimals() = 0;
};

// The long-lived parts the print service works with (owned by the root).
struct ReceiptPrintParts {
  // The store name of a refund slip comes from the user cached here.
  const CacheHelper& prefs;
  std::shared_ptr<BluetoothPosPrinterService> printer;
  ReceiptSettingsStore& settings;
  PendingPrintQueue& queue;
  PrintJobLedger& ledger;
  PrintedIncomingOrders& printedOrders;
  std::shared_ptr<ReceiptComposer> composer;
  std::shared_ptr<ReceiptPrintPorts> ports;
};

// One refunded line: amount and name.
using RefundedLine = std::pair<Decimal, QString>;

class ReceiptPrintService {
 public:
  static constexpr qint64 kNoticeQuietMs = 180'000;

  explicit ReceiptPrintService(ReceiptPrintParts parts);

  // 58 mm for mm58 paper, else 80 mm.
  QCoro::Task<QByteArray> renderReceipt(bool arabic, ReceiptData data, ReceiptSettings settings);
  // Completes when printed or when the ledger skipped it; throws
  // PrintQueuedException when the job was kept for later; every other
  // failure passes.
  QCoro::Task<void> printReceipt(bool autoPrint, bool arabic, ReceiptData data, ReceiptSettings settings,
                                 std::optional<QString> key);

  QCoro::Task<void> printOrderFromList(QPointer<QQuickItem> screen, bool reprint, Orders order,
                                       std::optional<QString> paymentMethod, bool autoPrint = false);
  QCoro::Task<void> printOrderFromListSafe(QPointer<QQuickItem> screen, Orders order,
                                           std::optional<QString> paymentMethod, bool isReprint = true);
  QCoro::Task<void> printOrderDirect(std::optional<Decimal> changeDue, QPointer<QQuickItem> screen, Data order,
                                     std::optional<Decimal> paidAmount, std::optional<QString> paymentMethod,
                                     bool autoPrint = false, bool isReprint = false);
  QCoro::Task<void> printOrderDirectSafe(std::optional<Decimal> changeDue, QPointer<QQuickItem> screen, Data order,
                                         std::optional<Decimal> paidAmount, std::optional<QString> paymentMethod,
                                         bool isReprint = false);
  // Failures become notices.
  QCoro::Task<void> printOrderDirectAuto(std::optional<Decimal> changeDue, QPointer<QQuickItem> screen, Data order,
                                         std::optional<Decimal> paidAmount, std::optional<QString> paymentMethod);
  // What the sale completion calls once the order is placed: the automatic
  // print when the settings ask for it (or, unset, when a printer is set up).
  // Never fails.
  QCoro::Task<void> printSale(QPointer<QQuickItem> screen, Data order, std::optional<Decimal> paidAmount,
                              std::optional<Decimal> changeDue, std::optional<QString> paymentMethod);
  // The receipt of a sale kept on this device for later: the same automatic
  // print rule, once per client order id (job key "offline:<id>"). The
  // currency and QR mode are the till's; failures become notices. Never fails.
  QCoro::Task<void> printOfflineSale(QPointer<QQuickItem> screen, OfflineCartReceipt cart);
  QCoro::Task<QByteArray> buildPdf(QPointer<QQuickItem> screen, Data order, std::optional<QString> paymentMethod);

  QCoro::Task<void> printRefundReceipt(std::optional<QString> cashier, bool arabic,
                                       std::optional<std::vector<RefundedLine>> lines, std::optional<QString> method,
                                       QString orderNumber, Decimal amount, QDateTime time);
  QCoro::Task<void> printRefundReceiptSafe(std::optional<QString> cashier, QPointer<QQuickItem> screen,
                                           std::optional<std::vector<RefundedLine>> lines,
                                           std::optional<QString> method, QString orderNumber, Decimal amount,
                                           QDateTime time);

  void showQueuedNotice(QPointer<QQuickItem> screen, bool autoPrint = false);
  QCoro::Task<void> showAutoPrintFailure(QPointer<QQuickItem> screen, std::exception_ptr failure);
  void showNoPrinterHintOnce(QPointer<QQuickItem> screen);

  // Copies after the kitchen display rule: at least 1; one fewer with a
  // kitchen display, never below 1.
  static int copiesFor(int setting, bool kitchenDisplay);
  // The status trimmed and translated; none when blank.
  static std::optional<QString> paymentStatusLabel(const std::optional<QString>& status, bool arabic);
  static QString refundMethodLabel(const QString& method, bool arabic);
  // The refund slip's rows; amounts at the currency's decimals.
  static std::vector<ZReportPdfRenderer::Row> refundRows(const std::optional<QString>& cashier, bool arabic,
                                                         const std::optional<std::vector<RefundedLine>>& lines,
                                                         const std::optional<QString>& method,
                                                         const QString& orderNumber, const Decimal& amount,
                                                         const QDateTime& time, int decimals);

 private:
  // A screen given and gone since.
  static bool screenGone(const QPointer<QQuickItem>& screen, bool given) { return given && !screen; }
  // The guard around a print the cashier asked for: "Printing receipt…"
  // while it runs, then what came of it; nothing leaves it.
  static int showPrinting(const QPointer<QQuickItem>& screen);
  void endGuard(const QPointer<QQuickItem>& screen, bool given, int printingNotice, std::exception_ptr failure);
  QCoro::Task<void> guardedPrint(QPointer<QQuickItem> screen, std::function<QCoro::Task<void>()> print);
  QCoro::Task<ReceiptData> composeDirect(Data order, bool arabic, ReceiptSettings settings,
                                         std::optional<QString> paymentMethod, bool withExtras,
                                         std::optional<Decimal> paidAmount, std::optional<Decimal> changeDue,
                                         bool isReprint);

  // The settings' automatic print on order creation, or, unset, whether a
  // printer is set up.
  QCoro::Task<bool> printsByItself(ReceiptSettings settings);

  ReceiptPrintParts parts_;
  std::optional<qint64> queuedNoticeAt_;
  std::optional<qint64> autoFailureNoticeAt_;
  bool noPrinterHintShown_ = false;
  // Gone with the service: a print that outlives it stops at its next step.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel
