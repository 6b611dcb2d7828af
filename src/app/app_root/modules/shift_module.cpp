#include "app_root/modules/shift_module.h"

#include "app_root/app_providers.h"
#include "app_root/modules/shift_till_ports.h"

namespace vel {

ShiftModule::ShiftModule(TillCore& core, HomeModule& home, CartModule& cart, OfflineSyncModule& offlineSync,
                         CardTerminalModule& cards)
    : TillModule(core),
      client_(core.providers().shiftRepo()),
      guard_(core.providers().shiftGuard()),
      ports_(std::make_shared<TillShiftPorts>(core, home, offlineSync, cards)),
      gate_(std::make_shared<ShiftPaymentGate>(ports_))
{
  core.qml().put<ShiftGuard>(&guard_);
  core.qml().put<ShiftConsolePorts>(ports_.get());
  // The pay action and the main screen pass the shift's gate; both are
  // made before this module, and take it before every module is made.
  cart.setShiftGate(gate_);
  home.setShiftGate(gate_);
}

ShiftModule::~ShiftModule() { ports_->rootGone(); }

ShiftConsolePorts& ShiftModule::consolePorts() { return *ports_; }

void ShiftModule::listSeams(RootSeams& out) const { addSeam(out, "shift.consolePorts", ports_ != nullptr); }

}  // namespace vel
