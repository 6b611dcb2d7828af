#pragma once
// The buyer of a tax invoice (B2B e-invoice): sent with the order only when
// every field passes its check.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

namespace vel {

struct ZatcaBuyer {
  QString name;
  QString vatNumber;       // 15 digits, first and last 3
  QString street;
  QString buildingNumber;  // 4 digits
  QString district;
  QString city;
  QString postalCode;      // 5 digits
  QString crn;             // commercial registration: empty or 10 digits

  bool isComplete() const;
  // The buyer keys in order; "buyer_crn" only when not empty.
  nlohmann::ordered_json toJson() const;
  bool operator==(const ZatcaBuyer&) const = default;
};

}  // namespace vel
