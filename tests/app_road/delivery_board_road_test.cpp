// A delivery paid in cash on delivery, tried as a new cashier meets it: a
// fresh till against the demo café's back end. The cashier picks Delivery,
// adds a product and presses the pay bar: the till asks the drop-off, then
// the confirmation, places the order with its payment pending and opens the
// driver sheet with the café's active drivers; one is assigned. Orders →
// Delivery lists the delivery with its driver.
#include <QQuickItem>

#include "core/i18n/app_i18n.h"
#include "demo_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

class DeliveryBoardRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    backend.seed()["store"]["delivery_module_enabled"] = true;
    vtest::installDemoRoutes(backend);
    TillRoad::SetUp();
  }
};

TEST_F(DeliveryBoardRoad, ACashOnDeliveryOrderAsksTheAddressPlacesAndGetsItsDriver)
{
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  signInAsCashier();
  LayoutCubit* main = root->core().providers().layoutCubit();
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  ASSERT_TRUE(waitFor("order-type-delivery"));
  ASSERT_TRUE(tapUntil("order-type-delivery", [&] { return main->orderMode() == 2; }));
  tapTile("1");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));

  // No drop-off yet: the address first.
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find(QStringLiteral("cart-sheet-delivery-save")) != nullptr; }));
  typeInto(QStringLiteral("cart-sheet-delivery-address"), QStringLiteral("12 King Fahd Road, Riyadh"));
  typeInto(QStringLiteral("cart-sheet-delivery-lat"), QStringLiteral("24.71"));
  typeInto(QStringLiteral("cart-sheet-delivery-lng"), QStringLiteral("46.67"));
  click(QStringLiteral("cart-sheet-delivery-save"));
  ASSERT_TRUE(waitFor("voConfirmDialog")) << "the confirmation follows the address";
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST").empty());
  click(QStringLiteral("voDialog.primary"));

  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/order/place-order"), 1));
  const auto placed = backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST");
  ASSERT_EQ(placed.size(), 1u);
  const nlohmann::ordered_json body = placed[0].json();
  EXPECT_EQ(body.value("method", ""), "cash");
  EXPECT_EQ(body.value("paymentStatus", ""), "pending");
  EXPECT_EQ(body.value("is_cod", false), true);

  // The back end made the order's delivery, newest first.
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed().contains("deliveries") && !backend.seed()["deliveries"].empty(); }));
  const QString uuid = QString::fromStdString(backend.seed()["deliveries"][0].value("uuid", ""));
  const QString card = QStringLiteral("delivery.card.") + uuid;
  ASSERT_TRUE(waitFor("assign.driver.501")) << "the sheet lists the café's active drivers";
  EXPECT_FALSE(find(QStringLiteral("assign.driver.503"))) << "a deactivated driver is not offered";
  EXPECT_FALSE(find(QStringLiteral("assign.sendOffer"))) << "the café uses no platform pool";
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("assign.driver.501.assign"));
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/delivery/deliveries/") + uuid + QStringLiteral("/assign"), 1));
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("assign.sheet")); }));

  click("pos-nav-orders");
  ASSERT_TRUE(waitFor("orders-tab-1"));
  click("orders-tab-1");
  ASSERT_TRUE(waitFor(card));
  EXPECT_EQ(find(card + QStringLiteral(".driver"))->property("text").toString(), QStringLiteral("Khalid Al-Otaibi"));
  EXPECT_EQ(shownText("delivery.tab.0"), QStringLiteral("In progress (1)"));
}

}  // namespace
}  // namespace vel
