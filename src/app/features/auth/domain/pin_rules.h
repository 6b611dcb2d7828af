#pragma once
// Local rules for a new POS PIN, checked before the back end sees it.
#include <QtCore/QString>
#include <optional>

namespace vel {

class PinRules {
 public:
  // Exactly four ASCII digits (no other script's digits).
  static bool isFourDigits(const QString& text);
  // Four equal digits, or a run rising or falling by one (no wrap past 9).
  static bool isTrivial(const QString& text);
  // Translation key of the first problem, or nothing when acceptable.
  static std::optional<QString> newPinProblem(const QString& pin, const std::optional<QString>& oldPin);
};

}  // namespace vel
