#include <gtest/gtest.h>

#include <stdexcept>

#include "core/helpers/cache_helper.h"
#include "app_root/app_providers.h"
#include "app_root/locator_setup.h"
#include "di/service_locator.h"
#include "features/auth/data/repos/login_repo.h"
#include "features/delivery/data/delivery_sources.h"
#include "features/orders/data/orders_repository.h"
#include "features/orders/domain/order_use_cases.h"
#include "features/tables/presentation/table_order_cubit.h"

using namespace vel;

namespace {

class LocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CacheHelper::initInMemoryForTesting();
    ServiceLocator::instance().resetForTesting();
    AppProviders::instance().resetForTesting();
  }
  void TearDown() override {
    AppProviders::instance().resetForTesting();
    ServiceLocator::instance().resetForTesting();
  }
  ServiceLocator& l = ServiceLocator::instance();
};

struct Probe {
  virtual ~Probe() = default;
};

}  // namespace

TEST_F(LocatorTest, SetupMakesTheTwentyTwoRegistrationsInOrder) {
  setup();
  const QStringList expected = {
      "LoginRepo", "AuthRepo", "CouponRepo", "OrderModelRepo", "CustomerRepo", "InventoryRepo",
      "MyStoreRepo", "NotificationsRepo", "ShiftRepo", "TablesRepo", "PerformanceRepo", "OrderTypesV2Repo",
      "OrderRemoteDataSource", "OrdersRepository", "GetOrdersUseCase", "UpdateOrderStatusUseCase",
      "TableOrderRepository", "TableOrderCubit", "DeliveryRemoteDataSource", "DeliveryRepository",
      "FleetRemoteDataSource", "FleetRepository"};
  EXPECT_EQ(l.registrationOrder(), expected);
  for (const QString& name : expected) {
    const auto want = name == "TableOrderCubit" ? ServiceLocator::Kind::Factory : ServiceLocator::Kind::LazySingleton;
    EXPECT_EQ(l.kindOf(name), want) << name.toStdString();
  }
  // Nothing is built by registering.
  EXPECT_FALSE(l.isBuilt<OrdersRepository>());
  // A second setup changes nothing and does not throw.
  EXPECT_NO_THROW(setup());
  EXPECT_EQ(l.registrationOrder().size(), 22);
}

TEST_F(LocatorTest, LazyEntriesAreBuiltOnFirstLookupWithTheirDependenciesAndKept) {
  setup();
  auto getOrders = locate<GetOrdersUseCase>();
  EXPECT_TRUE(l.isBuilt<OrdersRepository>());
  EXPECT_TRUE(l.isBuilt<OrderRemoteDataSource>());
  EXPECT_FALSE(l.isBuilt<UpdateOrderStatusUseCase>());

  auto repoA = locate<OrdersRepository>();
  auto repoB = locate<OrdersRepository>();
  EXPECT_EQ(repoA.get(), repoB.get());
  EXPECT_EQ(getOrders->repository().get(), repoA.get());

  auto update = locate<UpdateOrderStatusUseCase>();
  EXPECT_EQ(update->repository().get(), repoA.get());
  EXPECT_EQ(locate<GetOrdersUseCase>().get(), getOrders.get());
}

TEST_F(LocatorTest, FactoryGivesANewHolderInItsInitialStateEachTime) {
  setup();
  auto a = locate<TableOrderCubit>();
  auto b = locate<TableOrderCubit>();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->state(), TableOrderState{});
  EXPECT_EQ(a->state().status, TableOrderState::Status::Initial);
  EXPECT_FALSE(a->state().isTableOrder);
  // Both share the kept repository, and neither is the root view's holder.
  EXPECT_EQ(a->repository().get(), b->repository().get());
  TableOrderCubit* rootOne = AppProviders::instance().tableOrderCubit();
  EXPECT_NE(rootOne, a.get());
  EXPECT_NE(rootOne, b.get());
  EXPECT_EQ(rootOne->repository().get(), a->repository().get());
}

TEST_F(LocatorTest, ProcessWideInstancesAreSharedWithTheirOwnAccessor) {
  setup();
  EXPECT_EQ(locate<LoginRepo>().get(), static_cast<LoginRepo*>(&LoginRepoImpl::instance()));
  // Dropping every locator pointer never deletes the class's own instance.
  l.resetForTesting();
  EXPECT_NO_FATAL_FAILURE(LoginRepoImpl::instance());
}

TEST_F(LocatorTest, DeliveryRepositoryReadsTheStoreIdPreference) {
  setup();
  auto repo = std::dynamic_pointer_cast<DeliveryRepositoryImpl>(locate<DeliveryRepository>());
  ASSERT_TRUE(repo);
  EXPECT_FALSE(repo->storeId().has_value());
  CacheHelper::putString("storeId", "17");
  EXPECT_EQ(repo->storeId(), QString("17"));
  EXPECT_EQ(repo->remote().get(), locate<DeliveryRemoteDataSource>().get());
}

TEST_F(LocatorTest, UnknownTypesAndFailingConstructionsReachTheCaller) {
  EXPECT_THROW(locate<Probe>(), LocatorError);

  int attempts = 0;
  l.registerLazySingleton<Probe>("Probe", [&]() -> std::shared_ptr<Probe> {
    if (++attempts == 1) throw std::runtime_error("no disk");
    return std::make_shared<Probe>();
  });
  EXPECT_THROW(locate<Probe>(), std::runtime_error);
  EXPECT_FALSE(l.isBuilt<Probe>());
  auto made = locate<Probe>();
  EXPECT_TRUE(made);
  EXPECT_EQ(locate<Probe>().get(), made.get());
  EXPECT_EQ(attempts, 2);

  EXPECT_THROW(l.registerFactory<Probe>("Probe", [] { return std::make_shared<Probe>(); }), LocatorError);
}
