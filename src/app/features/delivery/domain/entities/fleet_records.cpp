/*
 * Reads the answers about the store's own fleet into records and writes the driver dialog's draft
 * as a JSON body. Small local helpers pair the key lookup with a JsonRead reader, and the records
 * are filled through them one member at a time. The overview builds its lines with the row reader,
 * and the password reset reuses the driver reader, so a change to either reaches both answers.
 */
#include "features/delivery/domain/entities/fleet_records.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

qint64 fleetInt(const Json& json, const char* key) { return JsonRead::readInt(JsonRead::at(json, key)); }
qint64 fleetMinor(const Json& json, const char* key) { return JsonRead::readMinor(JsonRead::at(json, key)); }
bool fleetFlag(const Json& json, const char* key) { return JsonRead::readBool(JsonRead::at(json, key)); }
std::optional<QString> fleetText(const Json& json, const char* key) { return JsonRead::string(JsonRead::at(json, key)); }
// Only an absent key counts as true. A key that is present with null goes through readBool and
// gives false.
bool fleetFlagOrTrue(const Json& json, const char* key) { return !JsonRead::has(json, key) || fleetFlag(json, key); }

}  // namespace

FleetDriver FleetDriver::fromJson(const Json& json)
{
  FleetDriver d;
  d.id = fleetInt(json, "id");
  d.name = fleetText(json, "name").value_or(QString());
  d.email = fleetText(json, "email");
  d.phone = fleetText(json, "phone");
  d.isActive = fleetFlagOrTrue(json, "is_active");
  d.availability = fleetText(json, "availability");
  d.vehicleType = fleetText(json, "vehicle_type");
  d.vehiclePlate = fleetText(json, "vehicle_plate");
  d.cashCap = fleetMinor(json, "cash_cap");
  d.maxConcurrentDeliveries = JsonRead::intOrNull(JsonRead::at(json, "max_concurrent_deliveries"));
  d.activeDeliveries = fleetInt(json, "active_deliveries");
  d.passwordMustChange = fleetFlag(json, "password_must_change");
  return d;
}

Json FleetDriverDraft::toJson() const
{
  // The pairs make a JSON object, whose keys keep the order in which they are added. These three
  // are sent even when they are empty.
  Json body{{"name", name.trimmed().toStdString()},
            {"email", email.trimmed().toStdString()},
            {"phone", phone.trimmed().toStdString()}};
  if (password) body["password"] = password->toStdString();
  body["vehicle_type"] = vehicleType.toStdString();
  body["vehicle_plate"] = vehiclePlate.trimmed().toStdString();
  // Tests whether a cap was given, not its value: a cap of 0 is sent as 0, and only a missing one
  // leaves the key out.
  if (cashCap) body["cash_cap"] = *cashCap;
  if (maxConcurrentDeliveries) body["max_concurrent_deliveries"] = *maxConcurrentDeliveries;
  return body;
}

FleetPasswordReset FleetPasswordReset::fromJson(const Json& data)
{
  // The driver's members and the password lie side by side in the same map, so both are read from
  // `data`.
  return FleetPasswordReset{FleetDriver::fromJson(data), fleetText(data, "temporary_password")};
}

FleetDriverRow FleetDriverRow::fromJson(const Json& json)
{
  FleetDriverRow r;
  const Json driver = JsonRead::map(JsonRead::at(json, "driver"));
  // When no reference can be made of the driver, its id alone is still tried, and an id that is
  // missing or unreadable becomes 0.
  if (const auto ref = DriverRef::fromJsonOrNull(driver))
    r.driver = *ref;
  else
    r.driver.id = fleetInt(driver, "id");
  // Read from the nested driver, unlike the figures below, which belong to the line itself. A line
  // with no driver map therefore counts as active.
  r.isActive = fleetFlagOrTrue(driver, "is_active");
  r.activeDeliveries = fleetInt(json, "active_deliveries");
  r.owed = fleetMinor(json, "owed");
  r.handedIn = fleetMinor(json, "handed_in");
  r.outstanding = fleetMinor(json, "outstanding");
  r.deliveries = fleetInt(json, "deliveries");
  r.deliveryFees = fleetMinor(json, "delivery_fees");
  r.driverEarnings = fleetMinor(json, "driver_earnings");
  r.net = fleetMinor(json, "net");
  return r;
}

FleetOverview FleetOverview::fromJson(const Json& data)
{
  FleetOverview o;
  // Each section falls back to an empty map, so one that is missing leaves its own figures at 0 or
  // false and does not touch the others.
  const Json settings = JsonRead::map(JsonRead::at(data, "settings"));
  const Json drivers = JsonRead::map(JsonRead::at(data, "drivers"));
  const Json deliveries = JsonRead::map(JsonRead::at(data, "deliveries"));
  const Json money = JsonRead::map(JsonRead::at(data, "money"));
  const Json profit = JsonRead::map(JsonRead::at(data, "profit"));
  o.deliveryEnabled = fleetFlag(settings, "delivery_enabled");
  o.canManage = fleetFlag(settings, "can_manage");
  o.driversTotal = fleetInt(drivers, "total");
  o.driversDeactivated = fleetInt(drivers, "deactivated");
  o.driversOnline = fleetInt(drivers, "online");
  o.driversOnDelivery = fleetInt(drivers, "on_delivery");
  o.driversOffline = fleetInt(drivers, "offline");
  o.inProgress = fleetInt(deliveries, "in_progress");
  o.pendingAssignment = fleetInt(deliveries, "pending_assignment");
  o.onTheRoad = fleetInt(deliveries, "on_the_road");
  o.owed = fleetMinor(money, "owed");
  o.handedIn = fleetMinor(money, "handed_in");
  o.outstanding = fleetMinor(money, "outstanding");
  o.deliveredTrips = fleetInt(profit, "deliveries");
  o.deliveryFees = fleetMinor(profit, "delivery_fees");
  o.driverEarnings = fleetMinor(profit, "driver_earnings");
  o.net = fleetMinor(profit, "net");
  o.dateFrom = fleetText(profit, "date_from");
  o.dateTo = fleetText(profit, "date_to");
  // An empty text reads as none, so "" falls back to SAR just as a missing currency does.
  o.currency = fleetText(data, "currency").value_or(QStringLiteral("SAR"));
  // Refers into `data`, or to the shared null value when the key is absent; that null is no array,
  // so the list stays empty.
  const Json& rows = JsonRead::at(data, "per_driver");
  if (rows.is_array())
    for (const auto& row : rows) o.perDriver.push_back(FleetDriverRow::fromJson(JsonRead::map(row)));
  return o;
}

FleetSettings FleetSettings::fromJson(const Json& data)
{
  FleetSettings s;
  s.deliveryEnabled = fleetFlag(data, "delivery_enabled");
  s.fleetMode = fleetText(data, "fleet_mode");
  // Keeps "not said" apart from "no": without the key the member stays none, while a key holding
  // null gives false.
  if (JsonRead::has(data, "fleet_mode_allows_delivery")) s.fleetModeAllowsDelivery = fleetFlag(data, "fleet_mode_allows_delivery");
  s.activeDeliveries = fleetInt(data, "active_deliveries");
  s.canManage = fleetFlag(data, "can_manage");
  return s;
}

}  // namespace vel
