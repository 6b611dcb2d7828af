#pragma once
// The rows the orders screen shows, as QML reads them: one row per order,
// keyed by its id, so a changed order redraws only its own row.
#include <QtCore/QString>

#include <vector>

#include "core/money/decimal.h"
#include "core/state/list_model.h"
#include "features/orders/data/models/orders_record.h"

namespace vel {

struct OrderListRow {
  QString orderId;
  QString orderNo;
  QString status;
  QString orderType;
  QString paymentStatus;
  Decimal total;
  QString customerName;
  QString createdAt;
  QString updatedAt;
  bool needsApproval = false;
  bool awaitingPayment = false;
  bool customerArrived = false;
  bool slim = false;

  static OrderListRow of(const Orders& order);
  bool operator==(const OrderListRow&) const = default;
};

class OrdersListRowsModel final : public ListModel<OrderListRow> {
  Q_OBJECT

 public:
  explicit OrdersListRowsModel(QObject* parent = nullptr);
  // The shown orders, in the order shown.
  void show(const std::vector<const Orders*>& orders);
};

}  // namespace vel
