#pragma once
// One-shot hand-overs from the sign-in to the PIN screen: the PIN an employee
// just typed when the back end said it must change, and the mark of a
// sign-in by WhatsApp code (the PIN screen then offers the PIN reset).
// In memory only: a PIN is never written anywhere. The till's sign-in ports
// hold the one the sign-in and the PIN screen share; a test makes its own.
#include <QtCore/QString>
#include <optional>

namespace vel {

class PinHandover {
 public:
  void setPendingPin(const QString& pin) { pendingPin_ = pin; }
  // Takes and clears it.
  std::optional<QString> takePendingPin();
  void setCodeSignInMark() { codeMark_ = true; }
  bool takeCodeSignInMark();

 private:
  std::optional<QString> pendingPin_;
  bool codeMark_ = false;
};

}  // namespace vel
