#include "core/kitchen_send/kitchen_send.h"

#include "core/session/store_capabilities.h"
#include "core/vertical/vertical_gate.h"

namespace vel {

bool KitchenSend::inForce(bool ownSettingOn) {
  if (!ownSettingOn) return false;
  if (!StoreCapabilities::instance().kdsEnabled()) return false;
  try {
    return VerticalGate::kitchenEnabled();
  } catch (...) {
    return true;
  }
}

}  // namespace vel
