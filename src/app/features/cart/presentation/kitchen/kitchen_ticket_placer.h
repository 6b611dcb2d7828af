#pragma once
// Placing the cart as an order with the kitchen plan applied: the order is
// placed with its kitchen tickets held while a new line is unticked, and
// the ticked lines are fired once it is placed. One placement per till
// keeps the sale's idempotency key, so a second press or a retry after a
// lost answer never places the cart twice.
#include <memory>

#include "features/cart/presentation/kitchen/cart_kitchen_send.h"

namespace vel {

class OrderPlacement;

class KitchenTicketPlacer {
 public:
  explicit KitchenTicketPlacer(std::shared_ptr<OrderPlacement> placement);
  // LayoutCubit.createOrder as the kitchen send needs it.
  QCoro::Task<CreateOrderResult> createOrder(SelectedOrderModel draft);

 private:
  static QCoro::Task<CreateOrderResult> run(std::shared_ptr<OrderPlacement> placement, SelectedOrderModel draft);
  std::shared_ptr<OrderPlacement> placement_;
};

}  // namespace vel
