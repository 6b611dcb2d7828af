// Pushes on a till whose push client the test scripts (the running till has
// none): the notification that started the till opens where it leads only
// once the main screen is up, never over the sign-in; the device token is
// registered at the sign-in; a notification tapped while the till runs
// opens its order; and the sale this till just made does not come back to
// its cashier as a heads-up, while another order's push does.
#include <QQuickItem>
#include <QTest>

#include "demo_routes.h"
#include "menu_catalog.h"
#include "features/notifications/services/push_client.h"
#include "notification_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using PushRoadJson = nlohmann::ordered_json;

class ScriptedTillPush final : public PushClient {
 public:
  std::optional<PushMessage> launch;
  QList<PushHeadsUp> shown;
  QCoro::Task<void> initLocalNotifications() override { co_return; }
  QCoro::Task<PushPermission> permission() override { co_return PushPermission::authorized; }
  QCoro::Task<PushPermission> requestPermission() override { co_return PushPermission::authorized; }
  QCoro::Task<void> setForegroundPresentation(bool) override { co_return; }
  QCoro::Task<std::optional<QString>> token() override { co_return QString("scripted-push-token"); }
  QCoro::Task<void> deleteToken() override { co_return; }
  QCoro::Task<std::optional<PushMessage>> initialMessage() override
  {
    std::optional<PushMessage> once = std::exchange(launch, std::nullopt);
    co_return once;
  }
  void showHeadsUp(const PushHeadsUp& headsUp) override { shown << headsUp; }
};

class NotificationsPushRoad : public vtest::TillRoad {
 protected:
  NotificationsPushRoad()
  {
    PushMessage started;
    started.data = {{"route_mobile", "/shift"}, {"action", "shift.opened"}, {"title", "Shift opened"}};
    push->launch = started;
  }
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    vtest::openNotificationsDemo(backend);
    // A menu whose first tile sells at once.
    backend.seed()["products"] = vtest::MenuCatalog::products(20);
    TillRoad::SetUp();
  }
  TillPlatform platform() override
  {
    TillPlatform p = vtest::testPlatform();
    p.push = push;
    return p;
  }
  static PushMessage orderPush(const QString& orderId, const char* title)
  {
    PushMessage m;
    m.data = {{"order_id", orderId.toStdString()}, {"title", title}, {"body", "Take-away"}};
    return m;
  }

  std::shared_ptr<ScriptedTillPush> push = std::make_shared<ScriptedTillPush>();
};

TEST_F(NotificationsPushRoad, PushesLandOnTheMainScreenAndTheTillsOwnSaleStaysQuiet)
{
  // The push that started the till waits through the sign-in.
  ASSERT_TRUE(waitFor("page.LoginScreen"));
  vtest::drainEvents();
  EXPECT_FALSE(shown("page.ShiftConsolePage"));
  ASSERT_NO_FATAL_FAILURE(signInAsCashier());
  ASSERT_TRUE(onPage("page.ShiftConsolePage"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !backend.requestsTo("/api/store/notifications/device-token", "POST").isEmpty(); }));
  const auto sent = backend.requestsTo("/api/store/notifications/device-token", "POST");
  EXPECT_EQ(sent.first().json(), (PushRoadJson{{"token", "scripted-push-token"}, {"platform", "windows"},
                                               {"device_id", "cashier-tablet"}, {"app_type", "pos"}}));
  ASSERT_TRUE(vtest::waitUntil([&] { return root->core().prefs().getDataString("fcm_device_row_id") == QString("dt-1"); }));
  click("posFitPage.back");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("page.ShiftConsolePage"); }));

  // Tapped while the till runs: the ready order's details.
  PushMessage ready = orderPush(QStringLiteral("ord-1042"), "Order #1042 is ready");
  ready.data["action"] = "order.ready";
  emit push->messageOpened(ready);
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("order.details"); }, std::chrono::seconds(10)));
  EXPECT_TRUE(textOf("order-details-title").contains(QStringLiteral("1042"))) << textOf("order-details-title").toStdString();
  click("order-details-close");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("order.details"); }));

  // A sale of this till: its push shows nothing; another order's does.
  ASSERT_NO_FATAL_FAILURE(openShiftFromItsPane());
  ASSERT_NO_FATAL_FAILURE(tapProductAndPay());
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
  click("cash-confirm");
  ASSERT_TRUE(waitFor("paid-new-order"));
  const PushRoadJson& placed = std::as_const(backend).seed()["orders"].back();
  const QString placedId = QString::fromStdString(placed["id"].is_string() ? placed["id"].get<std::string>() : placed["id"].dump());
  emit push->messageReceived(orderPush(placedId, "New order"));
  emit push->messageReceived(orderPush(QStringLiteral("ord-1041"), "Order #1041 canceled"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !push->shown.isEmpty(); }));
  vtest::drainEvents();
  ASSERT_EQ(push->shown.size(), 1);
  EXPECT_EQ(push->shown.first().title, QString("Order #1041 canceled"));
  click("paid-new-order");
}

}  // namespace
}  // namespace vel
