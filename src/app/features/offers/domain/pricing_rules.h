#pragma once
// The money rules of the cart's discounts and price overrides, free of the
// cart holder so each can be table-tested: the manual discount's spread over
// the lines, its preview, the deepest cut any line would get and the voucher
// code as the cashier types or scans it. The cashier's discount limit and a
// manager's approval are the sale's values (features/sale/discount_policy.h).
#include <QtCore/QRegularExpression>
#include <QtCore/QString>

#include <optional>
#include <vector>

#include "core/money/decimal.h"

namespace vel {

class SelectOrderProductModel;

// A line amount as the cart stores it: the shortest exact text, a whole
// number with one decimal zero ("12.0", "7.5").
QString lineAmountText(const Decimal& amount);
// A decimal text of the cart read as a number; unreadable text counts as 0.
Decimal readAmount(const QString& text);

namespace PricingRules {

// The shares of `discount` over lines of these totals, in minor units of a
// currency with `decimals` places: each line gets its proportional share
// rounded down, and the units left over go one each to the lines with the
// largest remainders (the later line first on a tie). The discount is first
// rounded to the currency and capped at the sum of the totals; no share is
// above its line's total and the shares always add up to the discount.
// Lines with a total not above 0 get nothing.
std::vector<Decimal> spread(const std::vector<Decimal>& lineTotals, Decimal discount, int decimals);

// The amount a discount of this mode ("percent" or "amount") and value takes
// from `subtotal`: never below 0 nor above the subtotal.
Decimal discountAmount(const QString& mode, const Decimal& value, const Decimal& subtotal);

// The deepest cut of any line against its catalog price, in percent, when
// the order discount `orderPct` comes on top: (1 - unit / catalog * (1 -
// orderPct / 100)) * 100 per line, at least 0. `editIndex` / `editUnit`
// stand in a typed unit price for one line. Lines whose catalog price is not
// above 0 are left out.
Decimal projectedReductionPct(const std::vector<SelectOrderProductModel>& lines, const Decimal& orderPct,
                              std::optional<int> editIndex = std::nullopt,
                              std::optional<Decimal> editUnit = std::nullopt);

// The cut of a typed price against the catalog price, in percent; 0 when
// the price is not below it or the catalog price is not above 0.
Decimal cutPct(const Decimal& catalog, const std::optional<Decimal>& price);

// A typed amount: trimmed, a comma read as the decimal point, Arabic-Indic
// digits accepted; none when it does not read as a number.
std::optional<Decimal> parseTyped(const QString& text);
// What a money field lets the cashier type: ASCII, Arabic-Indic and Persian
// digits, ".", "," and the Arabic decimal separator.
QRegularExpression typedAmountPattern();

// A voucher code as typed or scanned: a "voucher:" prefix dropped, a link
// reduced to its "code" (else "voucher") query value or last path segment,
// white space removed, upper case.
QString normalizeVoucherCode(const QString& raw);

// The translation key of an offers or voucher error code; none for a code
// without its own text.
std::optional<QString> offerErrorKey(const std::optional<QString>& code);

}  // namespace PricingRules

}  // namespace vel
