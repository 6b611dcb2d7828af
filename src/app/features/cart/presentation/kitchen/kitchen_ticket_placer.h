#pragma once
// Placing the cart as an order with the kitchen plan applied, through the
// till's one placement (the main state's): the order is placed with its
// kitchen tickets held while a new line is unticked, and the ticked lines
// are fired once it is placed. The placement keeps the sale's idempotency
// key, so a second press or a retry after a lost answer never places the
// cart twice, and a sale that cannot reach the back end is queued offline
// like any other.
#include <QtCore/QPointer>

#include "core/kitchen_send/kitchen_send.h"
#include "features/cart/presentation/kitchen/cart_kitchen_send.h"

namespace vel {

class CartOrderPlacer;
class HttpHelper;

class KitchenTicketPlacer {
 public:
  // `kitchen`: the till's kitchen send, whose mode the placed order is read
  // back in; `http`: the helper the order is read back through.
  KitchenTicketPlacer(CartOrderPlacer& placer, KitchenSend& kitchen, HttpHelper& http);
  // LayoutCubit.createOrder as the kitchen send needs it.
  QCoro::Task<CreateOrderResult> createOrder(SelectedOrderModel draft);

 private:
  static QCoro::Task<CreateOrderResult> run(CartOrderPlacer* placer, QPointer<KitchenSend> kitchen,
                                            QPointer<HttpHelper> http, SelectedOrderModel draft);
  CartOrderPlacer* placer_;
  QPointer<KitchenSend> kitchen_;
  HttpHelper& http_;
};

}  // namespace vel
