#include "features/delivery/data/delivery_settings.h"

namespace vel {

bool deliveryReadBool(const nlohmann::ordered_json& value)
{
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0;
  if (value.is_string()) {
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed().toLower();
    return text == u"true" || text == u"1";
  }
  return false;
}

DeliverySettings DeliverySettings::fromJson(const nlohmann::ordered_json& data)
{
  DeliverySettings s;
  if (!data.is_object()) return s;
  if (const auto it = data.find("fleet_mode"); it != data.end() && it->is_string() && it->get<std::string>() == "none")
    s.fleetMode = FleetMode::none;
  if (const auto it = data.find("delivery_module_enabled"); it != data.end()) s.moduleEnabled = deliveryReadBool(*it);
  if (const auto it = data.find("delivery_enabled"); it != data.end())
    s.deliveryEnabled = deliveryReadBool(*it);
  else
    s.deliveryEnabled = s.moduleEnabled && s.fleetMode != FleetMode::none;
  if (const auto it = data.find("uses_platform_pool"); it != data.end()) s.usesPlatformPool = deliveryReadBool(*it);
  if (const auto it = data.find("currency"); it != data.end() && it->is_string() && !it->get<std::string>().empty())
    s.currency = QString::fromStdString(it->get<std::string>());
  if (const auto it = data.find("can_manage_fleet"); it != data.end()) s.canManageFleet = deliveryReadBool(*it);
  return s;
}

}  // namespace vel
