/*
 * Judges typed text by shape alone: one anchored pattern for addresses, one pass over code points
 * for passwords.
 */
#include "core/utils/validators.h"

#include <QtCore/QRegularExpression>

namespace vel {

bool isValidEmail(const QString& text)
{
  static const QRegularExpression re(
    QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}$"));
  return re.match(text.trimmed()).hasMatch();
}

bool PasswordPolicy::isSatisfiedBy(const QString& password)
{
  // Count code points, so an emoji is one character, not two.
  const auto codePoints = password.toUcs4();
  if (codePoints.size() < kMinLength) return false;
  bool lower = false, upper = false, digit = false, other = false;
  for (char32_t c : codePoints) {
    if (c >= U'a' && c <= U'z') lower = true;
    else if (c >= U'A' && c <= U'Z') upper = true;
    else if (c >= U'0' && c <= U'9') digit = true;
    else other = true;
  }
  // "Abcdefgh1é" passes: é is outside the ASCII ranges and counts as other.
  return lower && upper && digit && other;
}

}  // namespace vel
