// Online orders walked as a new cashier meets them: an order that arrives
// by a "created" event on the branch's channel, and one found by the
// pending-approval poll once the channel is down, each ringing once with
// its banner over the sale screen; Later hides it for two minutes, Accept
// with 30 minutes places it and stops the alarm, and rejecting a card-paid
// order asks a manager (picked, PIN on the dialog's keypad, shown whole)
// and tells of the refund; once the till is locked from the account sheet,
// an order's banner offers only Later, with the hint to unlock first.
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QTest>

#include "app_root/composition_root.h"
#include "core/currency/app_currency.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/realtime/realtime_service.h"
#include "core/time/clock.h"
#include "demo_routes.h"
#include "fake_realtime.h"
#include "features/orders/presentation/new_order_alert_controller.h"
#include "features/orders/presentation/orders_list_cubit.h"
#include "features/sounds/pos_sound_service.h"
#include "person_typing.h"
#include "test_support.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using RoadJson = nlohmann::ordered_json;

RoadJson onlineOrder(const char* id, int number, const char* createdAt) {
  return RoadJson{{"id", id},
                  {"order_number", number},
                  {"order_type", "qr_code"},
                  {"status", "pos_review"},
                  {"payment_status", "paid"},
                  {"method", "card"},
                  {"total_price", "12.50"},
                  {"created_at", createdAt},
                  {"updated_at", createdAt},
                  {"items", RoadJson::array({RoadJson{{"id", std::string(id) + "-1"},
                                                      {"quantity", 2},
                                                      {"price", "6.25"},
                                                      {"product", {{"id", "1"}, {"name", "Tea"}, {"name_en", "Tea"}}}}})}};
}

class OnlineOrdersRoad : public vtest::TillRoad {
 protected:
  void SetUp() override {
    vtest::installDemoRoutes(backend);
    seedStore();
    ASSERT_TRUE(server.start());
    qputenv("VELMORA_REALTIME_URL", server.url().toUtf8());
    qputenv("VELMORA_REALTIME_KEY", server.key().toUtf8());
    TillRoad::SetUp();
    signInAsCashier();
  }
  void TearDown() override {
    TillRoad::TearDown();
    qunsetenv("VELMORA_REALTIME_URL");
    qunsetenv("VELMORA_REALTIME_KEY");
  }
  // The demo store as a road finds it; changed before the cashier signs in.
  virtual void seedStore() {}
  // Whether some shown text reads `text`.
  bool showsText(const QString& text) {
    std::function<bool(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (item->isVisible() && item->property("text").toString() == text) return true;
      for (QQuickItem* child : item->childItems())
        if (walk(child)) return true;
      return false;
    };
    return walk(view->contentItem());
  }
  bool bannerFor(const char* id) {
    return vtest::waitUntil([&] {
             QQuickItem* b = find(QStringLiteral("new-order-banner-") + QString::fromLatin1(id));
             QQuickItem* area = find(QStringLiteral("newOrderAlertArea"));
             return b && b->isVisible() && area && b->height() > 0 && area->height() == b->height();
           }) &&
           vtest::waitForAnimations(view.get());
  }
  bool noBanner() {
    return vtest::waitUntil([&] {
      QQuickItem* area = find(QStringLiteral("newOrderAlertArea"));
      return area && area->height() == 0;
    });
  }
  // Whether the item shows whole: inside the window and inside every
  // clipping area above it (a dialog's scrolling body).
  bool wholeOnScreen(const QString& name) {
    QQuickItem* item = waitFor(name);
    if (!item) return false;
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (!QRectF(0, 0, view->width(), view->height()).contains(rect)) return false;
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
      if (up->clip() && !up->mapRectToScene(QRectF(0, 0, up->width(), up->height())).contains(rect)) return false;
    return true;
  }
  RoadJson orderOnBackend(const char* id) const {
    for (const auto& o : backend.seed()["orders"])
      if (o["id"] == id) return o;
    return {};
  }

  vtest::FakeRealtimeServer server;
};

TEST_F(OnlineOrdersRoad, OrdersFromTheChannelAndThePollAreAcceptedSnoozedAndRejectedWithAManager) {
  FakeClock clock;
  const PosSoundService& sounds = root->core().sounds();
  const int rangBefore = sounds.newOrderAlarmsStarted();
  backend.seed()["orders"].push_back(onlineOrder("on-1", 41, "2026-01-01T08:55:00Z"));
  const QString channel =
      QStringLiteral("private-branch.") + root->core().prefs().getDataString("branchId").value_or(QString());
  ASSERT_TRUE(server.waitForSubscriptions(channel, 1, 20000));
  server.push(channel, QStringLiteral("order.changed"), RoadJson{{"type", "created"}, {"order_id", "on-1"}});

  // It rings once, its banner over the sale screen.
  ASSERT_TRUE(bannerFor("on-1"));
  EXPECT_TRUE(find(QStringLiteral("page.LayoutScreen")));
  EXPECT_EQ(sounds.newOrderAlarmsStarted(), rangBefore + 1);
  EXPECT_TRUE(sounds.newOrderAlarmRinging());

  // Later: gone for two minutes, then back.
  click(QStringLiteral("newOrderAlert.snooze"));
  ASSERT_TRUE(noBanner());
  EXPECT_FALSE(sounds.newOrderAlarmRinging());
  clock.advance(NewOrderAlertController::kSnoozeMs);
  ASSERT_TRUE(bannerFor("on-1"));

  // Accept with 30 minutes: placed at once, the alarm quiet.
  click(QStringLiteral("newOrderAlert.accept"));
  ASSERT_TRUE(waitFor(QStringLiteral("accept.preset.30")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("accept.preset.30"));
  click(QStringLiteral("accept.accept"));
  ASSERT_TRUE(vtest::waitUntil([&] { return orderOnBackend("on-1")["status"] == "placed"; }));
  // The sheet closes once the till has the back end's answer. Until then the
  // approval is on its way back, and a clock moved on past its wait would
  // time it out: the sheet would stay open, asking to try again.
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("accept.accept")) == nullptr; }));
  const auto approved = backend.requestsTo(QStringLiteral("/api/store/order/on-1/approve"), "POST");
  ASSERT_EQ(approved.size(), 1);
  EXPECT_EQ(approved[0].json().dump(), R"({"prep_time_minutes":30})");
  ASSERT_TRUE(noBanner());
  EXPECT_FALSE(sounds.newOrderAlarmRinging());
  // A listed copy shows it placed at once.
  const Orders* row = root->orders().ordersList().state().orderById(QStringLiteral("on-1"));
  if (row) {
    EXPECT_EQ(row->status, QStringLiteral("placed"));
  }

  // With the channel down, the poll finds the next order.
  server.stop();
  backend.seed()["orders"].push_back(onlineOrder("on-2", 42, "2026-01-01T08:58:00Z"));
  const int rangBeforePoll = sounds.newOrderAlarmsStarted();
  ASSERT_TRUE(stepClockUntil(clock, 30'000, [&] { return find(QStringLiteral("new-order-banner-on-2")) != nullptr; }));
  ASSERT_TRUE(bannerFor("on-2"));
  EXPECT_EQ(sounds.newOrderAlarmsStarted(), rangBeforePoll + 1);

  // Rejecting a card-paid order needs a manager: picked, PIN on the keypad.
  click(QStringLiteral("newOrderAlert.accept"));
  ASSERT_TRUE(waitFor(QStringLiteral("accept.reject")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("accept.reject"));
  ASSERT_TRUE(waitFor(QStringLiteral("accept.reason.0")));
  click(QStringLiteral("accept.reason.0"));
  click(QStringLiteral("accept.rejectConfirm"));
  ASSERT_TRUE(waitFor(QStringLiteral("approval.dialog")));
  ASSERT_TRUE(waitFor(QStringLiteral("approval.approver.101")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("approval.approver.101"));
  // The whole keypad and the Approve button show without a scroll.
  for (const char* key : {"1", "3", "7", "9", "C", "0", "<"})
    EXPECT_TRUE(wholeOnScreen(QStringLiteral("approval.key.") + QLatin1String(key))) << key;
  EXPECT_TRUE(wholeOnScreen(QStringLiteral("approval.approve")));
  for (const char* key : {"2", "4", "6", "8"}) click(QStringLiteral("approval.key.") + QLatin1String(key));
  click(QStringLiteral("approval.approve"));
  ASSERT_TRUE(vtest::waitUntil([&] { return orderOnBackend("on-2")["status"] == "canceled"; }));
  const auto cancels = backend.requestsTo(QStringLiteral("/api/store/order/on-2"), "PUT");
  ASSERT_EQ(cancels.size(), 2);
  EXPECT_EQ(cancels[1].json().value("supervisor_pin", RoadJson()), "2468");
  EXPECT_EQ(cancels[1].json().value("approver_id", RoadJson()), "101");
  EXPECT_EQ(cancels[1].json().value("reason", RoadJson()), "المحل مشغول جدًا دلوقتي");
  EXPECT_TRUE(vtest::waitUntil([&] { return showsText(QStringLiteral("الطلب اتلغى، وفلوس العميل رجعت له (اترجعت).")); }));
  ASSERT_TRUE(noBanner());
  EXPECT_FALSE(sounds.newOrderAlarmRinging());

  // A locked till offers only Later, with the hint to unlock first.
  click(QStringLiteral("pos-nav-account"));
  ASSERT_TRUE(waitFor(QStringLiteral("pos-account-lock")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("pos-account-lock"));
  ASSERT_TRUE(vtest::waitUntil([&] { return root->core().router().currentPageName() == "PinCodeScreen"; }));
  backend.seed()["orders"].push_back(onlineOrder("on-3", 43, "2026-01-01T09:01:00Z"));
  ASSERT_TRUE(stepClockUntil(clock, 30'000, [&] { return find(QStringLiteral("new-order-banner-on-3")) != nullptr; }));
  ASSERT_TRUE(bannerFor("on-3"));
  EXPECT_TRUE(find(QStringLiteral("newOrderAlert.snooze")));
  EXPECT_TRUE(find(QStringLiteral("newOrderAlert.unlockFirst")));
  EXPECT_FALSE(find(QStringLiteral("newOrderAlert.accept")));
  EXPECT_FALSE(find(QStringLiteral("newOrderAlert.details")));
  EXPECT_TRUE(showsText(QStringLiteral("افتح الجهاز عشان تقبل الطلب")));
  click(QStringLiteral("newOrderAlert.snooze"));
  ASSERT_TRUE(noBanner());
  EXPECT_EQ(root->core().router().currentPageName(), "PinCodeScreen");
}

// The banner, the accept sheet and the manager's dialog in both languages,
// each beside its reference: the banner wide and narrow, the sheet of an
// order whose payment is not yet confirmed, a card-paid order's sheet in
// both forms, the dialog's list of managers, the setup of the cashier's own
// PIN and the refusal of a wrong PIN.
class OnlineOrdersShots : public OnlineOrdersRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  // The cashier may void orders but has no manager PIN yet: the dialog
  // offers to set one up.
  void seedStore() override {
    for (auto& user : backend.seed()["users"])
      if (user["employee_number"] == "1001") user["permission_names"].push_back("order_void");
  }
  void TearDown() override {
    I18n::instance().setCurrentLanguage("ar");
    setCurrencyLabelArabicDefault(true);
    OnlineOrdersRoad::TearDown();
  }
  void expectShot(const char* itemName, const char* what) {
    QQuickItem* item = waitFor(QString::fromLatin1(itemName));
    ASSERT_TRUE(item) << itemName;
    QTest::mouseMove(view.get(), QPoint(1, 1));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    const QImage whole = vtest::settledGrab(view.get());
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const qreal dpr = whole.devicePixelRatio();
    const QImage render = whole.copy(QRectF(area.topLeft() * dpr, area.size() * dpr).toRect());
    const QString name = QStringLiteral("online_orders_%1_%2.png").arg(QLatin1String(what), QLatin1String(GetParam()));
    EXPECT_TRUE(vtest::compareShot(render, name)) << name.toStdString();
  }
};

TEST_P(OnlineOrdersShots, EachViewBesideItsReference) {
  const bool arabic = QByteArray(GetParam()) == "ar";
  // As the language menu switches it: the screen's words and the language
  // the till asks the back end to answer in.
  QCoro::waitFor(switchAppLocale(root->core().prefs(), QString::fromLatin1(GetParam())));
  setCurrencyLabelArabicDefault(arabic);
  FakeClock clock;
  RoadJson cash = onlineOrder("on-1", 41, "2026-01-01T08:55:00Z");
  cash["payment_status"] = "unpaid";
  cash["method"] = "cash";
  cash["awaiting_payment"] = true;
  backend.seed()["orders"].push_back(cash);
  const QString channel =
      QStringLiteral("private-branch.") + root->core().prefs().getDataString("branchId").value_or(QString());
  ASSERT_TRUE(server.waitForSubscriptions(channel, 1, 20000));
  server.push(channel, QStringLiteral("order.changed"), RoadJson{{"type", "created"}, {"order_id", "on-1"}});
  ASSERT_TRUE(bannerFor("on-1"));
  expectShot("newOrderAlertArea", "banner_wide");
  view->resize(700, view->height());
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("new-order-banner-on-1"))->width() == 700; }));
  ASSERT_TRUE(bannerFor("on-1"));
  expectShot("newOrderAlertArea", "banner_narrow");
  view->resize(1280, view->height());
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("new-order-banner-on-1"))->width() == 1280; }));
  ASSERT_TRUE(bannerFor("on-1"));

  // Its payment is not confirmed yet: the sheet says so and offers no
  // Accept. Not paid by card, it is turned down without a manager.
  click(QStringLiteral("newOrderAlert.accept"));
  ASSERT_TRUE(waitFor(QStringLiteral("accept.reject")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  QQuickItem* unpaid = waitFor(QStringLiteral("accept.unpaid"));
  ASSERT_TRUE(unpaid && unpaid->isVisible());
  EXPECT_FALSE(find(QStringLiteral("accept.accept"))->isEnabled());
  expectShot("accept.sheet", "accept_unpaid");
  click(QStringLiteral("accept.reject"));
  click(QStringLiteral("accept.reason.0"));
  click(QStringLiteral("accept.rejectConfirm"));
  ASSERT_TRUE(vtest::waitUntil([&] { return orderOnBackend("on-1")["status"] == "canceled"; }));
  ASSERT_TRUE(noBanner());

  backend.seed()["orders"].push_back(onlineOrder("on-2", 42, "2026-01-01T08:58:00Z"));
  server.push(channel, QStringLiteral("order.changed"), RoadJson{{"type", "created"}, {"order_id", "on-2"}});
  ASSERT_TRUE(bannerFor("on-2"));
  click(QStringLiteral("newOrderAlert.accept"));
  ASSERT_TRUE(waitFor(QStringLiteral("accept.preset.30")));
  expectShot("accept.sheet", "accept");
  click(QStringLiteral("accept.reject"));
  ASSERT_TRUE(waitFor(QStringLiteral("accept.reason.0")));
  click(QStringLiteral("accept.reason.0"));
  // The picked chip fades to the button colour, its border's at once.
  QQuickItem* picked = find(QStringLiteral("accept.reason.0"));
  ASSERT_TRUE(picked);
  ASSERT_TRUE(vtest::waitUntil([&] {
    return picked->property("color").value<QColor>() == picked->property("border").value<QObject*>()->property("color").value<QColor>();
  }));
  expectShot("accept.sheet", "reject");
  click(QStringLiteral("accept.rejectConfirm"));
  ASSERT_TRUE(waitFor(QStringLiteral("approval.approver.101")));
  expectShot("approval.dialog", "approval_list");
  click(QStringLiteral("approval.setup.open"));
  ASSERT_TRUE(waitFor(QStringLiteral("approval.setup.pin0")));
  expectShot("approval.dialog", "approval_setup");
  click(QStringLiteral("approval.setup.pickOther"));
  ASSERT_TRUE(waitFor(QStringLiteral("approval.approver.101")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("approval.approver.101"));
  for (const char* key : {"1", "1", "1", "1"}) click(QStringLiteral("approval.key.") + QLatin1String(key));
  QQuickItem* seven = find(QStringLiteral("approval.key.7"));
  ASSERT_TRUE(seven);
  const QPointF keyBefore = seven->mapToScene(QPointF(0, 0));
  click(QStringLiteral("approval.approve"));
  ASSERT_TRUE(waitFor(QStringLiteral("approval.error")));
  // The refusal comes in the room kept for it: the next tap lands on the key
  // the finger aimed at.
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_EQ(seven->mapToScene(QPointF(0, 0)), keyBefore);
  // The refusal and the whole keypad show together, without a scroll.
  for (const char* name : {"approval.error", "approval.key.C", "approval.key.<", "approval.approve"})
    EXPECT_TRUE(wholeOnScreen(QString::fromLatin1(name))) << name;
  expectShot("approval.dialog", "approval_refused");
  EXPECT_EQ(orderOnBackend("on-2")["status"], "pos_review");
}

INSTANTIATE_TEST_SUITE_P(Languages, OnlineOrdersShots, ::testing::Values("ar", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace vel
