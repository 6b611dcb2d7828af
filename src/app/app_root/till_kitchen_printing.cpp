/*
 * Turns a placed order into paper: kitchen tickets, an offline sale's receipt and the drawer kick
 * for cash. The order snapshot is first copied into a ticket or receipt value, and a coroutine
 * that owns the value does the slow printer work, so the placing call returns without waiting for
 * it. The offline kitchen ticket steps aside when the automatic ticket service applies, which
 * keeps one sale from printing twice. The root and the presence service may go while a coroutine
 * is suspended, so the root is tested again after a wait.
 */
#include "app_root/till_kitchen_printing.h"

#include <QCoroTask>

#include "app_root/composition_root.h"
#include "core/i18n/app_i18n.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/observability/report_caught.h"
#include "features/home/presentation/placement_report.h"
#include "features/printing/models/pending_print_job.h"
#include "features/printing/receipts/incoming_order_print_service.h"
#include "features/printing/receipts/receipt_print_service.h"
#include "core/vertical/vertical_gate.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/data/models/place_order.h"
#include "features/orders/domain/order_status_labels.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/cash_drawer_service.h"

namespace vel {

namespace {

// Takes the service and the order by value: the caller drops the returned task, and the
// coroutine's frame keeps both until the printing ends.
QCoro::Task<void> tillAutoTicketRun(std::shared_ptr<KitchenAutoTicketService> service, KitchenAutoOrder order) {
  co_await service->afterPlaced(std::move(order));
}

// The presence service tells the back end; gone (the till closing), nobody is told.
QCoro::Task<void> tillPaperPrintedReport(QPointer<KitchenPresenceService> presence, QString orderId) {
  if (!presence) co_return;
  co_await presence->markPaperPrinted(orderId);
}

}  // namespace

TillKitchenAutoTicketParts::TillKitchenAutoTicketParts(CompositionRoot& root, KitchenPresenceService& presence)
    : root_(&root), presence_(&presence) {}

// Detached, the root's store may be gone; nothing is printed then anyway.
bool TillKitchenAutoTicketParts::restaurantMode() { return root_ && VerticalGate::isRestaurantMode(root_->prefs()); }

// With the presence service gone this answers false while autoWithoutKds() answers true: an
// unknown branch is not taken for one without a KDS.
bool TillKitchenAutoTicketParts::branchHasNoKds() { return presence_ && presence_->branchHasNoKds(); }

bool TillKitchenAutoTicketParts::autoWithoutKds() { return !presence_ || presence_->loadAutoWithoutKds(); }

QCoro::Task<bool> TillKitchenAutoTicketParts::hasConfiguredPrinter() {
  if (!root_ || !root_->printerService()) co_return false;
  // A local copy of the shared pointer keeps the service alive through the wait, even if the root
  // lets go of its own.
  const std::shared_ptr<BluetoothPosPrinterService> printer = root_->printerService();
  co_return co_await printer->hasConfiguredPrinter();
}

QCoro::Task<void> TillKitchenAutoTicketParts::print(KitchenTicketOrder order) {
  // Thrown inside the coroutine, so it reaches whoever awaits the task.
  if (!root_ || !root_->hasKitchenTickets())
    throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("Kitchen printing is not set up."));
  co_await root_->kitchenTickets().print(std::move(order));
}

void TillKitchenAutoTicketParts::markPaperPrinted(const QString& orderId) {
  // The task is dropped and runs on by itself. It holds its own copies of the guarded pointer and
  // the id, so the reference passed in need not outlive this call.
  tillPaperPrintedReport(presence_, orderId);
}

void TillKitchenAutoTicketParts::showWarning(const QString& text) { AppNotice::showGlobal(text, NoticeKind::warning); }

// Flattens the snapshot into an order that the detached printing can keep. The ids and the offline
// flag come from the caller, since they are known only from the placing.
KitchenAutoOrder TillKitchenAutoTicket::orderFor(const SelectedOrderModel& snapshot,
                                                 const std::optional<QString>& orderId,
                                                 const std::optional<QString>& orderNo,
                                                 const std::vector<placed::Items>* items, bool offline) {
  KitchenAutoOrder o;
  o.heldForApproval = snapshot.isHeldForApproval();
  o.status = snapshot.status;
  for (const SelectOrderProductModel& l : snapshot.products) {
    KitchenAutoLine line;
    line.quantity = int(l.quantity);
    line.name = l.name;
    line.wireNote = l.wireNote();
    line.productId = l.productId;
    // Set for weighed lines only: a weight of 0.750 goes in as 0.75, and any other line keeps the
    // field's default.
    if (l.weight) line.weight = l.weight->toDouble();
    line.weightUnit = l.weightUnit;
    line.onServer = l.isServerLine;
    o.lines.push_back(std::move(line));
  }
  o.clientOrderId = snapshot.clientOrderId.value_or(QString());
  o.badge = snapshot.badger;
  o.table = snapshot.tableId;
  o.notes = snapshot.notes.value_or(QString());
  o.orderTypeLabel = translateOrderType(snapshot.orderType);
  o.deliveryNotes = snapshot.deliveryNotes.value_or(QString());
  o.continuing = snapshot.isContinuingServerOrder();
  o.orderId = orderId;
  o.orderNo = orderNo;
  o.offline = offline;
  // A null list leaves the items as they were made; an empty list still assigns an empty one.
  if (items) {
    std::vector<KitchenAutoItem> out;
    for (const placed::Items& item : *items) {
      KitchenAutoItem i;
      i.productId = item.productId;
      // The product's own id and its allergens are filled in only when the item brings its product
      // along.
      if (item.product) {
        i.productOwnId = item.product->id;
        i.allergens = item.product->allergens;
      }
      out.push_back(std::move(i));
    }
    o.items = std::move(out);
  }
  return o;
}

void TillKitchenAutoTicket::afterPlaced(const SelectedOrderModel& snapshot, const std::optional<QString>& orderId,
                                        const std::optional<QString>& orderNo,
                                        const std::vector<placed::Items>* items, bool offline) {
  // The order is built before the coroutine starts, so the snapshot and the items are read during
  // this call only.
  tillAutoTicketRun(service_, orderFor(snapshot, orderId, orderNo, items, offline));
}

TillScreenPaper::TillScreenPaper(CompositionRoot& root, KitchenPresenceService& presence)
    : root_(&root), presence_(&presence) {}

OfflineCartReceipt TillScreenPaper::receiptFor(const PlacementReport& report, bool arabic) {
  const SelectedOrderModel& snapshot = report.model;
  OfflineCartReceipt cart;
  cart.callNumber = snapshot.badger;
  if (snapshot.zatcaBuyer) cart.buyerLines = snapshot.zatcaBuyer->receiptLines(arabic);
  cart.changeDue = report.change;
  cart.paidAmount = report.paid;
  cart.clientOrderId = snapshot.clientOrderId.value_or(QString());
  // Unconfirmed offers put no discount lines on the slip. Without totals the slip's discount is
  // passed as absent, not as zero.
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

// Gives nothing when there is nothing to cook from: a completed order, one without products, or
// one whose lines the kitchen send all turns down.
std::optional<KitchenTicketOrder> TillScreenPaper::kitchenTicketFor(KitchenSend& kitchen, const SelectedOrderModel& snapshot,
                                                                    bool arabic) {
  if (snapshot.status == u"completed" || snapshot.products.empty()) return std::nullopt;
  KitchenTicketOrder t;
  t.arabic = arabic;
  for (const SelectOrderProductModel& l : snapshot.products) {
    if (!kitchen.printsOnKitchenTicket({l.identity(), l.isServerLine, l.productId})) continue;
    KitchenTicketLine line;
    line.quantity = int(l.quantity);
    line.name = l.name;
    if (l.weight) line.weight = l.weight->toDouble();
    line.unit = l.weightUnit;
    line.note = l.wireNote();
    if (!l.productId.isEmpty()) line.productId = l.productId;
    t.lines.push_back(std::move(line));
  }
  if (t.lines.empty()) return std::nullopt;
  const QString badge = snapshot.badger.value_or(QString()).trimmed();
  const QString clientId = snapshot.clientOrderId.value_or(QString()).trimmed();
  // A badge of " 12 " gives "12"; with a blank badge, the client id "3f9a12bc-77d0" gives
  // "3f9a12bc"; with neither, a dash.
  t.label = !badge.isEmpty() ? badge : !clientId.isEmpty() ? clientId.left(8) : QStringLiteral("—");
  t.note = snapshot.notes.value_or(QString());
  // The key takes the whole client id, not the eight characters of the label, so two orders with
  // the same start keep separate keys. An order without an id gets no key.
  if (!clientId.isEmpty()) t.key = QStringLiteral("offline:") + clientId;
  t.orderType = translateOrderType(snapshot.orderType);
  t.deliveryNote = snapshot.deliveryNotes.value_or(QString());
  t.header = arabic ? QString::fromUtf8("تذكرة المطبخ · من غير نت") : QStringLiteral("Kitchen ticket · offline sale");
  return t;
}

void TillScreenPaper::printReceipt(const PlacementReport& report) {
  if (!root_) return;
  root_->receiptPrints().printOfflineSale(nullptr, receiptFor(report, isArabicUi()));
}

void TillScreenPaper::printKitchenTicket(const PlacementReport& report) {
  if (!root_) return;
  std::optional<KitchenTicketOrder> ticket = kitchenTicketFor(root_->kitchenSend(), report.model, isArabicUi());
  if (!ticket) return;
  // The ticket is complete by now, so the coroutine needs nothing of the report. The shared
  // pointer it is given keeps this object alive until it ends.
  runKitchenTicket(shared_from_this(), std::move(*ticket));
}

void TillScreenPaper::printIncomingIfNew(const QString& orderId) {
  if (!root_) return;
  root_->incomingOrders().printIfNew(nullptr, orderId);
}

QCoro::Task<bool> TillScreenPaper::kitchenTakesPaper() {
  // A kitchen screen that is online or offline settles the answer without reading the profiles; in
  // any other state one profile that takes kitchen tickets is enough.
  if (presence_ &&
      (presence_->current() == KitchenPresenceState::online || presence_->current() == KitchenPresenceState::offline))
    co_return true;
  if (!root_ || !root_->printerService()) co_return false;
  const std::shared_ptr<BluetoothPosPrinterService> printer = root_->printerService();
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

// Tests run in order, each able to end it quietly: the automatic ticket, a printer service, a
// configured printer, a kitchen that takes paper. No exception of the printing leaves the
// coroutine, as nobody awaits it.
QCoro::Task<void> TillScreenPaper::runKitchenTicket(std::shared_ptr<TillScreenPaper> self, KitchenTicketOrder ticket) {
  try {
    // The automatic ticket printed it already when it applies.
    if (!self->root_) co_return;
    const std::shared_ptr<KitchenAutoTicketService> autoTicket = self->root_->kitchenAutoTicket();
    if (autoTicket) {
      const bool applies = co_await autoTicket->applies();
      // The root may have gone during the wait, so it is tested here before the next use, as after
      // the waits below.
      if (applies || !self->root_) co_return;
    }
    if (!self->root_->printerService()) co_return;
    const std::shared_ptr<BluetoothPosPrinterService> printer = self->root_->printerService();
    const bool configured = co_await printer->hasConfiguredPrinter();
    if (!configured || !self->root_) co_return;
    const bool takes = co_await self->kitchenTakesPaper();
    if (!takes || !self->root_ || !self->root_->hasKitchenTickets()) co_return;
    co_await self->root_->kitchenTickets().print(std::move(ticket));
  } catch (const PrintQueuedException&) {
    // A queued ticket is not lost, so the cashier gets the queued notice instead of an error.
    if (self->root_) self->root_->receiptPrints().showQueuedNotice(nullptr, true);
  } catch (const PrinterException&) {
    // The printer's own trouble: the automatic print says nothing more.
  } catch (...) {
    reportCaught(u"printing an offline sale's kitchen ticket");
  }
}

// Warns only when a drawer was expected to open: the kick was not sent, no Windows driver took it,
// and a printer is set up.
QCoro::Task<void> kickDrawerForCashSale(CashDrawerService* drawer, std::shared_ptr<BluetoothPosPrinterService> printer)
{
  if (!drawer || !drawer->autoOpenOnCash()) co_return;
  const DrawerKick kick = co_await drawer->kick(QStringLiteral("cash_sale"));
  // The drawer pointer is not used after the kick's wait; the printer is shared and stays valid
  // through the next one.
  if (kick.sent || kick.windowsDriver || !printer) co_return;
  bool configured = false;
  try {
    configured = co_await printer->hasConfiguredPrinter();
  } catch (...) {
    reportCaught(u"reading whether a printer is set up");
  }
  // If the check above threw, this is still false and no warning shows.
  if (configured) AppNotice::showGlobal(translate(QStringLiteral("hwHub.test.drawerCashFail")), NoticeKind::warning);
}

}  // namespace vel
