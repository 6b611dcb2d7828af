/*
 * Reads the rows of the delivery reports from JSON maps into plain records and gives the word a
 * ledger request uses for its grouping. Each reader starts from a default record and fills it key
 * by key through JsonRead. Sums such as a ledger line's difference or a day's net are taken as
 * sent, not worked out from the other fields.
 */
#include "features/delivery/domain/entities/cod_report_records.h"

namespace vel {

CodDriverSummary CodDriverSummary::fromJson(const nlohmann::ordered_json& json)
{
  CodDriverSummary row;
  // A driver map without an id, such as {"name":"Ali"}, gives no DriverRef, so the row keeps its
  // amounts but loses the name.
  row.driver = DriverRef::fromJsonOrNull(JsonRead::at(json, "driver")).value_or(DriverRef{});
  row.codDeliveries = JsonRead::readInt(JsonRead::at(json, "cod_deliveries"));
  // The totals lie beside the row's other keys, so the whole row is passed and not a nested map.
  row.totals = CodTotals::fromJson(json);
  const nlohmann::ordered_json day = JsonRead::map(JsonRead::at(json, "day"));
  row.dayDate = JsonRead::string(JsonRead::at(day, "date"));
  row.dayOwed = JsonRead::readMinor(JsonRead::at(day, "owed"));
  row.dayHandedIn = JsonRead::readMinor(JsonRead::at(day, "handed_in"));
  return row;
}

QString codGroupByWire(CodGroupBy groupBy)
{
  return groupBy == CodGroupBy::shift ? QStringLiteral("shift") : QStringLiteral("day");
}

CodLedgerRow CodLedgerRow::fromJson(const nlohmann::ordered_json& json)
{
  CodLedgerRow row;
  row.date = JsonRead::string(JsonRead::at(json, "date"));
  // A line without a "shift" map reads from an empty one, which leaves the shift fields without a
  // value.
  const nlohmann::ordered_json shift = JsonRead::map(JsonRead::at(json, "shift"));
  row.shiftId = JsonRead::intOrNull(JsonRead::at(shift, "id"));
  row.shiftStatus = JsonRead::string(JsonRead::at(shift, "status"));
  row.shiftOpenedAt = JsonRead::date(JsonRead::at(shift, "opened_at"));
  row.codDeliveries = JsonRead::readInt(JsonRead::at(json, "cod_deliveries"));
  row.owed = JsonRead::readMinor(JsonRead::at(json, "owed"));
  row.handedIn = JsonRead::readMinor(JsonRead::at(json, "handed_in"));
  row.difference = JsonRead::readMinor(JsonRead::at(json, "difference"));
  row.settlements = JsonRead::readInt(JsonRead::at(json, "settlements"));
  // Read with intOrNull, unlike the amounts above, so that a missing figure stays apart from an
  // outstanding amount of 0.
  row.outstandingEndOfDay = JsonRead::intOrNull(JsonRead::at(json, "outstanding_end_of_day"));
  return row;
}

DeliveryProfitDay DeliveryProfitDay::fromJson(const nlohmann::ordered_json& json)
{
  DeliveryProfitDay day;
  day.date = JsonRead::string(JsonRead::at(json, "date"));
  day.deliveries = JsonRead::readInt(JsonRead::at(json, "deliveries"));
  day.deliveryFees = JsonRead::readMinor(JsonRead::at(json, "delivery_fees"));
  day.driverEarnings = JsonRead::readMinor(JsonRead::at(json, "driver_earnings"));
  day.driverEarningsPaid = JsonRead::readMinor(JsonRead::at(json, "driver_earnings_paid"));
  day.net = JsonRead::readMinor(JsonRead::at(json, "net"));
  return day;
}

}  // namespace vel
