#pragma once
// The rows of the delivery reports as the back end sends them: a driver's
// cash of the day, a line of one driver's ledger (a business day or a
// shift) and a day of delivery profit. Read through JsonRead, never
// failing; money stays integer minor units of the report's currency.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

#include <nlohmann/json.hpp>

#include "features/delivery/domain/entities/delivery_records.h"
#include "features/delivery/domain/entities/delivery_results.h"

namespace vel {

struct CodDriverSummary {
  // A row without a usable "driver" is driver 0 with nothing else.
  DriverRef driver;
  qint64 codDeliveries = 0;
  CodTotals totals;
  std::optional<QString> dayDate;
  qint64 dayOwed = 0;
  qint64 dayHandedIn = 0;
  bool operator==(const CodDriverSummary&) const = default;
  static CodDriverSummary fromJson(const nlohmann::ordered_json& json);
};

enum class CodGroupBy { day, shift };
QString codGroupByWire(CodGroupBy groupBy);

struct CodLedgerRow {
  std::optional<QString> date;
  std::optional<qint64> shiftId;
  std::optional<QString> shiftStatus;
  std::optional<QDateTime> shiftOpenedAt;
  qint64 codDeliveries = 0;
  qint64 owed = 0;
  qint64 handedIn = 0;
  qint64 difference = 0;
  // Hand-ins recorded in the line.
  qint64 settlements = 0;
  std::optional<qint64> outstandingEndOfDay;
  bool operator==(const CodLedgerRow&) const = default;
  static CodLedgerRow fromJson(const nlohmann::ordered_json& json);
};

struct DeliveryProfitDay {
  std::optional<QString> date;
  qint64 deliveries = 0;
  qint64 deliveryFees = 0;
  qint64 driverEarnings = 0;
  qint64 driverEarningsPaid = 0;
  qint64 net = 0;
  bool operator==(const DeliveryProfitDay&) const = default;
  static DeliveryProfitDay fromJson(const nlohmann::ordered_json& json);
};

}  // namespace vel
