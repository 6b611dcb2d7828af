#include "features/cart/presentation/kitchen/kitchen_ticket_placer.h"

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/domain/order_placement.h"

namespace vel {

KitchenTicketPlacer::KitchenTicketPlacer(std::shared_ptr<OrderPlacement> placement) : placement_(std::move(placement)) {}

QCoro::Task<CreateOrderResult> KitchenTicketPlacer::createOrder(SelectedOrderModel draft)
{
  return run(placement_, std::move(draft));
}

QCoro::Task<CreateOrderResult> KitchenTicketPlacer::run(std::shared_ptr<OrderPlacement> placement, SelectedOrderModel draft)
{
  CreateOrderResult out;
  // No plan for an order held for approval or already closed.
  std::optional<KitchenFirePlan> plan;
  if (!draft.isHeldForApproval() && draft.status != u"completed" && draft.status != u"canceled")
    plan = KitchenSend::planFor(CartKitchenSend::refsOf(draft));
  // The kitchen holds the new lines while some is unticked: the ticked ones
  // are fired once the order is placed.
  const KitchenTickets kitchen = plan && plan->anyFreshUnticked() ? KitchenTickets::hold : KitchenTickets::send;
  auto shared = std::make_shared<SelectedOrderModel>(std::move(draft));
  const PlacementResult placed = co_await placement->place(shared, kitchen);
  if (!placed.ok()) {
    out.outcome = placed.outcomeUnknown ? CreateOrderOutcome::unknown : CreateOrderOutcome::error;
    out.message = placed.failure ? AppNotice::messageFor(*placed.failure) : AppNotice::genericText();
    co_return out;
  }
  out.outcome = CreateOrderOutcome::placed;
  const QString orderId = placed.placed->id.value_or(QString());
  std::optional<nlohmann::ordered_json> order;
  if (plan) {
    const KitchenSend::AfterPlaced after =
        co_await KitchenSend::afterPlaced(orderId, *plan, placed.placedObject, I18n::instance().isArabic());
    out.kitchenNotice = after.text;
    order = after.order;
  }
  if (!order && !orderId.isEmpty()) {
    // Read back, so that the cart can continue the order it just placed.
    const auto path = ApiPath::join(QStringLiteral("/store/order"), {orderId});
    if (path) {
      auto r = co_await HttpHelper::get(*path);
      if (r && r.data().is_object()) {
        for (const char* key : {"data", "order"})
          if (r.data().contains(key) && r.data()[key].is_object()) {
            order = r.data()[key];
            break;
          }
      }
    }
  }
  if (order && order->is_object()) {
    out.order = Orders::fromJson(*order, KitchenSend::isManual());
    if (!out.order->id || out.order->id->isEmpty()) out.order->id = orderId;
  }
  co_return out;
}

}  // namespace vel
