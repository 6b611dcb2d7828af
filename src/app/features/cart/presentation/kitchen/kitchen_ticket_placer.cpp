/*
 * Places a cart through the placement and maps its outcome to a CreateOrderResult, then attaches
 * the placed order. The outcomes other than placed return early, so only a placed sale reaches the
 * read-back. The order comes from the placement when it carries one, and is otherwise fetched by
 * id. A fetch that fails leaves the result as placed with no order in it.
 */
#include "features/cart/presentation/kitchen/kitchen_ticket_placer.h"

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "features/orders/domain/cart_order_placer.h"

namespace vel {

KitchenTicketPlacer::KitchenTicketPlacer(CartOrderPlacer& placer, KitchenSend& kitchen, HttpHelper& http)
    : placer_(&placer), kitchen_(&kitchen), http_(http)
{
}

QCoro::Task<CreateOrderResult> KitchenTicketPlacer::createOrder(SelectedOrderModel draft)
{
  // The coroutine is static and takes its arguments by value, so it touches no member of this
  // object once it has been suspended.
  return run(placer_, kitchen_, QPointer<HttpHelper>(&http_), std::move(draft));
}

QCoro::Task<CreateOrderResult> KitchenTicketPlacer::run(CartOrderPlacer* placer, QPointer<KitchenSend> kitchen,
                                                        QPointer<HttpHelper> http, SelectedOrderModel draft)
{
  CreateOrderResult out;
  const CartPlacement placed = co_await placer->placeCart(std::move(draft));
  switch (placed.outcome) {
    case CartPlacement::Outcome::placed: out.outcome = CreateOrderOutcome::placed; break;
    case CartPlacement::Outcome::savedOffline: out.outcome = CreateOrderOutcome::savedOffline; co_return out;
    case CartPlacement::Outcome::unknown:
      out.outcome = CreateOrderOutcome::unknown;
      out.message = placed.message;
      co_return out;
    case CartPlacement::Outcome::error:
      out.outcome = CreateOrderOutcome::error;
      out.message = placed.message;
      co_return out;
    // These two keep the default outcome of CreateOrderResult and carry no message.
    case CartPlacement::Outcome::busy:
    case CartPlacement::Outcome::other: co_return out;
  }
  out.kitchenNotice = placed.kitchenNotice;
  const QString orderId = placed.placed ? placed.placed->id.value_or(QString()) : QString();
  std::optional<nlohmann::ordered_json> order = placed.order;
  // Read back, so that the cart can continue the order it just placed; a
  // helper gone with its root during the placement reads nothing back.
  if (!order && !orderId.isEmpty() && http) {
    const auto path = ApiPath::join(QStringLiteral("/store/order"), {orderId});
    if (path) {
      auto r = co_await http->get(*path);
      if (r && r.data().is_object()) {
        // The answer may wrap the order under either key; the first one holding an object wins,
        // and with neither the order stays empty.
        for (const char* key : {"data", "order"})
          if (r.data().contains(key) && r.data()[key].is_object()) {
            order = r.data()[key];
            break;
          }
      }
    }
  }
  if (order && order->is_object()) {
    // A kitchen send that is gone by now counts as not manual.
    out.order = Orders::fromJson(*order, kitchen && kitchen->isManual());
    if (!out.order->id || out.order->id->isEmpty()) out.order->id = orderId;
  }
  co_return out;
}

}  // namespace vel
