#pragma once
// The one placement path of the till as the cart sees it: the cart's
// kitchen send hands its draft here, and the main state places it exactly
// as a paid sale (its idempotency key, the offline queue and every outcome
// rule). The main state implements it; the composition root passes it to
// the cart, so the cart never reaches into the main screen.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

#include "features/sale/cart_draft.h"
#include "features/orders/data/models/place_order.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct CartPlacement {
  // busy: another placement was running and nothing was done. unknown: the
  // back end may hold the sale (its answer never came and it could not be
  // read back); the key is kept, so placing again cannot place it twice.
  enum class Outcome { placed, savedOffline, error, unknown, busy, other };
  Outcome outcome = Outcome::other;
  std::optional<Data> placed;
  QString message;  // for error and unknown, already in the cashier's language
  // What the kitchen plan did after the placement, and the order as the
  // back end last answered it (the fire's answer, else the placed object).
  std::optional<QString> kitchenNotice;
  std::optional<nlohmann::ordered_json> order;
};

class CartOrderPlacer {
 public:
  virtual ~CartOrderPlacer() = default;
  virtual QCoro::Task<CartPlacement> placeCart(SelectedOrderModel draft) = 0;
};

}  // namespace vel
