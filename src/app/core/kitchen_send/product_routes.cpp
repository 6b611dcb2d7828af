/*
 * Keeps, per product id, whether the last route noted for it was the counter. A lookup tells three
 * cases apart: counter, another route, and never noted.
 */
#include "core/kitchen_send/product_routes.h"

#include "core/utils/json_readers.h"

namespace vel {

void ProductKitchenRoutes::note(const QString& productId, const nlohmann::ordered_json& route)
{
  if (productId.isEmpty() || route.is_null()) return;
  // A later note overwrites the earlier one. Any other non-null route is stored as false, which
  // isCounter() keeps distinct from an unknown product.
  counter_.insert(productId, coerceString(route) == QStringLiteral("counter"));
}

std::optional<bool> ProductKitchenRoutes::isCounter(const QString& productId) const
{
  const auto it = counter_.constFind(productId);
  if (it == counter_.cend()) return std::nullopt;
  return *it;
}

}  // namespace vel
