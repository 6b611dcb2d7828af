#include "app_root/modules/reservations_module.h"

#include "core/network/http_helper.h"
#include "core/widgets/dialogs/vo_dialog.h"

namespace vel {

TillReservationsPorts::TillReservationsPorts(TillCore& core)
    : core_(core), repo_(std::make_shared<ReservationsRepo>(core.http()))
{
}

VoDialogPresenter& TillReservationsPorts::dialogs() { return *core_.dialogs(); }

ReservationsModule::ReservationsModule(TillCore& core)
    : TillModule(core), ports_(std::make_unique<TillReservationsPorts>(core))
{
  core.qml().put<ReservationsPorts>(ports_.get());
}

ReservationsModule::~ReservationsModule() = default;

}  // namespace vel
