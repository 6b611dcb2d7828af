#pragma once
// What one placement of the sale sends: the draft's body made once, its key
// and the kitchen choice. Nothing rewrites the body on its way out.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

#include "features/sale/cart_draft.h"

namespace vel {

// Whether the kitchen prints the new lines of the order now, or holds them
// until the till fires the ticked ones.
enum class KitchenTickets { send, hold };

// One placement's request: the draft's body as it is sent (serialised once,
// its "client_order_id" the key), the key and the kitchen choice.
struct PlaceOrderRequest {
  nlohmann::ordered_json body;
  std::optional<QString> idempotencyKey;
  KitchenTickets kitchen = KitchenTickets::send;

  // The draft's body with its own client order id as the key.
  static PlaceOrderRequest of(const SelectedOrderModel& draft, KitchenTickets kitchen = KitchenTickets::send);
  // The body as sent: with "hold_kitchen" when the kitchen holds.
  nlohmann::ordered_json wireBody() const;
};

}  // namespace vel
