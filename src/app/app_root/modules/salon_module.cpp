#include "app_root/modules/salon_module.h"

#include <QCoroTask>

#include "app_root/app_providers.h"
#include "core/currency/currency_cubit.h"
#include "core/network/http_helper.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "features/checkout/domain/split_tender.h"
#include "features/shift/presentation/gate/shift_payment_gate.h"

namespace vel {

std::shared_ptr<SalonRepo> TillSalonPorts::newRepo() { return std::make_shared<SalonRepoImpl>(core_.http()); }

VoDialogPresenter& TillSalonPorts::dialogs() { return *core_.dialogs(); }

BookingCurrency TillSalonPorts::currency()
{
  CurrencyCubit* currency = core_.providers().currencyCubit();
  if (!currency) return BookingCurrency{QStringLiteral("SAR"), 2};
  return BookingCurrency{currency->code(), currency->decimals()};
}

QCoro::Task<bool> TillSalonPorts::paymentAllowed()
{
  const std::weak_ptr<bool> alive = alive_;
  ShiftPaymentGate& gate = shift_.paymentGate();
  const bool allowed = co_await gate.ensureShiftForPayment();
  co_return allowed && !alive.expired();
}

QCoro::Task<bool> TillSalonPorts::pay(SplitTenderRequest request)
{
  const std::weak_ptr<bool> alive = alive_;
  SplitTenderOpener& sheet = checkout_.splitTender();
  const SplitTenderResult r = co_await sheet.show(std::move(request));
  co_return r.settled && !alive.expired();
}

SalonModule::SalonModule(TillCore& core, CheckoutModule& checkout, ShiftModule& shift)
    : TillModule(core), ports_(std::make_unique<TillSalonPorts>(core, checkout, shift))
{
  core.qml().put<SalonPorts>(ports_.get());
}

SalonModule::~SalonModule() = default;

}  // namespace vel
