/*
 * Flattens orders into plain rows for QML and hands the whole list to the base model at once. show
 * builds one row per order through OrderListRow::of, gives a row without an id a key from its
 * position, and passes the result to replace. The roles read those rows, so the model keeps no
 * pointer to the orders.
 */
#include "features/orders/presentation/orders_list_rows_model.h"

namespace vel {

// Unset fields become empty text or a zero total, so QML reads plain values and cannot tell unset
// from empty.
OrderListRow OrderListRow::of(const Orders& o)
{
  OrderListRow r;
  r.orderId = o.id.value_or(QString());
  r.orderNo = o.orderNo();
  r.status = o.status.value_or(QString());
  r.orderType = o.orderType.value_or(QString());
  r.paymentStatus = o.paymentStatus.value_or(QString());
  r.total = o.totalPrice.value_or(Decimal());
  if (o.customer) r.customerName = o.customer->name.value_or(QString());
  r.createdAt = o.createdAt.value_or(QString());
  r.updatedAt = o.updatedAt.value_or(QString());
  r.needsApproval = o.needsApproval();
  r.awaitingPayment = o.awaitingPaymentConfirmation();
  r.customerArrived = o.customerArrived();
  r.slim = o.isSlim;
  return r;
}

// The first function gives a row's key, the rest pair each role name with its getter. The total
// leaves as text, which spares it a trip through floating point.
OrdersListRowsModel::OrdersListRowsModel(QObject* parent)
    : ListModel<OrderListRow>([](const OrderListRow& r) { return r.orderId; },
                              {{"orderId", [](const OrderListRow& r) { return QVariant(r.orderId); }},
                               {"orderNo", [](const OrderListRow& r) { return QVariant(r.orderNo); }},
                               {"status", [](const OrderListRow& r) { return QVariant(r.status); }},
                               {"orderType", [](const OrderListRow& r) { return QVariant(r.orderType); }},
                               {"paymentStatus", [](const OrderListRow& r) { return QVariant(r.paymentStatus); }},
                               {"total", [](const OrderListRow& r) { return QVariant(r.total.toString()); }},
                               {"customerName", [](const OrderListRow& r) { return QVariant(r.customerName); }},
                               {"createdAt", [](const OrderListRow& r) { return QVariant(r.createdAt); }},
                               {"updatedAt", [](const OrderListRow& r) { return QVariant(r.updatedAt); }},
                               {"needsApproval", [](const OrderListRow& r) { return QVariant(r.needsApproval); }},
                               {"awaitingPayment", [](const OrderListRow& r) { return QVariant(r.awaitingPayment); }},
                               {"customerArrived", [](const OrderListRow& r) { return QVariant(r.customerArrived); }},
                               {"slim", [](const OrderListRow& r) { return QVariant(r.slim); }}},
                              parent)
{
}

// The pointers must not be null and need to live only for this call.
void OrdersListRowsModel::show(const std::vector<const Orders*>& orders)
{
  std::vector<OrderListRow> next;
  next.reserve(orders.size());
  for (const Orders* o : orders) {
    OrderListRow row = OrderListRow::of(*o);
    // A row without an id still shows, under a key of its own.
    if (row.orderId.isEmpty()) row.orderId = QStringLiteral("#row-") + QString::number(next.size());
    next.push_back(std::move(row));
  }
  replace(std::move(next));
}

}  // namespace vel
