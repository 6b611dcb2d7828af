// The sale menu pane on screen over the fake back end's 5,000-product menu,
// wired by the real root: a search typed into the field, a product tile
// tapped, the line in the live cart; the tile grid and the row view in
// Arabic and English against their references.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "auth_routes.h"
#include "catalog_routes.h"
#include "core/currency/app_currency.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/theme/app_tokens.h"
#include "core/theme/pos_theme_controller.h"
#include "core/images/image_cache.h"
#include "core/images/rounded_tile_image.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/menu/data/large/large_catalog.h"
#include "features/menu/data/menu_catalog_repo.h"
#include "features/menu/data/product_catalog_index.h"
#include "features/menu/data/till_catalogs.h"
#include "features/menu/domain/scan_pipeline.h"
#include "features/menu/domain/menu_view_prefs.h"
#include "features/menu/presentation/sale_pane_ports.h"
#include "fake_backend.h"
#include "menu_catalog.h"
#include "offers_routes.h"
#include "order_routes.h"
#include "qml_view_host.h"
#include "../menu_till_fixture.h"
#include "person_typing.h"
#include "test_support.h"

namespace {

class MenuPaneUiTest : public vtest::MenuTillTest {
 protected:
  void SetUp() override
  {
    backend.seed()["products"] = vtest::MenuCatalog::products(5000);
    ASSERT_NO_FATAL_FAILURE(startTill());
  }
  void show(QSize size = {1000, 720}) { showView("CustomProductWidget {}", size); }
  // Keys as a hardware keyboard gives them, to the window.
  void typeText(const char* text) { vtest::typeAsAPerson(view.get(), QString::fromLatin1(text)); }
  vel::OrderDetailsCubit& cart() { return *root->core().providers().orderDetailsCubit(); }
  vel::MenuViewPrefs& prefs() { return *root->menu().salePane().viewPrefs(); }
  // The whole menu is in: its last page reached the list (a take-away sale
  // shows the products not kept off the counter channel).
  bool wholeMenuShown()
  {
    int expected = 0;
    for (const auto& p : backend.seed()["products"]) expected += p.value("is_delivery", 1) != 0;
    return vtest::waitUntil([&] { return root->menu().salePane().shownProducts().size() == expected; },
                            std::chrono::seconds(60));
  }
};

TEST_F(MenuPaneUiTest, ASearchedProductTappedLandsInTheLiveCart)
{
  show();
  ASSERT_TRUE(waitFor("product-tile-m1"));
  ASSERT_TRUE(wholeMenuShown());
  click("menu-search-open");
  QQuickItem* input = waitFor("menu-search.input");
  ASSERT_TRUE(input);
  ASSERT_TRUE(vtest::waitUntil([&] { return input->hasActiveFocus(); }));
  typeText("Water Classic 13");
  ASSERT_TRUE(vtest::waitUntil([&] { return root->menu().salePane().shownProducts().size() < 10; }, std::chrono::seconds(10)));
  ASSERT_TRUE(waitFor("product-tile-m13"));
  EXPECT_FALSE(find("product-tile-m1"));
  click("product-tile-m13");
  ASSERT_TRUE(vtest::waitUntil([&] { return !cart().cart().products.empty(); }));
  const vel::SelectOrderProductModel& line = cart().cart().products.front();
  EXPECT_EQ(line.productId, "m13");
  EXPECT_EQ(line.name, "Water Classic 13");
  EXPECT_EQ(line.quantity, 1);
  EXPECT_EQ(line.price, QString::fromStdString(vtest::MenuCatalog::product(12)["price"].get<std::string>()));
  // The tile shows the count, the main state the running total.
  ASSERT_TRUE(waitFor("tile-in-cart"));
  EXPECT_EQ(root->core().providers().layoutCubit()->cartTotal(), *vel::Decimal::parse(line.price));

  // A stopped product is refused with its notice; the cart keeps its one line.
  vtest::selectAllAsAPerson(view.get());
  for (int i = 0; i < 20; ++i) QTest::keyClick(view.get(), Qt::Key_Backspace);
  typeText("Croissant Special 34");  // m34: position 33, stopped
  ASSERT_TRUE(waitFor("product-tile-m34"));
  click("product-tile-m34");
  vtest::drainEvents();
  EXPECT_EQ(cart().cart().products.size(), 1u);
}

TEST_F(MenuPaneUiTest, ShortcutsReachTheTillFromTheWindow)
{
  show();
  ASSERT_TRUE(waitFor("product-tile-m1"));
  const bool letters = prefs().lettersOn();
  QTest::keyClick(view.get(), Qt::Key_F7);
  EXPECT_NE(prefs().lettersOn(), letters);
  QTest::keyClick(view.get(), Qt::Key_F2);
  QQuickItem* input = waitFor("menu-search.input");
  ASSERT_TRUE(input);
  EXPECT_TRUE(vtest::waitUntil([&] { return input->hasActiveFocus(); }));
}

// The pictures below a shown product, however deep in its view.
QList<vel::RoundedTileImage*> paneUiPictures(QQuickItem* item)
{
  QList<vel::RoundedTileImage*> out;
  for (QQuickItem* child : item->childItems()) {
    if (auto* picture = qobject_cast<vel::RoundedTileImage*>(child)) out << picture;
    out << paneUiPictures(child);
  }
  return out;
}

// What the pane shows and asks is the root's own: the tiles and rows keep
// their pictures in its image cache, the menu the main state loaded feeds
// the code index the scans ask, and a tile's tap reads the large catalog
// the main state shows and that index asks.
TEST_F(MenuPaneUiTest, ThePaneReadsTheRootsImageCacheAndCatalogs)
{
  for (const vel::ProductViewMode mode : {vel::ProductViewMode::cards, vel::ProductViewMode::list}) {
    SCOPED_TRACE(vel::productViewModeName(mode).toStdString());
    prefs().pickViewMode(mode);
    show();
    QQuickItem* product = waitFor(mode == vel::ProductViewMode::cards ? "product-tile-m1" : "product-row-m1");
    ASSERT_TRUE(product);
    const QList<vel::RoundedTileImage*> pictures = paneUiPictures(product);
    ASSERT_FALSE(pictures.isEmpty());
    for (vel::RoundedTileImage* picture : pictures) EXPECT_EQ(picture->cache(), &root->core().imageCache());
    ASSERT_TRUE(wholeMenuShown());
    view.reset();
  }

  const vel::TillCatalogs& catalogs = root->core().providers().catalogs();
  EXPECT_EQ(root->core().providers().layoutCubit()->catalogs().codeIndex, catalogs.codeIndex);
  EXPECT_EQ(root->menu().salePane().largeCatalog(), catalogs.large);
  EXPECT_EQ(catalogs.codeIndex->largeCatalog(), catalogs.large);
  vel::ScanPorts* scans = root->menu().salePane().scanPorts();
  ASSERT_TRUE(scans);
  const auto scanned = scans->indexLookup(QStringLiteral("6290000000012"));  // m13's barcode
  ASSERT_TRUE(scanned);
  EXPECT_EQ((*scanned)["id"], "m13");
}

TEST_F(MenuPaneUiTest, GridAndRowsInBothLanguages)
{
  for (const char* lang : {"en", "ar"}) {
    vel::I18n::instance().setCurrentLanguage(lang);
    vel::setCurrencyLabelArabicDefault(QLatin1String(lang) == u"ar");
    for (const vel::ProductViewMode mode : {vel::ProductViewMode::cards, vel::ProductViewMode::list}) {
      prefs().pickViewMode(mode);
      show();
      ASSERT_TRUE(waitFor(mode == vel::ProductViewMode::cards ? "product-tile-m1" : "product-row-m1"));
      ASSERT_TRUE(wholeMenuShown());
      ASSERT_TRUE(waitFor("cat-more"));  // the category chips are in
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      const QString name = QStringLiteral("menu_%1_%2.png")
                               .arg(mode == vel::ProductViewMode::cards ? QStringLiteral("grid") : QStringLiteral("rows"))
                               .arg(QLatin1String(lang));
      EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), name)) << name.toStdString();
      view.reset();
    }
  }
}

}  // namespace
