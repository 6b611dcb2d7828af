#pragma once
// Amounts as the shift's forms read and show them, always at the store
// currency's decimals: 12.345 KWD stays 12.345, never 12.35.
#include <QtCore/QString>

#include <optional>

#include "core/money/decimal.h"

namespace vel {

// A typed amount: trimmed, Arabic-Indic digits as 0-9, "٫" and "," as the
// point, "٬" and blanks dropped; none when nothing or no number is left.
std::optional<Decimal> parseTypedAmount(const QString& text);
// How a form starts from a known amount: a whole amount without decimals
// ("150"), any other with the currency's ("150.50", "12.345").
QString amountPrefill(Decimal amount, int decimals);
// `x` is `a` as the currency writes it: they differ by less than half of its
// smallest unit. False when `a` is absent.
bool sameAmountAtCurrency(const std::optional<Decimal>& a, Decimal x, int decimals);
// The amount with the currency's decimals, a blank and the currency's label
// (in the UI language); just the number for an empty code.
QString shiftMoneyText(Decimal amount, const QString& currencyCode);
// The digits a typed amount holds (a keypad takes at most nine).
int typedDigitCount(const QString& text);

}  // namespace vel
