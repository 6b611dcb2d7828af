#pragma once
// The store's delivery settings, the "data" map of GET
// "/store/delivery/settings". Read leniently: a missing or odd value takes
// its default.
#include <QtCore/QString>

#include <nlohmann/json.hpp>

namespace vel {

struct DeliverySettings {
  // "none" turns delivery off; any other text (or none) is the store's own
  // fleet as far as this till is concerned.
  enum class FleetMode { own, none };
  FleetMode fleetMode = FleetMode::own;
  bool moduleEnabled = true;
  bool deliveryEnabled = true;
  bool usesPlatformPool = false;
  QString currency = QStringLiteral("SAR");
  bool canManageFleet = false;
  bool operator==(const DeliverySettings&) const = default;

  // For "delivery_module_enabled" and "delivery_enabled" only the key's
  // presence counts: null reads false. Without "delivery_enabled" delivery
  // is on when the module is and the fleet mode is not none.
  static DeliverySettings fromJson(const nlohmann::ordered_json& data);
};

// true, a non-zero number, "true" or "1"; everything else false.
bool deliveryReadBool(const nlohmann::ordered_json& value);

}  // namespace vel
