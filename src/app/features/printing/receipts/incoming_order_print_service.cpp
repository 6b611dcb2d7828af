/*
 * Prints an incoming order once by passing its id through two sets: in progress during the lookup,
 * then printed. The settings and the orders list decide whether there is anything to print, and
 * failures end here without reaching the caller.
 */
#include "features/printing/receipts/incoming_order_print_service.h"

#include <QCoroTask>

#include "features/orders/data/models/orders_record.h"
#include "features/printing/models/pending_print_job.h"
#include "features/printing/services/printed_incoming_orders.h"
#include "features/printing/services/receipt_settings_store.h"
#include "features/printing/receipts/receipt_print_service.h"

namespace vel {

IncomingOrderPrintService::IncomingOrderPrintService(ReceiptSettingsStore& settings, PrintedIncomingOrders& printed,
                                                     ReceiptPrintService& receipts,
                                                     std::shared_ptr<OrdersListLookup> orders)
    : settings_(settings), printed_(printed), receipts_(receipts), orders_(std::move(orders)) {}

QCoro::Task<void> IncomingOrderPrintService::printIfNew(QPointer<QQuickItem> screen, QString orderId) {
  const QString id = orderId;
  if (id.isEmpty() || printed_.contains(id) || inProgress_.contains(id)) co_return;
  // A QPointer turns null when its item is destroyed, so this remembers whether a screen was given
  // at all.
  const bool given = !screen.isNull();
  // Held from here on, so a second event for the same order stops above.
  inProgress_.insert(id);
  std::optional<Orders> order;
  try {
    if (settings_.load().autoPrintIncomingOrders && !(given && !screen)) order = co_await orders_->find(id);
  } catch (...) {
    order.reset();
  }
  // The screen may have gone during the lookup, so it is checked again. Releasing the id lets a
  // later event try once more.
  if (!order || (given && !screen)) {
    inProgress_.remove(id);
    co_return;
  }
  // Marked before printing, so a failed or queued print isn't started again by another event.
  printed_.markPrinted(id);
  inProgress_.remove(id);
  bool queued = false;
  try {
    const std::optional<QString> noMethod;
    co_await receipts_.printOrderFromList(screen, false, *order, noMethod, true);
  } catch (const PrintQueuedException&) {
    queued = true;
  } catch (...) {
  }
  if (queued && !(given && !screen)) receipts_.showQueuedNotice(screen, true);
}

}  // namespace vel
