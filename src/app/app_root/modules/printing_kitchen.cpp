/*
 * Connects the automatic kitchen ticket to the till and opens the cash drawer after a cash sale.
 * The ports class answers from the printing module and the presence service, either of which may
 * go away first, so each method has an answer for a missing one. kitchenAutoOrderFor() turns a
 * placed draft into the plain order the ticket service works on, and the finished ticket comes
 * back through print(). The drawer's kick runs apart from this and warns only when a pulse should
 * have worked.
 */
#include "app_root/modules/printing_kitchen.h"

#include <QCoroTask>

#include "core/lan_link/lan_hub.h"
#include "app_root/modules/printing_module.h"
#include "core/i18n/app_i18n.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/observability/report_caught.h"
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

// The presence service tells the back end; gone (the till closing), nobody is told.
QCoro::Task<void> tillPaperPrintedReport(QPointer<KitchenPresenceService> presence, QString orderId) {
  // Presence and order id are taken by value, so they live in the coroutine's frame after the
  // caller has returned.
  if (!presence) co_return;
  co_await presence->markPaperPrinted(orderId);
}

}  // namespace

// The two pointers end differently: printing_ is plain and must be cleared through detach(), while
// presence_ is a QPointer that turns null by itself when the service is destroyed.
TillKitchenAutoTicketPorts::TillKitchenAutoTicketPorts(PrintingModule& printing, KitchenPresenceService& presence)
    : printing_(&printing), presence_(&presence) {}

// Detached, the module's store may be gone; nothing is printed then anyway.
bool TillKitchenAutoTicketPorts::restaurantMode()
{
  return printing_ && VerticalGate::isRestaurantMode(printing_->prefs());
}

// With the presence service gone this is false, so a missing service is never taken as proof that
// the branch has no kitchen display.
bool TillKitchenAutoTicketPorts::branchHasNoKds() { return presence_ && presence_->branchHasNoKds(); }

// Here a missing service gives true, the opposite default to branchHasNoKds().
bool TillKitchenAutoTicketPorts::autoWithoutKds() { return !presence_ || presence_->loadAutoWithoutKds(); }

QCoro::Task<bool> TillKitchenAutoTicketPorts::hasConfiguredPrinter() {
  if (!printing_) co_return false;
  // A shared pointer of its own keeps the printer service alive over the await, even if detach()
  // runs meanwhile.
  const std::shared_ptr<BluetoothPosPrinterService> printer = printing_->printerService();
  co_return co_await printer->hasConfiguredPrinter();
}

QCoro::Task<void> TillKitchenAutoTicketPorts::print(KitchenTicketOrder order) {
  // The exception reaches whoever awaits the task, so a ticket that cannot be printed is not
  // mistaken for a printed one.
  if (!printing_)
    throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("Kitchen printing is not set up."));
  co_await printing_->kitchenTickets().print(std::move(order));
}

void TillKitchenAutoTicketPorts::markPaperPrinted(const QString& orderId) {
  // The returned task is dropped and not awaited: the report carries on by itself and the caller
  // gets no result.
  tillPaperPrintedReport(presence_, orderId);
}

void TillKitchenAutoTicketPorts::showWarning(const QString& text) { AppNotice::showGlobal(text, NoticeKind::warning); }

KitchenAutoOrder kitchenAutoOrderFor(const SelectedOrderModel& snapshot, const std::optional<QString>& orderId,
                                     const std::optional<QString>& orderNo, const std::vector<placed::Items>* items,
                                     bool offline, const LanHub& tables) {
  KitchenAutoOrder o;
  o.heldForApproval = snapshot.isHeldForApproval();
  o.status = snapshot.status;
  for (const SelectOrderProductModel& l : snapshot.products) {
    // Lines marked as off the ticket are left out altogether, so o.lines can be shorter than the
    // draft's products, or empty.
    if (l.offKitchenTicket) continue;
    KitchenAutoLine line;
    line.quantity = int(l.quantity);
    line.name = l.name;
    line.wireNote = l.wireNote();
    line.productId = l.productId;
    if (l.weight) line.weight = l.weight->toDouble();
    line.weightUnit = l.weightUnit;
    line.onServer = l.isServerLine;
    o.lines.push_back(std::move(line));
  }
  o.clientOrderId = snapshot.clientOrderId.value_or(QString());
  o.badge = snapshot.badger;
  o.table = snapshot.tableId;
  // The draft carries the table's id; the kitchen reads its name.
  if (snapshot.tableId)
    if (const std::optional<LanTableNames> names = tables.tableNames(*snapshot.tableId)) {
      // When the hub has no names for the id, both stay unset and o.table still carries the id.
      o.tableNameAr = names->nameAr;
      o.tableNameEn = names->nameEn;
    }
  o.notes = snapshot.notes.value_or(QString());
  o.orderTypeLabel = translateOrderType(snapshot.orderType);
  o.deliveryNotes = snapshot.deliveryNotes.value_or(QString());
  o.continuing = snapshot.isContinuingServerOrder();
  o.orderId = orderId;
  o.orderNo = orderNo;
  o.offline = offline;
  // A null pointer leaves o.items untouched, while an empty list assigns an empty vector, so no
  // answer and an answer without items stay distinct.
  if (items) {
    std::vector<KitchenAutoItem> out;
    for (const placed::Items& item : *items) {
      KitchenAutoItem i;
      i.productId = item.productId;
      // An item without its product keeps only productId; its own id and allergens stay at their
      // defaults.
      if (item.product) {
        i.productOwnId = item.product->id;
        i.allergens = item.product->lists.get().allergens;
      }
      out.push_back(std::move(i));
    }
    o.items = std::move(out);
  }
  return o;
}

QCoro::Task<void> kickDrawerForCashSale(CashDrawerService* drawer, std::shared_ptr<BluetoothPosPrinterService> printer)
{
  if (!drawer || !drawer->autoOpenOnCash()) co_return;
  const DrawerKick kick = co_await drawer->kick(QStringLiteral("cash_sale"));
  // Silent when the pulse was sent, when an office driver is in use, or when there is no printer
  // service to ask.
  if (kick.sent || kick.windowsDriver || !printer) co_return;
  // Starts false so that a failed read is reported but gives no warning. For example, an unsent
  // pulse with a configured printer warns the cashier; if the read throws, configured stays false
  // and nothing is shown.
  bool configured = false;
  try {
    configured = co_await printer->hasConfiguredPrinter();
  } catch (...) {
    reportCaught(u"reading whether a printer is set up");
  }
  if (configured) AppNotice::showGlobal(translate(QStringLiteral("hwHub.test.drawerCashFail")), NoticeKind::warning);
}

}  // namespace vel
