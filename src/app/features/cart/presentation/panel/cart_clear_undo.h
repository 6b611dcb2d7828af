#pragma once
// The undo of a quick clear of the cart: one record for the whole till,
// shared by every cart panel, kept 5 s. A newer clear replaces it and starts
// its 5 s again; the undo puts the cleared cart, its customer and its coupon
// back, which the cart refuses unless it is empty. The composition root
// makes the till's one (QML: CartClearUndo) and the panels take it.
#include <QtCore/QObject>

#include <optional>

#include "core/time/clock.h"
#include "features/sale/cart_draft.h"
#include "features/orders/data/models/customer_model.h"

namespace vel {

class OrderDetailsCubit;

struct CartClearRecord {
  SelectedOrderModel cart;
  std::optional<Customer> customer;
  double couponValue = 0;
};

class CartClearUndo : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool pending READ hasPending NOTIFY pendingChanged)

 public:
  static constexpr qint64 kUndoMs = 5000;

  explicit CartClearUndo(QObject* parent = nullptr);

  const std::optional<CartClearRecord>& pending() const { return pending_; }
  bool hasPending() const { return pending_.has_value(); }

  void offer(const std::optional<Customer>& customer, SelectedOrderModel cartCopy, double couponValue);
  Q_INVOKABLE void dismiss();
  // Ends the record whatever the cart answers; true when the cart took it.
  Q_INVOKABLE bool undo(vel::OrderDetailsCubit* cart);

 signals:
  void pendingChanged();

 private:
  std::optional<CartClearRecord> pending_;
  ClockTimer timer_;
};

}  // namespace vel
