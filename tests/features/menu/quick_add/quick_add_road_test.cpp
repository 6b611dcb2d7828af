// The empty menu in a till wired by the real root over a fake back end
// whose store has no products yet: a product quick-added (its first save's
// answer lost on the way) shows in the grid, once; a starter menu fills the
// grid; a scanned code no product has is quick-added with that code into
// the cart; a cashier without the right is sent to the dashboard. The empty
// menu and the quick add sheet in Arabic and English against references.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/menu/presentation/menu_pane_model.h"
#include "features/menu/presentation/sale_pane_ports.h"
#include "onboarding_routes.h"
#include "quick_add_keys.h"
#include "../menu_till_fixture.h"
#include "test_support.h"

namespace {

using Json = nlohmann::ordered_json;

// Records the addresses the till hands to the system's browser.
class QuickAddRoadBrowser : public QObject {
  Q_OBJECT
 public:
  QStringList opened;
 public slots:
  void open(const QUrl& url) { opened << url.toString(); }
};

QString quickAddRoadUser(bool mayCreate)
{
  Json user = {{"id", "102"}, {"store_id", "1"}, {"branch_id", "11"}, {"store", {{"id", "1"}, {"currency", "SAR"}}}};
  user["permission_names"] = mayCreate ? Json::array({"product_create"}) : Json::array();
  user["is_store_owner"] = false;
  return QString::fromStdString(Json{{"user", user}}.dump());
}

class QuickAddRoadTest : public vtest::MenuTillTest {
 protected:
  void startEmptyStore(bool mayCreate = true, Json categories = Json::array())
  {
    backend.seed()["products"] = Json::array();
    backend.seed()["categories"] = std::move(categories);
    vtest::installOnboardingRoutes(backend);
    ASSERT_NO_FATAL_FAILURE(startTill({.kept = {{"userdata", quickAddRoadUser(mayCreate)}}}));
  }
  // The main state's categories, which the quick add offers ("All" first).
  void loadCategories(size_t withAll)
  {
    root->core().providers().layoutCubit()->categories();
    ASSERT_TRUE(vtest::waitUntil([&] {
      const auto& c = root->core().providers().layoutCubit()->categoriesModel();
      return c && c->size() == withAll;
    }));
  }
  void show(QSize size = {1000, 720}) { showView("CustomProductWidget {}", size); }
  void typeInto(const QString& field, const QString& text)
  {
    click(field);
    QQuickItem* input = waitFor(field);
    ASSERT_TRUE(vtest::waitUntil([&] { return input->hasActiveFocus(); }));
    vtest::typeQuickAddText(view.get(), text);
  }
  bool tileShown(const Json& id) { return waitFor(QStringLiteral("product-tile-%1").arg(QString::fromStdString(id.dump()))); }
  vel::OrderDetailsCubit& cart() { return *root->core().providers().orderDetailsCubit(); }
};

TEST_F(QuickAddRoadTest, AProductQuickAddedIntoAnEmptyStoreShowsInTheGridOnce)
{
  ASSERT_NO_FATAL_FAILURE(startEmptyStore());
  vtest::setOnboardingFaults(backend, {{"drop_product_answers", 1}});
  show();
  ASSERT_TRUE(waitFor("menu.empty.quickAdd"));
  EXPECT_TRUE(find("menu.empty.starterMenu"));
  EXPECT_FALSE(find("menu.empty.addProduct"));
  click("menu.empty.quickAdd");
  ASSERT_TRUE(waitFor("menu.quickAdd.name"));
  // No category yet: the note stands where the drop-down would.
  EXPECT_TRUE(find("menu.quickAdd.categoryNote"));
  EXPECT_FALSE(find("menu.quickAdd.category"));
  ASSERT_NO_FATAL_FAILURE(typeInto("menu.quickAdd.name.input", "Mint tea"));
  ASSERT_NO_FATAL_FAILURE(typeInto("menu.quickAdd.price.input", QString::fromUtf8("١٢٫٥")));
  EXPECT_EQ(find("menu.quickAdd.price.input")->property("text").toString(), "12.5");

  // The answer is lost: the sheet stays with its reason and its fields.
  click("menu.quickAdd.save");
  ASSERT_TRUE(waitFor("menu.quickAdd.error"));
  EXPECT_EQ(vtest::onboardingCreatedProducts(backend), 1);
  click("menu.quickAdd.save");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("menu.quickAdd.name"); }, std::chrono::seconds(10)));

  ASSERT_EQ(backend.seed()["products"].size(), 1u);
  EXPECT_EQ(vtest::onboardingCreatedProducts(backend), 1);
  const Json product = backend.seed()["products"][0];
  EXPECT_EQ(product["name_en"], "Mint tea");
  EXPECT_EQ(product["price"], "12.50");
  ASSERT_TRUE(tileShown(product["id"]));
  EXPECT_FALSE(find("menu.empty.quickAdd"));
  EXPECT_EQ(backend.requestsTo("/api/store/category", "POST").size(), 1);
}

TEST_F(QuickAddRoadTest, AStarterMenuAppliedFillsTheGrid)
{
  ASSERT_NO_FATAL_FAILURE(startEmptyStore());
  show();
  click("menu.empty.starterMenu");
  ASSERT_TRUE(waitFor("menu.starter.cafe"));
  EXPECT_TRUE(find("menu.starter.bakery"));
  click("menu.starter.cafe");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("menu.starter.list"); }, std::chrono::seconds(10)));
  ASSERT_EQ(backend.seed()["products"].size(), 3u);
  for (const Json& p : backend.seed()["products"]) EXPECT_TRUE(tileShown(p["id"])) << p.dump();
  EXPECT_FALSE(find("menu.empty.starterMenu"));
  EXPECT_EQ(root->menu().salePane().shownProducts().size(), 3);
}

TEST_F(QuickAddRoadTest, AScannedCodeNoProductHasIsQuickAddedIntoTheCart)
{
  ASSERT_NO_FATAL_FAILURE(startEmptyStore(true, Json::parse(R"([{"id": 4, "name": "Coffee", "name_en": "Coffee"}])")));
  ASSERT_NO_FATAL_FAILURE(loadCategories(2));
  show();
  ASSERT_TRUE(waitFor("menu.empty.quickAdd"));
  auto* pane = view->rootObject()->findChild<vel::MenuPaneModel*>();
  ASSERT_TRUE(pane);
  pane->scanned("6290000000017");
  ASSERT_TRUE(waitFor("quick-add-hint"));
  ASSERT_TRUE(backend.waitForRequestsTo("/api/store/product/barcode/6290000000017", 1));
  // A further scan while the sheet is open goes nowhere: not to the menu
  // behind the sheet, not into the sheet.
  {
    // The scanner's keys 10 ms apart on a clock of the test's, however
    // busy the machine running it.
    vel::FakeClock keys(QDateTime::currentDateTimeUtc());
    for (const char c : std::string("6290000000024")) {
      QTest::keyClick(view.get(), c);
      keys.advance(10);
    }
    QTest::keyClick(view.get(), Qt::Key_Return);
  }
  vtest::drainEvents();
  EXPECT_TRUE(find("quick-add-hint"));
  click("quick-add-start");
  ASSERT_NO_FATAL_FAILURE(typeInto("quick-add-name.input", "Mint tea"));
  ASSERT_NO_FATAL_FAILURE(typeInto("quick-add-price.input", "8"));
  click("quick-add-category-4");
  click("quick-add-save");
  ASSERT_TRUE(vtest::waitUntil([&] { return !cart().cart().products.empty(); }, std::chrono::seconds(10)));
  const vel::SelectOrderProductModel& line = cart().cart().products.front();
  EXPECT_EQ(line.name, "Mint tea");
  EXPECT_EQ(line.quantity, 1);
  EXPECT_EQ(cart().cart().products.size(), 1u);
  const auto posts = backend.requestsTo("/api/store/product/quick-add", "POST");
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(posts[0].json()["barcode"], "6290000000017");
  EXPECT_EQ(posts[0].json()["category_id"], "4");
  EXPECT_EQ(posts[0].json()["price"], "8");
  EXPECT_TRUE(backend.requestsTo("/api/store/product/barcode/6290000000024", "GET").isEmpty());
}

TEST_F(QuickAddRoadTest, ACashierWithoutTheRightIsSentToTheDashboard)
{
  qputenv("VELMORA_DASHBOARD_URL", "https://dash.example.test/");
  ASSERT_NO_FATAL_FAILURE(startEmptyStore(false));
  QuickAddRoadBrowser browser;
  QDesktopServices::setUrlHandler("https", &browser, "open");
  show();
  ASSERT_TRUE(waitFor("menu.empty.addProduct"));
  EXPECT_FALSE(find("menu.empty.quickAdd"));
  EXPECT_FALSE(find("menu.empty.starterMenu"));
  click("menu.empty.addProduct");
  ASSERT_EQ(browser.opened, QStringList{"https://dash.example.test/dashboard/products/new"});
  EXPECT_FALSE(find("menu.empty.link"));

  // An address the till cannot open is shown for another device.
  qputenv("VELMORA_DASHBOARD_URL", "dash example");
  click("menu.empty.addProduct");
  ASSERT_TRUE(waitFor("menu.empty.linkText"));
  EXPECT_EQ(browser.opened.size(), 1);
  QDesktopServices::unsetUrlHandler("https");
  qunsetenv("VELMORA_DASHBOARD_URL");

  // The refresh reloads the products and is busy meanwhile.
  const int before = backend.requestsTo("/api/store/product", "GET").size();
  click("menu.empty.refresh");
  EXPECT_TRUE(backend.waitForRequestsTo("/api/store/product", before + 1));
}

class QuickAddShots : public QuickAddRoadTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(QuickAddShots, TheEmptyMenuAndTheQuickAddSheet)
{
  const QString lang = QLatin1String(GetParam());
  ASSERT_NO_FATAL_FAILURE(
      startEmptyStore(true, Json::parse(R"([{"id": 4, "name": "Coffee", "name_ar": "قهوة", "name_en": "Coffee"}])")));
  vel::I18n::instance().setCurrentLanguage(lang);
  vel::setCurrencyLabelArabicDefault(lang == u"ar");
  ASSERT_NO_FATAL_FAILURE(loadCategories(2));
  show({1000, 800});
  ASSERT_TRUE(waitFor("menu.empty.quickAdd"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), QStringLiteral("empty_menu_%1.png").arg(lang)));
  click("menu.empty.quickAdd");
  ASSERT_TRUE(waitFor("menu.quickAdd.category"));
  ASSERT_NO_FATAL_FAILURE(typeInto("menu.quickAdd.price.input", "0"));
  ASSERT_TRUE(waitFor("menu.quickAdd.price.error"));
  // The caret blinks: the shot is taken without it.
  find("menu.quickAdd.price.input")->setProperty("cursorVisible", false);
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), QStringLiteral("quick_add_%1.png").arg(lang)));
}

INSTANTIATE_TEST_SUITE_P(Languages, QuickAddShots, ::testing::Values("en", "ar"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

#include "quick_add_road_test.moc"
