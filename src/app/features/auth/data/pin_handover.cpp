#include "features/auth/data/pin_handover.h"

namespace vel {

namespace {
std::optional<QString>& pendingPin()
{
  static std::optional<QString> pin;
  return pin;
}
bool& codeMark()
{
  static bool mark = false;
  return mark;
}
}  // namespace

void PinHandover::setPendingPin(const QString& pin) { pendingPin() = pin; }

std::optional<QString> PinHandover::takePendingPin()
{
  auto pin = std::move(pendingPin());
  pendingPin().reset();
  return pin;
}

void PinHandover::setCodeSignInMark() { codeMark() = true; }

bool PinHandover::takeCodeSignInMark() { return std::exchange(codeMark(), false); }

void PinHandover::resetForTesting()
{
  pendingPin().reset();
  codeMark() = false;
}

}  // namespace vel
