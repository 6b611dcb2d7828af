#include "app_root/modules/settings_module.h"

#include "features/orders/presentation/approval/manager_approval_host.h"
#include "features/settings/domain/settings_manager_gate.h"

namespace vel {

SettingsModule::SettingsModule(TillCore& core)
    : TillModule(core), gate_(std::make_unique<SettingsManagerGate>(core.approvals(), core.http()))
{
}

SettingsModule::~SettingsModule() = default;

}  // namespace vel
