#include "app_root/till_kitchen_printing.h"

#include <QCoroTask>

#include "app_root/composition_root.h"
#include "core/vertical/vertical_gate.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/data/models/place_order.h"
#include "features/orders/domain/order_status_labels.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"

namespace vel {

namespace {

QCoro::Task<void> tillAutoTicketRun(std::shared_ptr<KitchenAutoTicketService> service, KitchenAutoOrder order) {
  co_await service->afterPlaced(std::move(order));
}

QCoro::Task<void> tillPaperPrintedReport(QString orderId) {
  co_await KitchenPresenceService::markPaperPrinted(orderId);
}

}  // namespace

TillKitchenAutoTicketParts::TillKitchenAutoTicketParts(CompositionRoot& root, KitchenPresenceService& presence)
    : root_(&root), presence_(&presence) {}

bool TillKitchenAutoTicketParts::restaurantMode() { return VerticalGate::isRestaurantMode(); }

bool TillKitchenAutoTicketParts::branchHasNoKds() { return presence_ && presence_->branchHasNoKds(); }

bool TillKitchenAutoTicketParts::autoWithoutKds() { return KitchenPresenceService::loadAutoWithoutKds(); }

QCoro::Task<bool> TillKitchenAutoTicketParts::hasConfiguredPrinter() {
  if (!root_ || !root_->printerService()) co_return false;
  const std::shared_ptr<BluetoothPosPrinterService> printer = root_->printerService();
  co_return co_await printer->hasConfiguredPrinter();
}

QCoro::Task<void> TillKitchenAutoTicketParts::print(KitchenTicketOrder order) {
  if (!root_ || !root_->hasKitchenTickets())
    throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("Kitchen printing is not set up."));
  co_await root_->kitchenTickets().print(std::move(order));
}

void TillKitchenAutoTicketParts::markPaperPrinted(const QString& orderId) { tillPaperPrintedReport(orderId); }

void TillKitchenAutoTicketParts::showWarning(const QString& text) { AppNotice::showGlobal(text, NoticeKind::warning); }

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
  if (items) {
    std::vector<KitchenAutoItem> out;
    for (const placed::Items& item : *items) {
      KitchenAutoItem i;
      i.productId = item.productId;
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
  tillAutoTicketRun(service_, orderFor(snapshot, orderId, orderNo, items, offline));
}

}  // namespace vel
