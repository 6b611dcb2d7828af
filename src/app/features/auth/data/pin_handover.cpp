/*
 * Each take returns the held value and resets it in one step, so a second take finds nothing.
 */
#include "features/auth/data/pin_handover.h"

#include <utility>

namespace vel {

std::optional<QString> PinHandover::takePendingPin() { return std::exchange(pendingPin_, std::nullopt); }

bool PinHandover::takeCodeSignInMark() { return std::exchange(codeMark_, false); }

}  // namespace vel
