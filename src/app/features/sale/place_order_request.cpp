/*
 * Captures the draft's JSON and id once; wireBody adds the kitchen choice to a copy, so the stored
 * body stays as it was.
 */
#include "features/sale/place_order_request.h"

namespace vel {

PlaceOrderRequest PlaceOrderRequest::of(const SelectedOrderModel& draft, KitchenTickets kitchen) {
  return PlaceOrderRequest{draft.toJson(), draft.clientOrderId, kitchen};
}

nlohmann::ordered_json PlaceOrderRequest::wireBody() const {
  nlohmann::ordered_json out = body;
  if (kitchen == KitchenTickets::hold && out.is_object()) out["hold_kitchen"] = true;
  return out;
}

}  // namespace vel
