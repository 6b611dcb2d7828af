#pragma once
// Delivery and fleet at the till: the one delivery client and the one
// fleet client over the root's helper, which every delivery screen and the
// locator's "DeliveryRepository" and "FleetRepository" hand out (made at
// their first use, on the helper's client as the start-up left it); the
// delivery screens' till (QML: DeliveryTill) with its one assign-driver
// sheet; the fleet page's till (QML: FleetTill) over the system clipboard;
// and the cash-on-delivery checkout the cart's pay action asks for.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/modules/cart_module.h"
#include "app_root/modules/home_module.h"
#include "app_root/till_core.h"
#include "features/delivery/data/delivery_sources.h"
#include "features/delivery/data/fleet_sources.h"
#include "features/delivery/presentation/delivery_checkout.h"
#include "features/delivery/presentation/delivery_till.h"
#include "features/delivery/presentation/fleet/fleet_till.h"

namespace vel {

class DeliveryModule final : public TillModule {
 public:
  // The checkout places through the main screen (`home`) from the cart.
  DeliveryModule(TillCore& core, CartModule& cart, HomeModule& home);
  ~DeliveryModule() override;

  void everyModuleMade() override;
  void listSeams(RootSeams& out) const override;

  std::shared_ptr<DeliveryRemoteDataSource> deliveryRemote();
  // Its settings are kept for the store of the preference "storeId".
  std::shared_ptr<DeliveryRepository> deliveryRepository();
  std::shared_ptr<FleetRemoteDataSource> fleetRemote();
  std::shared_ptr<FleetRepository> fleetRepository();
  DeliveryTill& deliveryTill() { return *till_; }
  FleetTill& fleetTill() { return *fleetTill_; }
  CodCheckout& codCheckout() { return *checkout_; }

 private:
  TillCore& core_;
  CartModule& cart_;
  std::shared_ptr<DeliveryRemoteDataSource> deliveryRemote_;
  std::shared_ptr<DeliveryRepository> deliveryRepository_;
  std::shared_ptr<FleetRemoteDataSource> fleetRemote_;
  std::shared_ptr<FleetRepository> fleetRepository_;
  std::unique_ptr<DeliveryScreenPorts> screenPorts_;
  std::unique_ptr<DeliveryTill> till_;
  std::unique_ptr<FleetScreenPorts> fleetPorts_;
  std::unique_ptr<FleetTill> fleetTill_;
  std::unique_ptr<CodCheckout> checkout_;
  QMetaObject::Connection codRequests_;
  QMetaObject::Connection online_;
};

struct DeliveryTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::DeliveryTill)
  QML_NAMED_ELEMENT(DeliveryTill)
  QML_SINGLETON
 public:
  static DeliveryTill* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<DeliveryTill>(engine); }
};

struct FleetTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::FleetTill)
  QML_NAMED_ELEMENT(FleetTill)
  QML_SINGLETON
 public:
  static FleetTill* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<FleetTill>(engine); }
};

}  // namespace vel
