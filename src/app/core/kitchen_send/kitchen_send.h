#pragma once
// When the till sends kitchen tickets by hand (least form: the in-force test),
// and which products are served at the counter.
#include <QtCore/QString>
#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace vel {

class KitchenSend {
 public:
  // Manual kitchen sending is in force while its own setting is on, the
  // "kds" capability is enabled and the KITCHEN module is enabled. A failing
  // module test does not stop the kitchen.
  static bool inForce(bool ownSettingOn);

  // Records, for a product read on the UI thread, whether its kitchen route
  // is "counter" (a product served at the counter gets no kitchen ticket).
  // Nothing for an empty id or a null route. Never fails.
  static void noteProductRoute(const QString& productId, const nlohmann::ordered_json& route);
  // What the last noted route of the product said; none when never noted.
  static std::optional<bool> isCounterProduct(const QString& productId);
  static void clearProductRoutes();
};

}  // namespace vel
