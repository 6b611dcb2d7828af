/*
 * Reads typed amounts and compares tendered sums with totals; the comparisons share one tolerance,
 * so `coversTotal` is true exactly when `remainingDue` is zero.
 */
#include "features/checkout/domain/payment_amounts.h"

#include <QtCore/QRegularExpression>

#include "core/utils/digits.h"

namespace vel {

std::optional<Decimal> PaymentAmounts::parsePaid(const QString& text) {
  static const QRegularExpression plainAmount(QStringLiteral("^\\d{1,9}(\\.\\d{1,3})?$"));
  const QString folded = latinDigits(text.trimmed());
  // \d would also take other scripts' digits: only ASCII ones pass.
  for (const QChar c : folded)
    if (c.unicode() > 0x7f) return std::nullopt;
  if (!plainAmount.match(folded).hasMatch()) return std::nullopt;
  return Decimal::parse(folded);
}

// Raw units are millionths, so 5'000 is 0.005.
Decimal PaymentAmounts::tolerance() { return Decimal::fromRaw(5'000); }

// For a total of 10.00, 9.995 still covers it; 9.994 does not and leaves 0.006 due.
bool PaymentAmounts::coversTotal(const Decimal& paid, const Decimal& total) { return paid >= total - tolerance(); }

Decimal PaymentAmounts::remainingDue(const Decimal& paid, const Decimal& total) {
  const Decimal due = total - paid;
  return due > tolerance() ? due : Decimal();
}

Decimal PaymentAmounts::change(const Decimal& paid, const Decimal& total) {
  const Decimal back = paid - total;
  return back > tolerance() ? back : Decimal();
}

}  // namespace vel
