#pragma once
// The server's answer to a coupon check against the cart: the code, the
// discount it gives the subtotal it was checked for and, when the server
// says, the coupon's type and value, so the cart can follow a changed
// subtotal before the next check answers.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

#include "core/money/decimal.h"

namespace vel {

struct CouponQuote {
  QString code;
  Decimal discount;
  std::optional<QString> type;
  std::optional<Decimal> value;

  // Read from the answer's "data" (empty code and 0 without one).
  static CouponQuote fromJson(const nlohmann::ordered_json& data);
  // The discount this coupon gives on `subtotal`, when its type and value
  // say so: a percentage of it, or the fixed value; never above it.
  std::optional<Decimal> discountOn(const Decimal& subtotal, int decimals) const;
  bool operator==(const CouponQuote&) const = default;
};

}  // namespace vel
