#pragma once
// The salon at the till (QML: SalonTill): a new salon client over the
// till's HTTP helper for each time a salon screen is built, the till's
// dialogs for its questions, the store currency, the shift's payment gate,
// and the checkout's split tender sheet that pays an appointment's order.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/modules/checkout_module.h"
#include "app_root/modules/shift_module.h"
#include "app_root/till_core.h"
#include "features/salon/presentation/appointments_board.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class TillSalonPorts final : public SalonPorts {
 public:
  TillSalonPorts(TillCore& core, CheckoutModule& checkout, ShiftModule& shift)
      : core_(core), checkout_(checkout), shift_(shift)
  {
  }
  std::shared_ptr<SalonRepo> newRepo() override;
  // The presenter the till has when the question is asked.
  VoDialogPresenter& dialogs() override;
  BookingCurrency currency() override;
  QCoro::Task<bool> paymentAllowed() override;
  QCoro::Task<bool> pay(SplitTenderRequest request) override;

 private:
  TillCore& core_;
  CheckoutModule& checkout_;
  ShiftModule& shift_;
  // The sheet's answer may come once the root is going down.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class SalonModule final : public TillModule {
 public:
  SalonModule(TillCore& core, CheckoutModule& checkout, ShiftModule& shift);
  ~SalonModule() override;

  SalonPorts& ports() { return *ports_; }

 private:
  std::unique_ptr<TillSalonPorts> ports_;
};

struct SalonTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::SalonPorts)
  QML_NAMED_ELEMENT(SalonTill)
  QML_SINGLETON
 public:
  static SalonPorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<SalonPorts>(engine); }
};

}  // namespace vel
