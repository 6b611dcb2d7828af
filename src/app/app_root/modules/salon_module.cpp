#include "app_root/modules/salon_module.h"

#include "core/network/http_helper.h"
#include "core/widgets/dialogs/vo_dialog.h"

namespace vel {

std::shared_ptr<SalonRepo> TillSalonPorts::newRepo() { return std::make_shared<SalonRepoImpl>(core_.http()); }

VoDialogPresenter& TillSalonPorts::dialogs() { return *core_.dialogs(); }

SalonModule::SalonModule(TillCore& core) : TillModule(core), ports_(std::make_unique<TillSalonPorts>(core))
{
  core.qml().put<SalonPorts>(ports_.get());
}

SalonModule::~SalonModule() = default;

}  // namespace vel
