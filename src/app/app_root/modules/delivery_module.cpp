#include "app_root/modules/delivery_module.h"

#include "app_root/app_providers.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "di/service_locator.h"

namespace vel {

DeliveryModule::DeliveryModule(TillCore& core) : TillModule(core), core_(core)
{
  // The locator hands out these same objects.
  ServiceLocator& l = core.providers().locator();
  l.registerLazySingleton<DeliveryRemoteDataSource>(
      "DeliveryRemoteDataSource", [this] { return deliveryRemote(); });
  l.registerLazySingleton<DeliveryRepository>(
      "DeliveryRepository", [this] { return deliveryRepository(); });
  l.registerLazySingleton<FleetRemoteDataSource>(
      "FleetRemoteDataSource", [this] { return fleetRemote(); });
  l.registerLazySingleton<FleetRepository>(
      "FleetRepository", [this] { return fleetRepository(); });
}

DeliveryModule::~DeliveryModule() = default;

std::shared_ptr<DeliveryRemoteDataSource> DeliveryModule::deliveryRemote()
{
  if (!deliveryRemote_)
    deliveryRemote_ =
        std::make_shared<DeliveryRemoteDataSourceImpl>(core_.prefs(), HttpClientHandle(&core_.http().client()));
  return deliveryRemote_;
}

std::shared_ptr<DeliveryRepository> DeliveryModule::deliveryRepository()
{
  if (!deliveryRepository_) {
    CacheHelper* prefs = &core_.prefs();
    deliveryRepository_ = std::make_shared<DeliveryRepositoryImpl>(
        *prefs, deliveryRemote(), [prefs] { return prefs->getDataString(QStringLiteral("storeId")); },
        &core_.capabilities());
  }
  return deliveryRepository_;
}

std::shared_ptr<FleetRemoteDataSource> DeliveryModule::fleetRemote()
{
  if (!fleetRemote_)
    fleetRemote_ = std::make_shared<FleetRemoteDataSourceImpl>(core_.prefs(), HttpClientHandle(&core_.http().client()));
  return fleetRemote_;
}

std::shared_ptr<FleetRepository> DeliveryModule::fleetRepository()
{
  if (!fleetRepository_) fleetRepository_ = std::make_shared<FleetRepositoryImpl>(fleetRemote());
  return fleetRepository_;
}

}  // namespace vel
