#pragma once
// One tax line of an order (VAT, service charge, an extra tax) as the back
// end lists them.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/money/decimal.h"

namespace vel {

struct TaxLine {
  QString type = QStringLiteral("vat");
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  Decimal rate;
  Decimal amount;

  // For a list, each object entry with a readable "amount"; others skipped.
  // Anything but a list gives no lines.
  static std::vector<TaxLine> listFrom(const nlohmann::ordered_json& v);
  // "type", "name_ar" and "name_en" when set, "rate", "amount".
  nlohmann::ordered_json toJson() const;
  bool operator==(const TaxLine&) const = default;
};

}  // namespace vel
