#pragma once
// The tendered amount of the pay pages and the one rule for whether it
// covers a total. A typed amount is read after its digits are folded to
// ASCII (Arabic-Indic and Persian digits, the Arabic decimal separator) and
// must then be plain digits: at most nine before the point and three after
// it. An exponent, a sign, "inf" or "nan" is no amount, so a stray key
// can never tender a thousand or a negative sum.
#include <QtCore/QString>

#include <optional>

#include "core/money/decimal.h"

namespace vel {

class PaymentAmounts {
 public:
  // Trimmed and folded; none when empty or not a plain amount.
  static std::optional<Decimal> parsePaid(const QString& text);
  // Half a hundredth short still counts as paid in full.
  static bool coversTotal(const Decimal& paid, const Decimal& total);
  // Left to hand back or still due, each zero unless it exceeds half a
  // hundredth.
  static Decimal remainingDue(const Decimal& paid, const Decimal& total);
  static Decimal change(const Decimal& paid, const Decimal& total);
  // The tolerance of the two rules above: 0.005.
  static Decimal tolerance();
};

}  // namespace vel
