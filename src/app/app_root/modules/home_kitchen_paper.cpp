/*
 * Turns a placed draft into what the printing module takes (the automatic ticket's order, the
 * offline receipt, the offline kitchen ticket) and starts the prints. The builders only map data,
 * while the print methods add the UI language and pass the result on. The offline kitchen ticket
 * runs as a coroutine: it first gives way to the automatic ticket, then asks for a configured
 * printer, then for a kitchen that takes paper. The pointer to the printing module is the shared
 * state: detach() clears it, so the code tests it again after a wait before using it.
 */
#include "app_root/modules/home_kitchen_paper.h"

#include "app_root/modules/printing_module.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "features/home/presentation/placement_report.h"
#include "features/printing/receipts/incoming_order_print_service.h"
#include "features/printing/receipts/receipt_print_service.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "features/orders/data/models/place_order.h"
#include "features/orders/domain/order_status_labels.h"

namespace vel {

namespace {

// Both parameters are taken by value so that the coroutine's frame owns them: the service stays
// alive until afterPlaced() has finished, even if the TillKitchenAutoTicket that started it is
// gone by then.
QCoro::Task<void> tillAutoTicketRun(std::shared_ptr<KitchenAutoTicketService> service, KitchenAutoOrder order) {
  co_await service->afterPlaced(std::move(order));
}

}  // namespace

KitchenAutoOrder TillKitchenAutoTicket::orderFor(const SelectedOrderModel& snapshot,
                                                 const std::optional<QString>& orderId,
                                                 const std::optional<QString>& orderNo,
                                                 const std::vector<placed::Items>* items, bool offline) const {
  return printing_.kitchenOrderFor(snapshot, orderId, orderNo, items, offline);
}

// The order is built here, before the coroutine starts, while the snapshot and the raw items
// pointer are still valid. The coroutine gets only the finished order, and its task is dropped
// because nobody waits for the print.
void TillKitchenAutoTicket::afterPlaced(const SelectedOrderModel& snapshot, const std::optional<QString>& orderId,
                                        const std::optional<QString>& orderNo,
                                        const std::vector<placed::Items>* items, bool offline) {
  tillAutoTicketRun(service_, orderFor(snapshot, orderId, orderNo, items, offline));
}

TillScreenPaper::TillScreenPaper(PrintingModule& printing, KitchenPresenceService& presence)
    : printing_(&printing), presence_(&presence) {}

// Works from the report alone, so the same report and language give the same receipt. Amounts come
// from the report, and everything about the cart comes from its model.
OfflineCartReceipt TillScreenPaper::receiptFor(const PlacementReport& report, bool arabic) {
  const SelectedOrderModel& snapshot = report.model;
  OfflineCartReceipt cart;
  cart.callNumber = snapshot.badger;
  if (snapshot.zatcaBuyer) cart.buyerLines = snapshot.zatcaBuyer->receiptLines(arabic);
  cart.changeDue = report.change;
  cart.paidAmount = report.paid;
  cart.clientOrderId = snapshot.clientOrderId.value_or(QString());
  // Offers that are not confirmed leave discountLines at its default. The slip's discount is
  // passed only when the report has totals; otherwise nullopt says that it is not known, which is
  // different from a discount of 0.
  if (snapshot.offersConfirmed()) {
    const std::optional<Decimal> slipDiscount = report.totals ? std::optional<Decimal>(report.totals->discount) : std::nullopt;
    cart.discountLines = ReceiptComposer::discountLinesFor(snapshot.offerLines, arabic, slipDiscount);
  }
  cart.arabic = arabic;
  cart.paymentNotes = snapshot.paymentNotes;
  cart.orderTypeLabel = translateOrderType(snapshot.orderType);
  cart.paymentMethod = snapshot.method;
  cart.lines = snapshot.products;
  cart.totals = report.totals;
  return cart;
}

// Gives nullopt for a completed sale, for an empty one, and when each line is marked to stay off
// the ticket. Of three lines with two marked, the ticket has one line; with all three marked there
// is no ticket.
std::optional<KitchenTicketOrder> TillScreenPaper::kitchenTicketFor(const SelectedOrderModel& snapshot, bool arabic) {
  if (snapshot.status == u"completed" || snapshot.products.empty()) return std::nullopt;
  KitchenTicketOrder t;
  t.arabic = arabic;
  for (const SelectOrderProductModel& l : snapshot.products) {
    if (l.offKitchenTicket) continue;
    KitchenTicketLine line;
    line.quantity = int(l.quantity);
    line.name = l.name;
    if (l.weight) line.weight = l.weight->toDouble();
    line.unit = l.weightUnit;
    line.note = l.wireNote();
    // An empty id leaves the field unset, so a reader can tell a line without a product from one
    // with an id.
    if (!l.productId.isEmpty()) line.productId = l.productId;
    t.lines.push_back(std::move(line));
  }
  if (t.lines.empty()) return std::nullopt;
  const QString badge = snapshot.badger.value_or(QString()).trimmed();
  const QString clientId = snapshot.clientOrderId.value_or(QString()).trimmed();
  // The first non-blank value wins: a badge " 12 " prints as "12"; with a blank badge, a client id
  // "a1b2c3d4-e5f6" prints as its first 8 characters, "a1b2c3d4"; with neither, a dash is printed.
  t.label = !badge.isEmpty() ? badge : !clientId.isEmpty() ? clientId.left(8) : QStringLiteral("—");
  t.note = snapshot.notes.value_or(QString());
  // The key uses the whole client id, not the shortened label, so two sales whose ids share their
  // first 8 characters still get different keys. Without a client id the key is not set.
  if (!clientId.isEmpty()) t.key = QStringLiteral("offline:") + clientId;
  t.orderType = translateOrderType(snapshot.orderType);
  t.deliveryNote = snapshot.deliveryNotes.value_or(QString());
  t.header = arabic ? QString::fromUtf8("تذكرة المطبخ · من غير نت") : QStringLiteral("Kitchen ticket · offline sale");
  return t;
}

void TillScreenPaper::printReceipt(const PlacementReport& report) {
  if (!printing_) return;
  printing_->receiptPrints().printOfflineSale(nullptr, receiptFor(report, isArabicUi()));
}

void TillScreenPaper::printKitchenTicket(const PlacementReport& report) {
  if (!printing_) return;
  std::optional<KitchenTicketOrder> ticket = kitchenTicketFor(report.model, isArabicUi());
  if (!ticket) return;
  // shared_from_this() needs the object to be owned by a shared_ptr already; on any other object
  // it throws std::bad_weak_ptr.
  runKitchenTicket(shared_from_this(), std::move(*ticket));
}

void TillScreenPaper::printIncomingIfNew(const QString& orderId) {
  if (!printing_) return;
  printing_->incomingOrders().printIfNew(nullptr, orderId);
}

QCoro::Task<bool> TillScreenPaper::kitchenTakesPaper() {
  // A kitchen reported offline counts just like one that is online. Any other state, or a presence
  // service that is gone, leaves the decision to the printer profiles below.
  if (presence_ &&
      (presence_->current() == KitchenPresenceState::online || presence_->current() == KitchenPresenceState::offline))
    co_return true;
  if (!printing_) co_return false;
  // The local shared_ptr keeps the printer service alive during the wait, even if detach() runs
  // meanwhile.
  const std::shared_ptr<BluetoothPosPrinterService> printer = printing_->printerService();
  try {
    const QList<PrinterProfile> profiles = co_await printer->loadProfiles();
    for (const PrinterProfile& p : profiles)
      if (p.takesKitchenTickets()) co_return true;
  } catch (...) {
    // Unreadable profiles take no tickets.
    reportCaught(u"reading the printer profiles for an offline kitchen ticket");
  }
  co_return false;
}

// Static, with the owner passed as a shared_ptr: the frame holds that pointer, so the object lives
// until the last step. A plain member coroutine would hold only a bare this.
QCoro::Task<void> TillScreenPaper::runKitchenTicket(std::shared_ptr<TillScreenPaper> self, KitchenTicketOrder ticket) {
  try {
    // The automatic ticket printed it already when it applies.
    if (!self->printing_) co_return;
    const std::shared_ptr<KitchenAutoTicketService> autoTicket = self->printing_->kitchenAutoTicket();
    if (autoTicket) {
      const bool applies = co_await autoTicket->applies();
      // When the automatic ticket applies, going on would put a second slip in the kitchen. The
      // pointer is tested again because detach() may have run during the wait.
      if (applies || !self->printing_) co_return;
    }
        const std::shared_ptr<BluetoothPosPrinterService> printer = self->printing_->printerService();
    const bool configured = co_await printer->hasConfiguredPrinter();
    if (!configured || !self->printing_) co_return;
    const bool takes = co_await self->kitchenTakesPaper();
    if (!takes || !self->printing_) co_return;
    co_await self->printing_->kitchenTickets().print(std::move(ticket));
  } catch (const PrintQueuedException&) {
    // A queued print is the one printer outcome the cashier is told about here; it too is skipped
    // once the till is detached.
    if (self->printing_) self->printing_->receiptPrints().showQueuedNotice(nullptr, true);
  } catch (const PrinterException&) {
    // The printer's own trouble: the automatic print says nothing more.
  } catch (...) {
    reportCaught(u"printing an offline sale's kitchen ticket");
  }
}

}  // namespace vel
