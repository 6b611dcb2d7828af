#pragma once
// The receipt of an order that reaches the till from outside (an online
// order, or one placed on another till), printed as soon as the till learns
// of it when the store's receipt settings ask for it, and at most once
// while the program runs: an order printed by hand from the orders list is
// not printed again by itself.
//
// Two events for one new order that arrive together print it once: the id
// is held as in progress from the first check on, and only marked printed
// once the order was found (an order not yet in the list prints when a
// later event names it again).
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtQuick/QQuickItem>

#include <memory>
#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class PrintedIncomingOrders;
class ReceiptPrintService;
class ReceiptSettingsStore;
struct Orders;

// An order of the orders list, by its id; the orders screen provides it.
class OrdersListLookup {
 public:
  virtual ~OrdersListLookup() = default;
  // None when the list does not hold it; may throw.
  virtual QCoro::Task<std::optional<Orders>> find(QString orderId) = 0;
};

class IncomingOrderPrintService {
 public:
  // The parts are the root's and outlive the service.
  IncomingOrderPrintService(ReceiptSettingsStore& settings, PrintedIncomingOrders& printed,
                            ReceiptPrintService& receipts, std::shared_ptr<OrdersListLookup> orders);

  // Never throws. `screen`: the screen that learnt of the order (its
  // notices; none: the till's own notice host).
  QCoro::Task<void> printIfNew(QPointer<QQuickItem> screen, QString orderId);

 private:
  ReceiptSettingsStore& settings_;
  PrintedIncomingOrders& printed_;
  ReceiptPrintService& receipts_;
  std::shared_ptr<OrdersListLookup> orders_;
  QSet<QString> inProgress_;
};

}  // namespace vel
