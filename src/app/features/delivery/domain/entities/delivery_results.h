#pragma once
// What the delivery operations beyond the lists answer with: an offer to
// the platform's drivers, and a driver's cash hand-in with the driver's
// totals after it. Read through JsonRead, never failing.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

#include <nlohmann/json.hpp>

#include "features/delivery/domain/entities/delivery_records.h"

namespace vel {

struct DeliveryOfferResult {
  DeliveryOrder delivery;
  std::optional<QString> offerStatus;
  std::optional<QDateTime> expiresAt;
  std::optional<DriverRef> driver;
  bool operator==(const DeliveryOfferResult&) const = default;

  // From the answer's "data": its "offer" and "delivery".
  static DeliveryOfferResult fromJson(const nlohmann::ordered_json& data);
};

// A driver's cash: owed, handed in and still outstanding, minor units.
struct CodTotals {
  qint64 owed = 0;
  qint64 handedIn = 0;
  qint64 outstanding = 0;
  bool operator==(const CodTotals&) const = default;
  static CodTotals fromJson(const nlohmann::ordered_json& json);
};

// One hand-in as the cashier entered it.
struct HandInRequest {
  qint64 driverId = 0;
  qint64 amount = 0;
  std::optional<QString> businessDate;
  std::optional<QString> note;
  bool operator==(const HandInRequest&) const = default;

  // "driver_id", "amount", then "business_date" when given and the trimmed
  // "note" when it is not blank.
  nlohmann::ordered_json toJson() const;
  // The same hand-in as far as the back end can tell: same driver, amount
  // and business date, and the same note once trimmed (none reads as "").
  bool sameSettlementAs(const HandInRequest& other) const;
};

struct HandInResult {
  CodSettlement settlement;
  // The back end had this key recorded already and recorded nothing new.
  bool replayed = false;
  CodTotals summary;
  bool operator==(const HandInResult&) const = default;

  // From the whole answer: "data", "replayed" and "summary".
  static HandInResult fromJson(const nlohmann::ordered_json& answer);
};

}  // namespace vel
