#pragma once
// One-shot hand-overs from the sign-in to the PIN screen: the PIN an employee
// just typed when the back end said it must change, and the mark of a
// sign-in by WhatsApp code (the PIN screen then offers the PIN reset).
// In memory only: a PIN is never written anywhere.
#include <QtCore/QString>
#include <optional>

namespace vel {

class PinHandover {
 public:
  static void setPendingPin(const QString& pin);
  // Takes and clears it.
  static std::optional<QString> takePendingPin();
  static void setCodeSignInMark();
  static bool takeCodeSignInMark();
  static void resetForTesting();
};

}  // namespace vel
