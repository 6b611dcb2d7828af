#include "features/menu/presentation/latin_decimal_validator.h"

#include "features/menu/domain/latin_decimal_input.h"

namespace vel {

// The field gives only the text it would take; what it had is what it keeps
// when the edit is refused.
QValidator::State LatinDecimalValidator::validate(QString& input, int& pos) const
{
  const QString latin = LatinDecimalFormatter::foldDigits(input);
  if (!latin.isEmpty() && !LatinDecimalFormatter::accepts(latin)) return Invalid;
  input = latin;
  pos = int(latin.size());
  // Acceptable also for a lone point: submitting the field still runs the
  // save, which tells the cashier the price is missing.
  return Acceptable;
}

}  // namespace vel
