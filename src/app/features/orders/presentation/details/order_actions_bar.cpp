/*
 * Builds the dialog's foot from a snapshot of the order and its surroundings, keeping no state
 * between calls. orderActionsBar() first decides what belongs on the bar from the order's status,
 * payment and live lines, and only at the end switches off what the copy is too incomplete to
 * allow. The small status tests feed both the choice of entries and the cancel tile's icon, so a
 * changed status list can move several controls at once.
 */
#include "features/orders/presentation/details/order_actions_bar.h"

#include "core/i18n/app_i18n.h"
#include "features/orders/domain/order_status_labels.h"

namespace vel {
namespace {

// A missing value is in no list, so a negated test passes for it.
bool barStatusIn(const std::optional<QString>& s, std::initializer_list<const char*> values) {
  if (!s) return false;
  for (const char* v : values)
    if (*s == QLatin1String(v)) return true;
  return false;
}

// Picks by the interface language at the moment of the call, so a bar built before a language
// switch keeps its old words until it is built again.
QString barWords(const char* arabic, const char* english) {
  return I18n::instance().isArabic() ? QString::fromUtf8(arabic) : QString::fromUtf8(english);
}

OrderBarEntry barEntry(OrderBarAction action, const char* key, QString label, const char* icon, bool danger = false) {
  OrderBarEntry e;
  e.action = action;
  e.key = QString::fromLatin1(key);
  e.label = std::move(label);
  e.icon = QString::fromLatin1(icon);
  e.danger = danger;
  return e;
}

}  // namespace

// Early or missing statuses need a PIN only once money has been taken; every other status needs
// one whatever the payment. So "placed" with "unpaid" gives false, "placed" with "paid" true, and
// "preparing" with "unpaid" true.
bool cancelNeedsSupervisor(const std::optional<QString>& status, const std::optional<QString>& paymentStatus) {
  if (!status || barStatusIn(status, {"cart", "pos_review", "pending", "placed"}))
    return barStatusIn(paymentStatus, {"paid", "partially_paid", "partially_refunded"});
  return true;
}

// The payment test names what rules a refund out, so "partially_paid" or an absent payment status
// still passes on a served order.
bool isRefundableOrder(const std::optional<QString>& status, const std::optional<QString>& paymentStatus) {
  return barStatusIn(status, {"served", "completed", "delivered"}) &&
         !barStatusIn(paymentStatus, {"refunded", "unpaid", "pending", "failed"});
}

// The list's row can only make the answer stricter: a copy that says "placed" and "unpaid" still
// needs a manager when the row says "paid".
bool cancelNeedsManager(const Orders& order, const std::optional<QString>& listedPaymentStatus) {
  if (cancelNeedsSupervisor(order.status, order.paymentStatus)) return true;
  return listedPaymentStatus && cancelNeedsSupervisor(order.status, listedPaymentStatus);
}

// Counts lines, not quantities. A line without a status is live, and an order without items gives
// 0.
int liveLineCount(const Orders& order) {
  int n = 0;
  if (order.items)
    for (const auto& item : *order.items)
      if (!barStatusIn(item.itemStatus, {"canceled", "rejected"})) ++n;
  return n;
}

OrderBar orderActionsBar(const OrderBarInputs& in) {
  const Orders& o = in.order;
  const QString status = o.status.value_or(QString());
  const bool done = barStatusIn(o.status, {"completed", "canceled"});
  const bool completable = !done && canCompleteOrderFromPos(o.orderType.value_or(QString()), status);
  const bool needsPayment = orderNeedsPayment(o.paymentStatus);
  const bool needsApproval = o.needsApproval();
  const int live = liveLineCount(o);

  OrderBar bar;
  // A slim copy outranks printOnly, and it offers a retry only once the load has failed, not while
  // it is still running.
  if (o.isSlim) {
    bar.note = in.loadFailed ? OrderBar::Note::loadFailed : OrderBar::Note::loading;
    bar.retry = in.loadFailed;
  } else if (in.printOnly) {
    bar.note = OrderBar::Note::printOnly;
    bar.retry = true;
  }
  bar.driverNote = !done && !completable;

  // The order of the tests is the priority: approval first, then money, then completion. Printing
  // is what remains when none of them applies.
  if (needsApproval)
    bar.primary = barEntry(OrderBarAction::approve, "order.approve", translate(QStringLiteral("Approve order")), "check_circle");
  else if (completable && needsPayment)
    bar.primary = barEntry(OrderBarAction::collect, "order.completePayment", translate(QStringLiteral("orders.collect")), "check");
  else if (completable)
    bar.primary = barEntry(OrderBarAction::complete, "order.complete", translate(QStringLiteral("Complete order")), "check_circle");
  else
    bar.primary = barEntry(OrderBarAction::printReceipt, "order.print", translate(QStringLiteral("Print receipt")), "print");

  // True exactly when the primary action is not the receipt print, so the key "order.print"
  // appears once on the bar.
  if (needsApproval || completable) bar.tools.push_back(barEntry(OrderBarAction::print, "order.print", barWords("اطبع", "Print"), "print"));
  if (barStatusIn(o.status, {"cart", "pos_review", "placed", "preparing"}))
    bar.tools.push_back(barEntry(OrderBarAction::edit, "order.edit", barWords("تعديل", "Edit"), "edit_note"));
  // The tile shows if the device's button is on, or otherwise whenever the kitchen screens are not
  // known to be online; unknown therefore counts like offline.
  if (in.kitchenOrTablesModule && status != u"canceled" && live >= 1 &&
      (in.kitchenCopyButtonOn || in.kitchen != KitchenScreens::online)) {
    OrderBarEntry kitchen = barEntry(OrderBarAction::kitchenCopy, "order-kitchen-copy", barWords("للمطبخ", "Kitchen"), "restaurant");
    kitchen.chef = true;
    kitchen.enabled = !in.kitchenCopyBusy;
    bar.tools.push_back(kitchen);
  }
  // The lock icon tells the cashier beforehand that this cancel will ask for a manager.
  if (in.mayCreateOrders &&
      barStatusIn(o.status, {"cart", "pos_review", "placed", "preparing", "ready", "out_for_delivery", "delivery_failed"}))
    bar.tools.push_back(barEntry(OrderBarAction::cancel, "order.cancel", barWords("إلغاء", "Cancel"),
                                 cancelNeedsManager(o, in.listedPaymentStatus) ? "lock" : "cancel", true));

  // Approval has taken the primary place here, so collecting moves to the More list instead of
  // vanishing.
  if (needsApproval && completable && needsPayment)
    bar.more.push_back(barEntry(OrderBarAction::collect, "", translate(QStringLiteral("orders.collect")), "check"));
  if (completable && needsPayment && live >= 2)
    bar.more.push_back(barEntry(OrderBarAction::splitByItems, "order.splitByItems", barWords("تقسيم بالأصناف", "Split by items"), "device_hub"));
  if (in.mayRefund && isRefundableOrder(o.status, o.paymentStatus))
    bar.more.push_back(barEntry(OrderBarAction::refund, "order.refund", translate(QStringLiteral("Refund")), "refresh", true));
  if (in.hasLastRefund)
    bar.more.push_back(barEntry(OrderBarAction::reprintRefund, "order.reprintRefund",
                                barWords("إعادة طباعة إيصال المرتجع", "Reprint refund receipt"), "print"));

  // A slim copy allows nothing; an older one only the prints.
  const auto allow = [&](OrderBarEntry& e) {
    // Tests the key, not the action, so the receipt button and the print tile pass together, while
    // the refund receipt's reprint does not. It only ever switches off: a kitchen tile disabled as
    // busy stays disabled.
    if (o.isSlim) e.enabled = false;
    else if (in.printOnly && e.key != u"order.print" && e.key != u"order-kitchen-copy") e.enabled = false;
  };
  allow(bar.primary);
  for (auto& e : bar.tools) allow(e);
  for (auto& e : bar.more) allow(e);
  return bar;
}

}  // namespace vel
