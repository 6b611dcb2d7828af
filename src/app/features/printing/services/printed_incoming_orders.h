#pragma once
// The orders whose receipt this till printed while the program runs, so the
// incoming-order auto print does not print an order the cashier already
// printed. Memory only: empty at each start; the oldest ids beyond 500 are
// forgotten.
#include <QtCore/QSet>
#include <QtCore/QString>

#include <deque>

namespace vel {

class PrintedIncomingOrders {
 public:
  static constexpr int kMaxIds = 500;

  // An empty id is not kept; one already kept keeps its place.
  void markPrinted(const QString& orderId);
  bool contains(const QString& orderId) const { return ids_.contains(orderId); }
  int size() const { return int(order_.size()); }

 private:
  std::deque<QString> order_;  // oldest first
  QSet<QString> ids_;
};

}  // namespace vel
