/*
 * Filters sign-in input one character at a time, so refused characters vanish and a field cannot
 * grow past its limit.
 */
#include "features/auth/domain/login_input_rules.h"

namespace vel {

bool LoginInputRules::isStoreCodeChar(QChar c)
{
  // Lower-case letters are refused here; appendStoreCode upper-cases the input first.
  const char16_t u = c.unicode();
  if (u >= u'2' && u <= u'9') return true;
  if (u < u'A' || u > u'Z') return false;
  return u != u'I' && u != u'L' && u != u'O';
}

bool LoginInputRules::isEmployeeNumberChar(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

QString LoginInputRules::appendStoreCode(const QString& current, const QString& typed)
{
  QString out = current;
  for (const QChar c : typed.toUpper()) {
    // Refused characters use up no room: "AB" with "o1c" typed becomes "ABC".
    if (out.size() >= kStoreCodeMax) break;
    if (isStoreCodeChar(c)) out += c;
  }
  return out;
}

QString LoginInputRules::appendEmployeeNumber(const QString& current, const QString& typed)
{
  QString out = current;
  for (const QChar c : typed) {
    if (out.size() >= kEmployeeNumberMax) break;
    if (isEmployeeNumberChar(c)) out += c;
  }
  return out;
}

bool LoginInputRules::canProceed(const QString& storeCode, const QString& employeeNumber)
{
  // "ABC" is still too short, "ABCD" is enough.
  return storeCode.size() > 3 && !employeeNumber.trimmed().isEmpty();
}

}  // namespace vel
