/*
 * Reads the back end's delivery JSON into the records the screens use, and translates statuses,
 * groups and fleet modes to and from their wire texts. Two constant tables hold the status and
 * fleet mode texts, and lookups in both directions go through them. The larger readers build on
 * the smaller ones: a delivery takes in its driver and order, and its tab comes from the status
 * table when the answer names none. The payment check at the end works on a delivery already read
 * and touches no JSON.
 */
#include "features/delivery/domain/entities/delivery_records.h"

#include <array>

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

struct DeliveryStatusEntry {
  DeliveryStatus status;
  const char* wire;
  DeliveryGroup group;
};

// The rows must stand in the order of the DeliveryStatus enumerators, because deliveryStatusWire
// and deliveryStatusGroup use the enum value as index: `delivered` is 8 and finds row 8,
// "delivered" and completed. A new status needs its row at the same place and a larger array size;
// a row out of place would give other statuses the wrong text and tab.
constexpr std::array<DeliveryStatusEntry, 11> kDeliveryStatuses{{
    {DeliveryStatus::pendingAssignment, "pending_assignment", DeliveryGroup::inProgress},
    {DeliveryStatus::offered, "offered", DeliveryGroup::inProgress},
    {DeliveryStatus::assigned, "assigned", DeliveryGroup::inProgress},
    {DeliveryStatus::enRouteToStore, "en_route_to_store", DeliveryGroup::inProgress},
    {DeliveryStatus::atStore, "at_store", DeliveryGroup::inProgress},
    {DeliveryStatus::pickedUp, "picked_up", DeliveryGroup::inProgress},
    {DeliveryStatus::enRouteToCustomer, "en_route_to_customer", DeliveryGroup::inProgress},
    {DeliveryStatus::atCustomer, "at_customer", DeliveryGroup::inProgress},
    {DeliveryStatus::delivered, "delivered", DeliveryGroup::completed},
    {DeliveryStatus::failed, "failed", DeliveryGroup::completed},
    {DeliveryStatus::canceled, "canceled", DeliveryGroup::completed},
}};

// In the order of FleetMode, which is relied on both ways: the mode is the index of its text, and
// the index found for a text is cast back to the mode. "platform" is at 2, as is
// FleetMode::platform.
constexpr std::array<const char*, 4> kFleetModeWires{{"none", "own", "platform", "both"}};

std::optional<QString> textAt(const Json& json, const char* key) { return JsonRead::string(JsonRead::at(json, key)); }

// "true when the key is absent; when present, readBool".
bool flagOrTrue(const Json& json, const char* key)
{
  return JsonRead::has(json, key) ? JsonRead::readBool(JsonRead::at(json, key)) : true;
}

}  // namespace

// The index is not checked, so the status must be one of the enumerators; text from outside goes
// through tryParseDeliveryStatus first.
QString deliveryStatusWire(DeliveryStatus status) { return QString::fromLatin1(kDeliveryStatuses[size_t(status)].wire); }

DeliveryGroup deliveryStatusGroup(DeliveryStatus status) { return kDeliveryStatuses[size_t(status)].group; }

std::optional<DeliveryStatus> tryParseDeliveryStatus(const QString& text)
{
  for (const auto& e : kDeliveryStatuses)
    if (text == QLatin1String(e.wire)) return e.status;
  return std::nullopt;
}

// Walks the table instead of keeping a second list, so a status added there shows up in its group
// without a change here.
std::vector<DeliveryStatus> deliveryStatusesOf(DeliveryGroup group)
{
  std::vector<DeliveryStatus> out;
  for (const auto& e : kDeliveryStatuses)
    if (e.group == group) out.push_back(e.status);
  return out;
}

QString deliveryGroupWire(DeliveryGroup group)
{
  return group == DeliveryGroup::completed ? QStringLiteral("completed") : QStringLiteral("in_progress");
}

DeliveryGroup deliveryGroupFromWire(const std::optional<QString>& text)
{
  return text && *text == u"completed" ? DeliveryGroup::completed : DeliveryGroup::inProgress;
}

QString fleetModeWire(FleetMode mode) { return QString::fromLatin1(kFleetModeWires[size_t(mode)]); }

FleetMode fleetModeFromWire(const std::optional<QString>& text)
{
  if (text)
    for (size_t i = 0; i < kFleetModeWires.size(); ++i)
      if (*text == QLatin1String(kFleetModeWires[i])) return FleetMode(i);
  return FleetMode::own;
}

std::optional<DriverRef> DriverRef::fromJsonOrNull(const Json& value)
{
  if (!value.is_object()) return std::nullopt;
  // Read with intOrNull so that a missing id means no driver, instead of passing for a driver with
  // id 0.
  const std::optional<qint64> id = JsonRead::intOrNull(JsonRead::at(value, "id"));
  if (!id) return std::nullopt;
  DriverRef d;
  d.id = *id;
  d.uuid = textAt(value, "uuid");
  d.name = textAt(value, "name");
  d.phone = textAt(value, "phone");
  d.source = textAt(value, "source");
  d.availability = textAt(value, "availability");
  return d;
}

DeliveryOrderRef DeliveryOrderRef::fromJson(const Json& json)
{
  DeliveryOrderRef o;
  o.id = textAt(json, "id");
  o.orderNumber = textAt(json, "order_number_display");
  // The display number wins; the plain order number is looked at only when the first gave no text.
  if (!o.orderNumber) o.orderNumber = textAt(json, "order_number");
  o.status = textAt(json, "status");
  o.paymentStatus = textAt(json, "payment_status");
  o.totalMinor = JsonRead::readMinor(JsonRead::at(json, "total_minor"));
  o.deliveryFeeMinor = JsonRead::readMinor(JsonRead::at(json, "delivery_fee_minor"));
  o.deliveryPhone = textAt(json, "delivery_phone");
  o.deliveryContactName = textAt(json, "delivery_contact_name");
  o.deliveryNotes = textAt(json, "delivery_notes");
  o.createdAt = JsonRead::date(JsonRead::at(json, "created_at"));
  return o;
}

DeliveryOrder DeliveryOrder::fromJson(const Json& json)
{
  DeliveryOrder d;
  d.uuid = textAt(json, "uuid").value_or(QString());
  d.status = textAt(json, "status").value_or(QString());
  // Once the key is there the status is not consulted: "status_group" of null beside a status of
  // "delivered" still gives in progress. Without the key, "delivered" gives completed, and a
  // status outside the table keeps the record's default.
  if (JsonRead::has(json, "status_group"))
    d.group = deliveryGroupFromWire(textAt(json, "status_group"));
  else if (const auto known = tryParseDeliveryStatus(d.status))
    d.group = deliveryStatusGroup(*known);
  d.currency = textAt(json, "currency").value_or(QStringLiteral("SAR"));
  d.isCod = JsonRead::readBool(JsonRead::at(json, "is_cod"));
  d.codAmount = JsonRead::readMinor(JsonRead::at(json, "cod_amount"));
  d.codCollected = JsonRead::readBool(JsonRead::at(json, "cod_collected"));
  d.handoffCodeRequired = JsonRead::readBool(JsonRead::at(json, "handoff_code_required"));
  d.pickupCode = textAt(json, "pickup_code");
  d.assignment = textAt(json, "assignment");
  d.dropoffAddress = textAt(JsonRead::at(json, "dropoff"), "address");
  d.failureReason = textAt(json, "failure_reason");
  d.driver = DriverRef::fromJsonOrNull(JsonRead::at(json, "driver"));
  d.order = DeliveryOrderRef::fromJson(JsonRead::map(JsonRead::at(json, "order")));
  d.createdAt = JsonRead::date(JsonRead::at(json, "created_at"));
  return d;
}

DeliveryDriver DeliveryDriver::fromJson(const Json& json)
{
  DeliveryDriver d;
  d.id = JsonRead::readInt(JsonRead::at(json, "id"));
  d.name = textAt(json, "name");
  // An assignment that is sent is kept word for word and the source is then ignored. Otherwise a
  // source of "platform", or any text other than "own", gives "offer".
  if (const auto assignment = textAt(json, "assignment")) {
    d.assignment = *assignment;
  } else {
    const std::optional<QString> source = textAt(json, "source");
    d.assignment = !source || *source == u"own" ? QStringLiteral("direct") : QStringLiteral("offer");
  }
  d.availability = textAt(json, "availability");
  d.vehicleType = textAt(json, "vehicle_type");
  d.activeDeliveries = JsonRead::readInt(JsonRead::at(json, "active_deliveries"));
  d.maxConcurrentDeliveries = JsonRead::readInt(JsonRead::at(json, "max_concurrent_deliveries"));
  d.hasCapacity = flagOrTrue(json, "has_capacity");
  d.codOutstanding = JsonRead::readMinor(JsonRead::at(json, "cod_outstanding"));
  return d;
}

DeliverySettings DeliverySettings::fromJson(const Json& data)
{
  DeliverySettings s;
  s.fleetMode = fleetModeFromWire(textAt(data, "fleet_mode"));
  s.moduleEnabled = flagOrTrue(data, "delivery_module_enabled");
  // Needs the fleet mode and the module flag read above. {"fleet_mode":"none"} alone gives module
  // on and delivery off, while adding "delivery_enabled":true turns delivery on whatever the mode.
  s.deliveryEnabled = JsonRead::has(data, "delivery_enabled") ? JsonRead::readBool(JsonRead::at(data, "delivery_enabled"))
                                                             : s.moduleEnabled && s.fleetMode != FleetMode::none;
  s.usesPlatformPool = JsonRead::readBool(JsonRead::at(data, "uses_platform_pool"));
  s.currency = textAt(data, "currency").value_or(QStringLiteral("SAR"));
  s.canManageFleet = JsonRead::readBool(JsonRead::at(data, "can_manage_fleet"));
  return s;
}

DeliveryCounts DeliveryCounts::fromJson(const Json& json)
{
  // Filled by position, so the order has to match the fields of DeliveryCounts.
  return DeliveryCounts{JsonRead::readInt(JsonRead::at(json, "in_progress")),
                        JsonRead::readInt(JsonRead::at(json, "completed"))};
}

PageMeta PageMeta::fromJson(const Json& json)
{
  // Falls back to 1 for both figures, so an answer without meta reads as page 1 of 1 and not as a
  // list with further pages.
  return PageMeta{JsonRead::readInt(JsonRead::at(json, "current_page"), 1),
                  JsonRead::readInt(JsonRead::at(json, "last_page"), 1)};
}

CodSettlement CodSettlement::fromJson(const Json& json)
{
  CodSettlement s;
  s.id = JsonRead::readInt(JsonRead::at(json, "id"));
  s.driverId = JsonRead::readInt(JsonRead::at(json, "driver_id"));
  s.businessDate = textAt(json, "business_date");
  s.amount = JsonRead::readMinor(JsonRead::at(json, "amount"));
  s.currency = textAt(json, "currency").value_or(QStringLiteral("SAR"));
  // Both balances come from the answer; they are not derived from each other and `amount`.
  s.outstandingBefore = JsonRead::readMinor(JsonRead::at(json, "outstanding_before"));
  s.outstandingAfter = JsonRead::readMinor(JsonRead::at(json, "outstanding_after"));
  s.recordedBy = textAt(json, "recorded_by");
  s.recorderName = textAt(JsonRead::map(JsonRead::at(json, "recorder")), "name");
  s.note = textAt(json, "note");
  s.createdAt = JsonRead::date(JsonRead::at(json, "created_at"));
  s.driver = DriverRef::fromJsonOrNull(JsonRead::at(json, "driver"));
  return s;
}

bool deliveryAwaitsPayment(const DeliveryOrder& delivery)
{
  // Cash on delivery and orders without an amount to pay are ruled out first, whatever their
  // statuses say.
  if (delivery.isCod || delivery.order.totalMinor <= 0) return false;
  // Compares the raw status text and not `group`, which may come from "status_group" alone. The
  // text is kept as sent, so both spellings of cancelled are listed.
  for (const char* finished : {"delivered", "failed", "canceled", "cancelled"})
    if (delivery.status == QLatin1String(finished)) return false;
  const QString orderStatus = delivery.order.status.value_or(QString());
  if (orderStatus == u"canceled" || orderStatus == u"cancelled") return false;
  // A missing payment status becomes an empty text, which matches none of the settled words, so
  // the order counts as waiting. An order of 2500 that is not cash on delivery, with the delivery
  // "at_store" and no payment status, gives true; with "paid" it gives false.
  const QString paid = delivery.order.paymentStatus.value_or(QString());
  for (const char* settled : {"paid", "partially_refunded", "refunded", "voided"})
    if (paid == QLatin1String(settled)) return false;
  return true;
}

}  // namespace vel
