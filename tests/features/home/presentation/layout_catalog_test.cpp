// The main state's menu, categories, availability, due and change,
// and the account reset, against the fake back end.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QTemporaryDir>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "catalog_routes.h"
#include "large_catalog_routes.h"
#include "features/menu/data/large/large_catalog.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/session/offline_config_cache.h"
#include "fake_backend.h"
#include "features/cart/data/cart_repos.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/menu/data/menu_catalog_repo.h"
#include "features/menu/data/till_catalogs.h"
#include "core/catalog/product_model.h"
#include "features/orders/data/order_model_repo.h"
#include "features/shift/domain/shift_guard.h"
#include "features/orders/domain/order_placement.h"
#include "order_routes.h"
#include "test_support.h"

namespace vel {
namespace {

using CatJson = nlohmann::ordered_json;

QStringList catalogIds(const MenuList& list)
{
  QStringList out;
  for (qsizetype i = 0; i < list.size(); ++i) out << list.idAt(i).value_or(QString());
  return out;
}

class LayoutCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installAuthRoutes(backend);
    vtest::installCatalogRoutes(backend);
    vtest::installOrderRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"token", "demo-token-102"}, {"storeId", "1"}, {"branchId", "11"}, {"lang", "en"}})
      prefs.putString(k, v).waitForFinished();
    LayoutServices services;
    services.cart = &cart;
    layout = std::make_unique<LayoutCubit>(http, prefs, std::move(services), catalogs);
  }
  void TearDown() override
  {
    layout.reset();
    vtest::drainEvents();
  }
  QStringList shownFor(int mode, bool refresh)
  {
    vtest::resultOf([&] { return layout->products(QString(), mode, refresh); });
    return catalogIds(layout->visibleProducts());
  }

  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  ShiftRepo shiftRepo{http};
  ShiftGuard shift{prefs, shiftRepo};
  CartRepoSet repos{http, prefs};
  OrderDetailsCubit cart{repos.repos()};
  QTemporaryDir catalogDir;
  // The till's catalogs; every holder of a test shows the same pair.
  TillCatalogs catalogs{http, prefs, catalogDir.path()};
  std::unique_ptr<LayoutCubit> layout;
};

// Products kept off delivery show at a table only; a menu with none shows
// all in every mode.
TEST_F(LayoutCatalogTest, TheChannelFilterFollowsTheMode)
{
  CatJson products = vtest::generatedProducts(3);
  products[1]["is_delivery"] = false;
  backend.seed()["products"] = products;
  EXPECT_EQ(shownFor(0, true), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(shownFor(1, false), (QStringList{"1", "3"}));
  EXPECT_EQ(shownFor(2, false), (QStringList{"1", "3"}));
  EXPECT_EQ(layout->state().last.kind, LayoutStateKind::productsSuccess);

  products[1]["is_delivery"] = true;
  backend.seed()["products"] = products;
  EXPECT_EQ(shownFor(1, true), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(shownFor(0, false), (QStringList{"1", "2", "3"}));
}

// The menu follows the sale to a table and back: the product kept off the
// counter joins the shown menu when a table is picked, and leaves it when
// the sale returns to take-away, with no reload asked for by the pane.
TEST_F(LayoutCatalogTest, PickingATableShowsTheTablesMenu)
{
  CatJson products = vtest::generatedProducts(3);
  products[1]["is_delivery"] = 0;
  backend.seed()["products"] = products;
  ASSERT_EQ(shownFor(1, true), (QStringList{"1", "3"}));
  layout->setTableOrderMode(QStringLiteral("t-1"));
  EXPECT_TRUE(vtest::waitUntil([&] { return catalogIds(layout->visibleProducts()) == QStringList({"1", "2", "3"}); }))
      << catalogIds(layout->visibleProducts()).join(u',').toStdString();
  layout->resetToTakeawayMode();
  EXPECT_TRUE(vtest::waitUntil([&] { return catalogIds(layout->visibleProducts()) == QStringList({"1", "3"}); }))
      << catalogIds(layout->visibleProducts()).join(u',').toStdString();
}

// A record of another branch changes nothing; a sold-out record holds
// through a full reload of the menu. Only the patched products' records are
// made for it, and they are kept with the patch.
TEST_F(LayoutCatalogTest, AvailabilityPatchesOutliveAReload)
{
  backend.seed()["products"] = vtest::generatedProducts(40);
  shownFor(1, true);
  const CatJson otherBranch = {{"product_id", "1"}, {"inventory_mode", "per_branch"}, {"branch_id", "12"},
                               {"is_available", false}, {"stock_status", "stopped"}};
  EXPECT_FALSE(layout->applyAvailability({otherBranch}));
  const CatJson soldOut = {{"product_id", "1"}, {"is_available", false}, {"stock_status", "sold_out_today"},
                           {"resume_at", "2026-12-17T06:00:00Z"}};
  EXPECT_TRUE(layout->applyAvailability({soldOut}));
  ASSERT_TRUE(layout->productsModel());
  EXPECT_EQ(layout->productsModel()->keptRecords(), 1);
  const auto shown = [this](const char* id) { return layout->visibleProducts().findById(QString::fromLatin1(id)); };
  const auto p1 = [&] { return shown("1"); };
  ASSERT_TRUE(p1());
  EXPECT_EQ(p1()->isAvailable, false);
  EXPECT_EQ(p1()->stock.get().stockStatus, QStringLiteral("sold_out_today"));
  EXPECT_EQ(p1()->stock.get().resumeAt, QStringLiteral("2026-12-17T06:00:00Z"));
  // A patch that leaves a product as it was gives it no stock of its own.
  EXPECT_FALSE(layout->applyAvailability({CatJson{{"product_id", "2"}, {"is_available", true}}}));
  ASSERT_TRUE(shown("2"));
  EXPECT_FALSE(shown("2")->stock);

  layout->catalogRepo().clearMemory();
  shownFor(1, true);
  EXPECT_EQ(layout->productsModel()->keptRecords(), 2) << "the two patched products";
  ASSERT_TRUE(p1());
  EXPECT_EQ(p1()->isAvailable, false) << "a fresh list gets the latest record again";
  EXPECT_EQ(p1()->stock.get().stockStatus, QStringLiteral("sold_out_today"));
}

TEST_F(LayoutCatalogTest, CategoriesPutAllFirstAndFallBackToTheirCopy)
{
  backend.reply("GET", "/api/store/category", 200, CatJson{{"categories", CatJson::array()}});
  vtest::resultOf([&] { return layout->categories(); });
  ASSERT_TRUE(layout->categoriesModel());
  ASSERT_EQ(layout->categoriesModel()->size(), 1u);
  EXPECT_EQ(layout->categoriesModel()->front().id, QStringLiteral("0"));
  EXPECT_EQ(layout->categoryFilter(), QStringLiteral("0"));
  EXPECT_EQ(layout->state().last.kind, LayoutStateKind::categoriesSuccess);

  // A saved copy with no categories is not applied: offline with it, the
  // fresh holder has nothing to show.
  LayoutCubit fresh{http, prefs, LayoutServices{}, catalogs};
  backend.stop();
  vtest::resultOf([&] { return fresh.categories(); });
  EXPECT_FALSE(fresh.categoriesModel());
  EXPECT_TRUE(fresh.state().last.kind == LayoutStateKind::categoriesError ||
              fresh.state().last.kind == LayoutStateKind::categoriesOffline);

  // A saved copy with categories shows at once, without a loading state.
  OfflineConfigCache::save(prefs, QStringLiteral("categories"),
                           CatJson{{"categories", CatJson::array({{{"id", 7}, {"name", "Drinks"}}})}});
  std::vector<LayoutStateKind> kinds;
  LayoutCubit again{http, prefs, LayoutServices{}, catalogs};
  QObject::connect(&again, &CubitBase::stateChanged, [&] { kinds.push_back(again.state().last.kind); });
  vtest::resultOf([&] { return again.categories(); });
  ASSERT_TRUE(again.categoriesModel());
  ASSERT_EQ(again.categoriesModel()->size(), 2u);
  EXPECT_EQ(again.categoriesModel()->at(1).id, QStringLiteral("7"));
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), LayoutStateKind::categoriesLoading), 0);
}

TEST_F(LayoutCatalogTest, DueChangeAndAValidPaidAmountReadTheCartTotal)
{
  SelectOrderProductModel line;
  line.productId = QStringLiteral("1");
  line.name = QStringLiteral("1");
  line.initialPrice = QStringLiteral("100");
  line.price = QStringLiteral("100");
  line.quantity = 1;
  cart.selectOrder(line);
  const Decimal total = layout->orderTotalDue();
  ASSERT_GT(total, Decimal());
  struct Case {
    QString paid;
    Decimal due, change;
    bool valid;
  };
  const Decimal tiny = Decimal::fromRaw(4'000);  // 0.004
  const Case cases[] = {
      {(total + tiny).toString(), Decimal(), Decimal(), true},
      {(total + Decimal::fromRaw(6'000)).toString(), Decimal(), Decimal::fromRaw(6'000), true},
      {(total - tiny).toString(), Decimal(), Decimal(), true},
      {QString(), total, Decimal(), false},
      {QStringLiteral("0"), total, Decimal(), false},
      {QStringLiteral("1e3"), total, Decimal(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paid.toStdString());
    layout->setPaidAmount(c.paid);
    layout->changeResult();
    EXPECT_EQ(layout->state().last.kind, LayoutStateKind::changeResult);
    EXPECT_EQ(layout->remainingDue(), c.due);
    EXPECT_EQ(layout->change(), c.change);
    EXPECT_EQ(layout->hasValidPaidAmount(), c.valid);
  }
  layout->resetPaymentFields();
  EXPECT_EQ(layout->paidAmount(), QString());
  EXPECT_EQ(layout->paymentMethod(), QStringLiteral("credit"));
  EXPECT_EQ(layout->remainingDue(), total);
}

// The account reset drops what belongs to the account: the pane, the mode,
// the catalog and the search, and the placement's key.
TEST_F(LayoutCatalogTest, TheAccountResetForgetsTheAccountsState)
{
  auto repo = std::make_shared<OrderModelRepoImpl>(http, shift);
  LayoutServices services;
  services.placement = std::make_shared<OrderPlacement>(repo, nullptr);
  LayoutCubit keyed{http, prefs, services, catalogs};
  SelectedOrderModel draft;
  services.placement->prepare(draft);
  ASSERT_TRUE(keyed.idempotencyKey());
  backend.seed()["products"] = vtest::generatedProducts(2);
  vtest::resultOf([&] { return keyed.products(QStringLiteral("1"), 1, true); });
  keyed.selectWidget(QStringLiteral("orders"), true);
  keyed.setTableOrderMode(QStringLiteral("T4"));
  keyed.setPaymentMethod(QStringLiteral("cash"));

  keyed.resetAccountScopedState();
  EXPECT_EQ(keyed.state().last.kind, LayoutStateKind::initial);
  EXPECT_EQ(keyed.pane(), QStringLiteral("menu"));
  EXPECT_FALSE(keyed.hideOrder());
  EXPECT_EQ(keyed.orderMode(), 1);
  EXPECT_EQ(keyed.orderType(), QStringLiteral("take_away"));
  EXPECT_EQ(keyed.state().tableCode, std::nullopt);
  EXPECT_EQ(keyed.paymentMethod(), QStringLiteral("credit"));
  EXPECT_FALSE(keyed.productsModel());
  EXPECT_TRUE(keyed.visibleProducts().isEmpty());
  EXPECT_TRUE(keyed.searchQuery().isEmpty());
  EXPECT_FALSE(keyed.idempotencyKey());
  EXPECT_EQ(keyed.state().accountResets, 1);
}

// A store on the large tier shows the large catalog's lazy list: all of it
// at the counter, a search narrows it, and a reset drops it.
TEST_F(LayoutCatalogTest, ALargeStoreShowsTheLargeCatalog)
{
  vtest::LargeCatalogFeed feed{backend, 120};
  feed.install();
  prefs.putString(QStringLiteral("pos_catalog_tier_v1|1|11"), QStringLiteral("large")).waitForFinished();
  catalogs.large->clearMemory();
  vtest::resultOf([&] { return layout->products(QString(), 1, true); }, std::chrono::seconds(60));
  ASSERT_TRUE(layout->largeCatalogShown());
  ASSERT_TRUE(layout->largeVisible());
  EXPECT_EQ(layout->largeVisible()->size(), 120);
  EXPECT_EQ(layout->state().last.kind, LayoutStateKind::productsSuccess);
  const QString name = layout->largeVisible()->at(0)->name.value_or(QString());
  ASSERT_FALSE(name.isEmpty());
  vtest::resultOf([&] { return layout->products(name, 1); }, std::chrono::seconds(60));
  EXPECT_GE(layout->largeVisible()->size(), 1);
  EXPECT_LT(layout->largeVisible()->size(), 120);

  layout->resetAccountScopedState();
  EXPECT_FALSE(layout->largeCatalogShown());
  EXPECT_FALSE(layout->largeVisible());
  prefs.removeData(QStringLiteral("pos_catalog_tier_v1|1|11")).waitForFinished();
}

}  // namespace
}  // namespace vel
