/*
 * Keeps order ids waiting in arrival order, without empty or repeated ones, and signals only when
 * the list has changed.
 */
#include "features/orders/presentation/new_order_alerts.h"

namespace vel {

void NewOrderAlerts::add(const QString& orderId) {
  if (orderId.isEmpty() || pending_.contains(orderId)) return;
  pending_.append(orderId);
  emit pendingChanged();
}

void NewOrderAlerts::offerAll(const QStringList& orderIds) {
  // One signal covers the burst: A, A, B offered to an empty list appends A and B and emits once.
  bool added = false;
  for (const QString& id : orderIds) {
    if (id.isEmpty() || pending_.contains(id)) continue;
    pending_.append(id);
    added = true;
  }
  if (added) emit pendingChanged();
}

void NewOrderAlerts::resolve(const QString& orderId) {
  if (!pending_.removeOne(orderId)) return;
  emit pendingChanged();
}

void NewOrderAlerts::clear() {
  if (pending_.isEmpty()) return;
  pending_.clear();
  emit pendingChanged();
}

}  // namespace vel
