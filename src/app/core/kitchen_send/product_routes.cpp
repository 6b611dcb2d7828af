// The counter-route book of KitchenSend, apart from the rest of it so that
// the product reader needs nothing beyond QtCore (it is built into a fuzz
// target).
#include "core/kitchen_send/kitchen_send.h"

#include "core/utils/json_readers.h"

#include <QtCore/QHash>
#include <nlohmann/json.hpp>

namespace vel {

namespace {
// Only the UI thread reads products with their routes, so no lock.
QHash<QString, bool>& counterRoutes() {
  static QHash<QString, bool> routes;
  return routes;
}
}  // namespace

void KitchenSend::noteProductRoute(const QString& productId, const nlohmann::ordered_json& route) {
  if (productId.isEmpty() || route.is_null()) return;
  counterRoutes().insert(productId, coerceString(route) == QStringLiteral("counter"));
}

std::optional<bool> KitchenSend::isCounterProduct(const QString& productId) {
  const auto& routes = counterRoutes();
  const auto it = routes.constFind(productId);
  if (it == routes.cend()) return std::nullopt;
  return *it;
}

void KitchenSend::clearProductRoutes() { counterRoutes().clear(); }

}  // namespace vel
