#include "app_root/locator_setup.h"

#include "app_root/app_providers.h"
#include "core/helpers/cache_helper.h"
#include "di/http_client_handle.h"
#include "di/service_locator.h"
#include "features/auth/data/repos/auth_repo.h"
#include "features/auth/data/repos/login_repo.h"
#include "features/delivery/data/delivery_sources.h"
#include "features/menu/data/inventory_repo.h"
#include "features/menu/data/order_types_v2_repo.h"
#include "features/notifications/data/notifications_repo.h"
#include "features/offers/data/coupon_repo.h"
#include "features/orders/data/customer_repo.h"
#include "features/orders/data/order_model_repo.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/data/orders_repository.h"
#include "features/orders/domain/order_use_cases.h"
#include "features/performance/data/performance_repo.h"
#include "features/settings/data/my_store_repo.h"
#include "features/shift/data/shift_repo.h"
#include "features/tables/data/table_order_repository.h"
#include "features/tables/data/tables_repo.h"
#include "features/tables/presentation/table_order_cubit.h"

namespace vel {

namespace {
template <class T>
using Ptr = std::shared_ptr<T>;

std::optional<QString> storedStoreId() {
  try {
    return CacheHelper::getDataString(QStringLiteral("storeId"));
  } catch (...) {
    return std::nullopt;
  }
}
}  // namespace

std::shared_ptr<TableOrderCubit> buildTableOrderCubit() {
  return std::make_shared<TableOrderCubit>(locate<TableOrderRepository>());
}

void setup(const std::shared_ptr<AppProviders>& holders) {
  auto& l = ServiceLocator::instance();
  if (l.isRegistered<LoginRepo>()) return;

  l.registerLazySingleton<LoginRepo>("LoginRepo", [] { return std::make_shared<LoginRepoImpl>(); });
  l.registerLazySingleton<AuthRepo>("AuthRepo", [] { return std::make_shared<AuthRepo>(); });
  // The repositories the app-wide holders are made with, not copies; each
  // keeps the holders' providers alive as long as the locator hands it out.
  l.registerLazySingleton<CouponRepo>("CouponRepo",
                                      [holders] { return Ptr<CouponRepo>(holders, &holders->cartRepos().coupons); });
  l.registerLazySingleton<OrderModelRepo>("OrderModelRepo",
                                          [holders] { return Ptr<OrderModelRepo>(holders, &holders->orderModelRepo()); });
  l.registerLazySingleton<CustomerRepo>("CustomerRepo",
                                        [holders] { return Ptr<CustomerRepo>(holders, &holders->cartRepos().customers); });
  l.registerLazySingleton<InventoryRepo>("InventoryRepo", [] { return std::make_shared<InventoryRepoImpl>(); });
  l.registerLazySingleton<MyStoreRepo>("MyStoreRepo", [] { return std::make_shared<MyStoreRepoImpl>(); });
  l.registerLazySingleton<NotificationsRepo>("NotificationsRepo", [] { return std::make_shared<NotificationsRepo>(); });
  l.registerLazySingleton<ShiftRepo>("ShiftRepo", [] { return std::make_shared<ShiftRepo>(); });
  l.registerLazySingleton<TablesRepo>("TablesRepo", [] { return std::make_shared<TablesRepo>(); });
  l.registerLazySingleton<PerformanceRepo>("PerformanceRepo", [] { return std::make_shared<PerformanceRepo>(); });
  l.registerLazySingleton<OrderTypesV2Repo>("OrderTypesV2Repo", [] { return std::make_shared<OrderTypesV2Repo>(); });
  l.registerLazySingleton<OrderRemoteDataSource>("OrderRemoteDataSource", [holders]() -> Ptr<OrderRemoteDataSource> {
    return std::make_shared<OrderRemoteDataSourceImpl>(sharedHttpClient(), holders->paymentOutcome());
  });
  l.registerLazySingleton<OrdersRepository>("OrdersRepository", []() -> Ptr<OrdersRepository> {
    return std::make_shared<OrdersRepositoryImpl>(locate<OrderRemoteDataSource>());
  });
  l.registerLazySingleton<GetOrdersUseCase>("GetOrdersUseCase",
                                            [] { return std::make_shared<GetOrdersUseCase>(locate<OrdersRepository>()); });
  l.registerLazySingleton<UpdateOrderStatusUseCase>(
      "UpdateOrderStatusUseCase", [] { return std::make_shared<UpdateOrderStatusUseCase>(locate<OrdersRepository>()); });
  // Its own tables repository, not the locator's.
  l.registerLazySingleton<TableOrderRepository>("TableOrderRepository", []() -> Ptr<TableOrderRepository> {
    return std::make_shared<TableOrderRepositoryImpl>(std::make_shared<TablesRepo>(), sharedHttpClient());
  });
  l.registerFactory<TableOrderCubit>("TableOrderCubit", [] { return buildTableOrderCubit(); });
  l.registerLazySingleton<DeliveryRemoteDataSource>("DeliveryRemoteDataSource", []() -> Ptr<DeliveryRemoteDataSource> {
    return std::make_shared<DeliveryRemoteDataSourceImpl>();
  });
  l.registerLazySingleton<DeliveryRepository>("DeliveryRepository", []() -> Ptr<DeliveryRepository> {
    return std::make_shared<DeliveryRepositoryImpl>(locate<DeliveryRemoteDataSource>(), &storedStoreId);
  });
  l.registerLazySingleton<FleetRemoteDataSource>("FleetRemoteDataSource", []() -> Ptr<FleetRemoteDataSource> {
    return std::make_shared<FleetRemoteDataSourceImpl>();
  });
  l.registerLazySingleton<FleetRepository>("FleetRepository", []() -> Ptr<FleetRepository> {
    return std::make_shared<FleetRepositoryImpl>(locate<FleetRemoteDataSource>());
  });
}

}  // namespace vel
