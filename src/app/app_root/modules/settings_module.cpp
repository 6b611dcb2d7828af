#include "app_root/modules/settings_module.h"

#include "features/orders/presentation/approval/manager_approval_host.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "features/settings/domain/settings_manager_gate.h"

#include <QCoroTask>

namespace vel {

namespace {

class TillScaleSettingsPorts final : public ScaleSettingsPorts {
 public:
  explicit TillScaleSettingsPorts(TillCore& core) : core_(core) {}
  ScaleService& scale() override { return core_.scaleService(); }
  ScaleDiagnosis& diagnosis() override { return core_.scaleDiagnosis(); }
  QCoro::Task<bool> confirm(ConfirmRequest request) override
  {
    const std::shared_ptr<VoDialogPresenter> dialogs = core_.dialogs();
    co_return co_await dialogs->confirm(std::move(request));
  }

 private:
  TillCore& core_;
};

}  // namespace

SettingsModule::SettingsModule(TillCore& core)
    : TillModule(core),
      gate_(std::make_unique<SettingsManagerGate>(core.approvals(), core.http())),
      scalePorts_(std::make_unique<TillScaleSettingsPorts>(core))
{
  core.qml().put<ScaleSettingsPorts>(scalePorts_.get());
}

SettingsModule::~SettingsModule() = default;

}  // namespace vel
