/*
 * Pairs an arrival-order queue with a hash set, dropping the oldest id from both at the limit.
 */
#include "features/printing/services/printed_incoming_orders.h"

namespace vel {

void PrintedIncomingOrders::markPrinted(const QString& orderId)
{
  if (orderId.isEmpty() || ids_.contains(orderId)) return;
  if (int(order_.size()) >= kMaxIds) {
    ids_.remove(order_.front());
    order_.pop_front();
  }
  order_.push_back(orderId);
  ids_.insert(orderId);
}

}  // namespace vel
