/*
 * Checks a new PIN locally and names the first rule it breaks as a translation key.
 */
#include "features/auth/domain/pin_rules.h"

#include <cstdlib>
#include <set>

namespace vel {

bool PinRules::isFourDigits(const QString& text)
{
  if (text.size() != 4) return false;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

bool PinRules::isTrivial(const QString& text)
{
  if (!isFourDigits(text)) return false;
  std::set<int> steps;
  // Collects the distinct differences between neighbours. "1234" gives {1} and "7777" gives {0},
  // both trivial; "1357" gives {2} and "1223" gives {1, 0}, both accepted.
  for (int i = 1; i < 4; ++i) steps.insert(text[i].unicode() - text[i - 1].unicode());
  return steps.size() == 1 && std::abs(*steps.begin()) <= 1;
}

std::optional<QString> PinRules::newPinProblem(const QString& pin, const std::optional<QString>& oldPin)
{
  if (!isFourDigits(pin)) return QStringLiteral("auth.pinNewFormat");
  if (isTrivial(pin)) return QStringLiteral("auth.pinNewTooEasy");
  // An empty old PIN counts as unknown and is not compared.
  if (oldPin && !oldPin->isEmpty() && *oldPin == pin) return QStringLiteral("auth.pinNewSameAsOld");
  return std::nullopt;
}

}  // namespace vel
