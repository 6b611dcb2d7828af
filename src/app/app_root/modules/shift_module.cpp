#include "app_root/modules/shift_module.h"

#include "app_root/app_providers.h"

namespace vel {

ShiftModule::ShiftModule(TillCore& core)
    : TillModule(core), client_(core.providers().shiftRepo()), guard_(core.providers().shiftGuard())
{
  core.qml().put<ShiftGuard>(&guard_);
}

ShiftModule::~ShiftModule() = default;

}  // namespace vel
