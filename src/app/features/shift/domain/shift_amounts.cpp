/*
 * Converts between typed text, exact Decimal amounts and shown text with stateless functions; the
 * decimals come from the caller or from the currency code.
 */
#include "features/shift/domain/shift_amounts.h"

#include "core/currency/app_currency.h"
#include "core/utils/digits.h"

namespace vel {

std::optional<Decimal> parseTypedAmount(const QString& text)
{
  const QString plain = NumericInput::normalize(text);
  if (plain.isEmpty()) return std::nullopt;
  // Only a plain decimal number: no sign games, no exponents.
  for (const QChar c : plain)
    if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+') return std::nullopt;
  return Decimal::parse(plain);
}

QString amountPrefill(Decimal amount, int decimals)
{
  if (amount.isWhole()) return amount.toFixed(0);
  return amount.toFixed(decimals);
}

bool sameAmountAtCurrency(const std::optional<Decimal>& a, Decimal x, int decimals)
{
  if (!a) return false;
  // Two decimals make the unit 0.01, so 12.344 matches 12.34 (0.004 apart). 12.345 does not: its
  // gap of 0.005 is exactly half a unit, and the comparison is strict.
  Decimal unit(1);
  for (int i = 0; i < decimals; ++i) unit = unit / Decimal(10);
  return (x - *a).abs() < unit / Decimal(2);
}

QString shiftMoneyText(Decimal amount, const QString& currencyCode)
{
  const QString number = amount.toFixed(AppCurrency::decimalsForCode(currencyCode));
  const QString label = currencyLabel(currencyCode);
  return label.isEmpty() ? number : number + u' ' + label;
}

int typedDigitCount(const QString& text)
{
  int n = 0;
  for (const QChar c : latinDigits(text))
    if (c >= u'0' && c <= u'9') ++n;
  return n;
}

}  // namespace vel
