#pragma once
// The documents the customer-facing displays show: idle, the cart with its
// lines and figures (and the pay link's QR while one is shown), and paid.
// Pure values, so a 200-line cart costs little to build and compare.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/money/decimal.h"

namespace vel {

class SelectOrderProductModel;

// The cart's invoice figures as the display shows them.
struct CustomerDisplayTotals {
  Decimal subtotal;
  Decimal discount;  // the coupon's and the manual discounts together
  Decimal vat;
  Decimal total;
};

namespace customer_display {

constexpr int kMaxLines = 200;
constexpr int kMaxText = 120;

// An amount or a quantity as a number of at most 3 decimals.
nlohmann::ordered_json displayNumber(const Decimal& value);
// The text cut to 120 characters.
QString cutDisplayText(const QString& text);

nlohmann::ordered_json idleDisplayDocument();
// The cart document of the first 200 lines; none without lines.
std::optional<nlohmann::ordered_json> cartDisplayDocument(const std::vector<SelectOrderProductModel>& lines,
                                                   const CustomerDisplayTotals& totals, const QString& currency);
// A cart document with no lines whose subtotal and total are `amount`.
nlohmann::ordered_json amountDisplayDocument(const Decimal& amount, const QString& currency);

}  // namespace customer_display

}  // namespace vel
