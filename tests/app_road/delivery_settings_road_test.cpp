// The store's delivery settings, tried as a new cashier meets them: a fresh
// till against the demo café's back end. Signed in, the sale screen's order
// type segment and the orders screen each load the settings while the
// first answer is still on its way: one request serves both, and both show
// delivery. The store's owner then switches delivery off at the back end;
// the till started again asks afresh and hides it; started once more with
// the back end gone, the copy it kept still decides, though the store
// profile still names the delivery module.
#include <QQuickItem>

#include "demo_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

class DeliverySettingsRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    // The café as the program serves it: its profile names the delivery
    // module.
    backend.seed()["store"]["delivery_module_enabled"] = true;
    vtest::installDemoRoutes(backend);
    TillRoad::SetUp();
  }
  static QString settingsPath() { return QStringLiteral("/api/store/delivery/settings"); }
  int settingsRequests() const { return int(backend.requestsTo(settingsPath(), "GET").size()); }
  // The orders screen lists a delivery tab between the in-store orders and
  // the complaints: three tabs.
  bool ordersShowDelivery() { return find(QStringLiteral("orders-tab-2")) != nullptr; }
  void pinBackIn()
  {
    ASSERT_TRUE(waitFor("page.PinCodeScreen")) << root->core().router().location().toStdString();
    pin("pin.pad", "4321");
    ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  }
};

TEST_F(DeliverySettingsRoad, TwoScreensShareOneLoadAndTheKeptCopyDecidesOffline)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  // The first settings answer waits until both screens have asked.
  vtest::FakeResponse held = vtest::FakeResponse::json(200, {{"data", backend.seed()["delivery_settings"]}});
  held.held = true;
  backend.enqueue("GET", settingsPath(), held);

  signInAsCashier();
  ASSERT_TRUE(backend.waitForRequestsTo(settingsPath(), 1, 10'000)) << "the segment asks as the sale screen shows";
  click("pos-nav-orders");
  ASSERT_TRUE(waitFor("orders-tab-0"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_EQ(backend.releaseHeld(), 1);
  ASSERT_TRUE(vtest::waitUntil([&] { return ordersShowDelivery(); }, std::chrono::seconds(10)));
  vtest::drainEvents();
  EXPECT_EQ(settingsRequests(), 1) << "the orders screen's load joined the one in flight";

  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("order-type-delivery"));
  EXPECT_EQ(settingsRequests(), 1);

  // Delivery switched off at the back end: a till started again asks anew.
  backend.seed()["delivery_settings"]["delivery_enabled"] = false;
  restartTill();
  ASSERT_NO_FATAL_FAILURE(pinBackIn());
  ASSERT_TRUE(vtest::waitUntil([&] { return settingsRequests() == 2; }, std::chrono::seconds(10)));
  ASSERT_TRUE(waitFor("order-type-take-away"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("order-type-delivery")); }, std::chrono::seconds(10)));

  // Offline, the copy kept for this store and branch still says off, though
  // the store profile the till keeps names the delivery module.
  ASSERT_TRUE(backend.seed()["store"].value("delivery_module_enabled", false));
  backend.stop();
  restartTill();
  ASSERT_NO_FATAL_FAILURE(pinBackIn());
  ASSERT_TRUE(waitFor("order-type-take-away"));
  vtest::drainEvents();
  EXPECT_FALSE(find(QStringLiteral("order-type-delivery")));
  click("pos-nav-orders");
  ASSERT_TRUE(waitFor("orders-tab-1"));
  EXPECT_FALSE(ordersShowDelivery());
}

}  // namespace
}  // namespace vel
