// The demo café's menu as a new cashier meets it: the date cake is kept off
// the counter ("is_delivery" 0), so a take-away sale's menu does not offer
// it; picked from the cart's table chip, a table's menu does, under its own
// category, and a tap puts it in the table's cart.
#include <QQuickItem>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "demo_routes.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using DemoMenuJson = nlohmann::ordered_json;

class DemoMenuRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    TillRoad::SetUp();
  }
};

TEST_F(DemoMenuRoad, TheCakeKeptOffTheCounterIsOnATablesMenu)
{
  const DemoMenuJson products = std::as_const(backend).seed().at("products");
  ASSERT_GE(products.size(), 3u);
  const DemoMenuJson& cake = products.at(2);
  ASSERT_EQ(cake.at("name_en"), "Date cake");
  ASSERT_EQ(cake.at("is_delivery"), 0);
  signInAsCashier();
  click("pos-nav-menu");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("product-tile-1") && shown("product-tile-6"); }));
  EXPECT_FALSE(shown("product-tile-3")) << "a take-away sale does not offer it";

  // A table, picked from the cart's chip: its menu offers every product.
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("cart-table-chip"); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_TRUE(tapUntil("cart-table-chip", [&] { return shown("floor-picker-page"); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("table-card-t-1"), find("floor-picker-page"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("floor-picker-page") && cart->cart().tableId == QStringLiteral("t-1"); }));
  for (const DemoMenuJson& p : products) {
    const QString tile = QStringLiteral("product-tile-") + QString::fromStdString(p.at("id").dump());
    EXPECT_TRUE(vtest::waitUntil([&] { return shown(tile); })) << tile.toStdString();
  }

  // Under its own category, and into the cart: the strip's chip, or the
  // rail's entry where the menu shows its rail.
  const QString category = QString::fromStdString(cake.at("category").at("id").dump());
  const QString chip = QStringLiteral("cat-chip-") + category;
  const QString railEntry = QStringLiteral("rail-cat-") + category;
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(chip) || shown(railEntry); })) << chip.toStdString();
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(shown(chip) ? chip : railEntry);
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("product-tile-3") && !shown("product-tile-1"); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("product-tile-3");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1; }));
  EXPECT_EQ(cart->cart().products.front().productId, QStringLiteral("3"));
}

}  // namespace
}  // namespace vel
