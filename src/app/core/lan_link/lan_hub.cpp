#include "core/lan_link/lan_hub.h"

#include "core/session/store_capabilities.h"
#include "core/vertical/vertical_gate.h"

namespace vel {

bool LanHub::kitchenSwitchOn() {
  try {
    return StoreCapabilities::instance().kdsEnabled() && VerticalGate::kitchenEnabled();
  } catch (...) {
    return false;
  }
}

}  // namespace vel
