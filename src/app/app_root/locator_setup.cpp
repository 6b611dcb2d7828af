#include "app_root/locator_setup.h"

#include "app_root/app_providers.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "di/http_client_handle.h"
#include "di/service_locator.h"
#include "features/auth/data/repos/auth_repo.h"
#include "features/auth/data/repos/login_repo.h"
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

}  // namespace

std::shared_ptr<TableOrderCubit> buildTableOrderCubit(ServiceLocator& locator) {
  return std::make_shared<TableOrderCubit>(locator.get<TableOrderRepository>());
}

void setup(AppProviders& holders) {
  ServiceLocator& l = holders.locator();
  if (l.isRegistered<LoginRepo>()) return;
  AppProviders* h = &holders;

  l.registerLazySingleton<LoginRepo>("LoginRepo", [h] { return std::make_shared<LoginRepoImpl>(h->http()); });
  l.registerLazySingleton<AuthRepo>("AuthRepo", [h] { return std::make_shared<AuthRepoImpl>(h->http()); });
  // The repositories the app-wide holders are made with, not copies. The
  // locator is the holders' own, so it never outlives what it hands out.
  l.registerLazySingleton<CouponRepo>("CouponRepo",
                                      [h] { return ServiceLocator::unowned<CouponRepo>(h->cartRepos().coupons); });
  l.registerLazySingleton<OrderModelRepo>("OrderModelRepo",
                                          [h] { return ServiceLocator::unowned<OrderModelRepo>(h->orderModelRepo()); });
  l.registerLazySingleton<CustomerRepo>("CustomerRepo",
                                        [h] { return ServiceLocator::unowned<CustomerRepo>(h->cartRepos().customers); });
  l.registerLazySingleton<InventoryRepo>("InventoryRepo", [] { return std::make_shared<InventoryRepoImpl>(); });
  l.registerLazySingleton<MyStoreRepo>("MyStoreRepo",
                                       [h] { return std::make_shared<MyStoreRepoImpl>(h->http(), h->prefs()); });
  l.registerLazySingleton<NotificationsRepo>("NotificationsRepo", [h] { return std::make_shared<NotificationsRepo>(h->http(), h->prefs()); });
  l.registerLazySingleton<ShiftRepo>("ShiftRepo", [h] { return ServiceLocator::unowned<ShiftRepo>(h->shiftRepo()); });
  l.registerLazySingleton<TablesRepo>("TablesRepo", [h] {
    return std::make_shared<TablesRepo>(h->prefs(), HttpClientHandle(&h->http().client()));
  });
  l.registerLazySingleton<PerformanceRepo>("PerformanceRepo", [h] { return std::make_shared<PerformanceRepo>(h->http()); });
  l.registerLazySingleton<OrderTypesV2Repo>("OrderTypesV2Repo", [] { return std::make_shared<OrderTypesV2Repo>(); });
  l.registerLazySingleton<OrderRemoteDataSource>("OrderRemoteDataSource", [h]() -> Ptr<OrderRemoteDataSource> {
    return std::make_shared<OrderRemoteDataSourceImpl>(h->prefs(), HttpClientHandle(&h->http().client()),
                                                       h->paymentOutcome());
  });
  l.registerLazySingleton<OrdersRepository>("OrdersRepository", [&l]() -> Ptr<OrdersRepository> {
    return std::make_shared<OrdersRepositoryImpl>(l.get<OrderRemoteDataSource>());
  });
  l.registerLazySingleton<GetOrdersUseCase>("GetOrdersUseCase",
                                            [&l] { return std::make_shared<GetOrdersUseCase>(l.get<OrdersRepository>()); });
  l.registerLazySingleton<UpdateOrderStatusUseCase>(
      "UpdateOrderStatusUseCase", [&l] { return std::make_shared<UpdateOrderStatusUseCase>(l.get<OrdersRepository>()); });
  // Its own tables repository, not the locator's.
  l.registerLazySingleton<TableOrderRepository>("TableOrderRepository", [h]() -> Ptr<TableOrderRepository> {
    return std::make_shared<TableOrderRepositoryImpl>(
        std::make_shared<TablesRepo>(h->prefs(), HttpClientHandle(&h->http().client())), h->prefs(),
                                                      HttpClientHandle(&h->http().client()));
  });
  l.registerFactory<TableOrderCubit>("TableOrderCubit", [&l] { return buildTableOrderCubit(l); });
}

}  // namespace vel
