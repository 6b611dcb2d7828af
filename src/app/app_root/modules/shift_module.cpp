#include "app_root/modules/shift_module.h"

namespace vel {

ShiftModule::ShiftModule(TillCore& core) : TillModule(core) {}

ShiftModule::~ShiftModule() = default;

void ShiftModule::listSeams(RootSeams&) const {}

}  // namespace vel
