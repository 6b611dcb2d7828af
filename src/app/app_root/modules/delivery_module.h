#pragma once
// Delivery and fleet at the till: the one delivery client and the one
// fleet client over the root's helper, which every delivery screen and the
// locator's "DeliveryRepository" and "FleetRepository" hand out. Made at
// their first use, on the helper's client as the start-up left it.
#include <memory>

#include "app_root/till_core.h"
#include "features/delivery/data/delivery_sources.h"
#include "features/delivery/data/fleet_sources.h"

namespace vel {

class DeliveryModule final : public TillModule {
 public:
  explicit DeliveryModule(TillCore& core);
  ~DeliveryModule() override;

  std::shared_ptr<DeliveryRemoteDataSource> deliveryRemote();
  // Its settings are kept for the store of the preference "storeId".
  std::shared_ptr<DeliveryRepository> deliveryRepository();
  std::shared_ptr<FleetRemoteDataSource> fleetRemote();
  std::shared_ptr<FleetRepository> fleetRepository();

 private:
  TillCore& core_;
  std::shared_ptr<DeliveryRemoteDataSource> deliveryRemote_;
  std::shared_ptr<DeliveryRepository> deliveryRepository_;
  std::shared_ptr<FleetRemoteDataSource> fleetRemote_;
  std::shared_ptr<FleetRepository> fleetRepository_;
};

}  // namespace vel
