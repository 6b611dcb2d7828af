/*
 * Checks how the service locator builds, keeps and hands out objects, both for the entries setup()
 * registers and for small probe types registered by the tests themselves. The fixture builds
 * AppProviders over an in-memory store, and the locator under test belongs to those providers.
 * Tests of the real entries call setup() first, since lookups by type fail until something is
 * registered. Lazy entries must give one kept instance, factories a new one at each lookup.
 * Repositories owned by the providers are lent out, so their lifetime is tested as well.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "app_root/app_providers.h"
#include "app_root/locator_setup.h"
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

class LocatorTest : public ::testing::Test {
 protected:
  // Runs after the members are constructed, so http and providers already hold prefs when it is
  // initialised.
  void SetUp() override { prefs.initInMemory(); }
  // The helper, the holders whose repositories the registrations hand out,
  // as a root's, and their locator.
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  std::unique_ptr<AppProviders> providers = std::make_unique<AppProviders>(http, prefs);
  // A reference into providers: it dangles once providers is reset, so no test may use it after
  // that.
  ServiceLocator& l = providers->locator();
};

// Separate empty types are needed because get<T>() finds an entry by its type; setup() registers
// none of them.
struct Probe {
  virtual ~Probe() = default;
};
struct OtherProbe {};
struct ThirdProbe {};

// Two lookups of one registered type, as addresses.
struct TwoLookups {
  const char* name;
  // Hides the type T behind untyped addresses, so that entries of different types fit in one
  // array.
  std::function<std::pair<const void*, const void*>()> lookUpTwice;
};
template <class T>
TwoLookups twice(ServiceLocator& l, const char* name) {
  // Nothing is looked up here; the lookups wait until the lambda is called, and the locator must
  // still exist then.
  return {name, [&l] {
            // Both pointers stay alive until both addresses are read. If the first were released
            // early, a factory's second object could land at the same address and look like the
            // same instance. For a factory the returned addresses may be dangling, so they are
            // only good for comparing.
            auto a = l.get<T>();
            auto b = l.get<T>();
            return std::pair<const void*, const void*>(a.get(), b.get());
          }};
}

}  // namespace

TEST_F(LocatorTest, SetupMakesTheEighteenRegistrationsInOrder) {
  setup(*providers);
  const QStringList expected = {
      "LoginRepo", "AuthRepo", "CouponRepo", "OrderModelRepo", "CustomerRepo", "InventoryRepo",
      "MyStoreRepo", "NotificationsRepo", "ShiftRepo", "TablesRepo", "PerformanceRepo", "OrderTypesV2Repo",
      "OrderRemoteDataSource", "OrdersRepository", "GetOrdersUseCase", "UpdateOrderStatusUseCase",
      "TableOrderRepository", "TableOrderCubit"};
  // Compares the order as well as the names, so moving a registration in setup() fails here too.
  EXPECT_EQ(l.registrationOrder(), expected);
  for (const QString& name : expected) {
    // The cubit is the one entry made afresh for each caller; the other seventeen are kept.
    const auto want = name == "TableOrderCubit" ? ServiceLocator::Kind::Factory : ServiceLocator::Kind::LazySingleton;
    EXPECT_EQ(l.kindOf(name), want) << name.toStdString();
  }
  // Nothing is built by registering.
  EXPECT_FALSE(l.isBuilt<OrdersRepository>());
  // A second setup changes nothing and does not throw.
  EXPECT_NO_THROW(setup(*providers));
  EXPECT_EQ(l.registrationOrder().size(), 18);
}

TEST_F(LocatorTest, LazyEntriesAreBuiltOnFirstLookupWithTheirDependenciesAndKept) {
  setup(*providers);
  auto getOrders = l.get<GetOrdersUseCase>();
  // Looking up the use case pulled in its whole chain, the repository and the data source beneath
  // it, while the sibling use case stays unbuilt.
  EXPECT_TRUE(l.isBuilt<OrdersRepository>());
  EXPECT_TRUE(l.isBuilt<OrderRemoteDataSource>());
  EXPECT_FALSE(l.isBuilt<UpdateOrderStatusUseCase>());

  auto repoA = l.get<OrdersRepository>();
  auto repoB = l.get<OrdersRepository>();
  EXPECT_EQ(repoA.get(), repoB.get());
  // The use case must hold the same repository that a direct lookup gives, not a private copy.
  EXPECT_EQ(getOrders->repository().get(), repoA.get());

  auto update = l.get<UpdateOrderStatusUseCase>();
  EXPECT_EQ(update->repository().get(), repoA.get());
  EXPECT_EQ(l.get<GetOrdersUseCase>().get(), getOrders.get());
}

TEST_F(LocatorTest, FactoryGivesANewHolderInItsInitialStateEachTime) {
  setup(*providers);
  auto a = l.get<TableOrderCubit>();
  auto b = l.get<TableOrderCubit>();
  // Stops the test here on a null pointer, since the lines below dereference both.
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->state(), TableOrderState{});
  EXPECT_EQ(a->state().status, TableOrderStatus::initial);
  EXPECT_FALSE(a->state().isTableOrder);
  // Both share the kept repository, and neither is the root view's holder.
  EXPECT_EQ(a->repository().get(), b->repository().get());
  // This one belongs to the providers and is not made by the locator's factory.
  TableOrderCubit* rootOne = providers->tableOrderCubit();
  EXPECT_NE(rootOne, a.get());
  EXPECT_NE(rootOne, b.get());
  EXPECT_EQ(rootOne->repository().get(), a->repository().get());
}

TEST_F(LocatorTest, EveryRegistrationResolvesLazyOnesToOneInstanceTheFactoryToFreshOnes) {
  setup(*providers);
  const TwoLookups all[] = {
      twice<LoginRepo>(l, "LoginRepo"), twice<AuthRepo>(l, "AuthRepo"), twice<CouponRepo>(l, "CouponRepo"),
      twice<OrderModelRepo>(l, "OrderModelRepo"), twice<CustomerRepo>(l, "CustomerRepo"),
      twice<InventoryRepo>(l, "InventoryRepo"), twice<MyStoreRepo>(l, "MyStoreRepo"),
      twice<NotificationsRepo>(l, "NotificationsRepo"), twice<ShiftRepo>(l, "ShiftRepo"), twice<TablesRepo>(l, "TablesRepo"),
      twice<PerformanceRepo>(l, "PerformanceRepo"), twice<OrderTypesV2Repo>(l, "OrderTypesV2Repo"),
      twice<OrderRemoteDataSource>(l, "OrderRemoteDataSource"), twice<OrdersRepository>(l, "OrdersRepository"),
      twice<GetOrdersUseCase>(l, "GetOrdersUseCase"), twice<UpdateOrderStatusUseCase>(l, "UpdateOrderStatusUseCase"),
      twice<TableOrderRepository>(l, "TableOrderRepository"), twice<TableOrderCubit>(l, "TableOrderCubit")};
  // The table names every registration, under the type it is looked up by.
  QStringList names;
  for (const TwoLookups& c : all) names << c.name;
  // Guards the table itself: a registration added to setup() without a row here, or listed out of
  // order, fails this check instead of going untested.
  EXPECT_EQ(names, l.registrationOrder());
  for (const TwoLookups& c : all) {
    // Adds the entry's name to a failure inside the loop, where the line alone would not tell
    // which row it was.
    SCOPED_TRACE(c.name);
    const auto [a, b] = c.lookUpTwice();
    ASSERT_NE(a, nullptr);
    if (l.kindOf(c.name) == ServiceLocator::Kind::Factory) EXPECT_NE(a, b);
    else EXPECT_EQ(a, b);
  }
}

TEST_F(LocatorTest, LazyEntriesBuildOnceOnFirstLookupFactoriesAtEveryLookup) {
  int lazyBuilds = 0, factoryBuilds = 0;
  l.registerLazySingleton<Probe>("Probe", [&] {
    ++lazyBuilds;
    return std::make_shared<Probe>();
  });
  l.registerFactory<OtherProbe>("OtherProbe", [&] {
    ++factoryBuilds;
    return std::make_shared<OtherProbe>();
  });
  // A lazy entry may look up another one while it is built.
  l.registerLazySingleton<ThirdProbe>("ThirdProbe", [&] {
    // Runs only when ThirdProbe is first looked up. By then Probe exists, so the nested lookup
    // returns the kept one and lazyBuilds stays at 1.
    l.get<Probe>();
    return std::make_shared<ThirdProbe>();
  });
  EXPECT_EQ(lazyBuilds, 0);
  EXPECT_EQ(factoryBuilds, 0);
  EXPECT_EQ(l.registrationOrder(), (QStringList{"Probe", "OtherProbe", "ThirdProbe"}));

  const auto first = l.get<Probe>();
  // Compares with a pointer still held, so a rebuilt object could not pass by reusing the address.
  EXPECT_EQ(l.get<Probe>(), first);
  EXPECT_TRUE(l.isBuilt<Probe>());
  EXPECT_EQ(lazyBuilds, 1);

  const auto a = l.get<OtherProbe>();
  const auto b = l.get<OtherProbe>();
  EXPECT_NE(a, b);
  EXPECT_EQ(factoryBuilds, 2);
  EXPECT_FALSE(l.isBuilt<OtherProbe>());  // a factory keeps nothing
  // The caller alone owns what a factory made.
  EXPECT_EQ(a.use_count(), 1);

  l.get<ThirdProbe>();
  EXPECT_EQ(lazyBuilds, 1);
  EXPECT_EQ(l.get<Probe>(), first);
}

TEST_F(LocatorTest, TheHoldersRepositoriesAreHandedOutNotOwned) {
  setup(*providers);
  CouponRepo* own = &providers->cartRepos().coupons;
  // A weak pointer watches the locator's share without prolonging it; a shared one would keep
  // expired() false at the end.
  const std::weak_ptr<CouponRepo> located = l.get<CouponRepo>();
  EXPECT_EQ(located.lock().get(), own);
  EXPECT_EQ(&providers->orderModelRepo(), l.get<OrderModelRepo>().get());
  EXPECT_EQ(&providers->cartRepos().customers, l.get<CustomerRepo>().get());
  // The locator goes with the holders; what it kept of their repositories
  // deletes nothing of theirs (a second delete would crash here).
  providers.reset();
  // Expired means the locator has let go of its last share.
  EXPECT_TRUE(located.expired());
}

TEST_F(LocatorTest, ASecondSetupKeepsWhatWasBuilt) {
  setup(*providers);
  const auto repo = l.get<OrdersRepository>();
  setup(*providers);
  // The first instance is still held in repo, so equality means it was kept and not built again.
  EXPECT_EQ(l.get<OrdersRepository>(), repo);
}

TEST_F(LocatorTest, UnknownTypesAndFailingConstructionsReachTheCaller) {
  // No setup() in this test, so the locator knows no Probe yet.
  EXPECT_THROW(l.get<Probe>(), LocatorError);

  int attempts = 0;
  l.registerLazySingleton<Probe>("Probe", [&]() -> std::shared_ptr<Probe> {
    if (++attempts == 1) throw std::runtime_error("no disk");
    return std::make_shared<Probe>();
  });
  // The builder's own exception arrives unchanged, not wrapped in a LocatorError.
  EXPECT_THROW(l.get<Probe>(), std::runtime_error);
  EXPECT_FALSE(l.isBuilt<Probe>());
  // The failed build left the entry registered but unbuilt, so this lookup runs the builder again.
  // The next one returns the kept object, which is why attempts ends at 2.
  auto made = l.get<Probe>();
  EXPECT_TRUE(made);
  EXPECT_EQ(l.get<Probe>().get(), made.get());
  EXPECT_EQ(attempts, 2);

  // Registering a taken entry directly is an error, even as another kind, whereas calling setup()
  // twice is allowed.
  EXPECT_THROW(l.registerFactory<Probe>("Probe", [] { return std::make_shared<Probe>(); }), LocatorError);
}

}  // namespace vel
