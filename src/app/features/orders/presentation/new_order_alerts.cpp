#include "features/orders/presentation/new_order_alerts.h"

namespace vel {

void NewOrderAlerts::add(const QString& orderId) {
  if (orderId.isEmpty() || pending_.contains(orderId)) return;
  pending_.append(orderId);
  emit pendingChanged();
}

void NewOrderAlerts::clear() {
  if (pending_.isEmpty()) return;
  pending_.clear();
  emit pendingChanged();
}

}  // namespace vel
