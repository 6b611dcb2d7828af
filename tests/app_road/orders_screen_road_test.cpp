// The orders screen tried as a new cashier would, in the till's first
// language (Arabic): signed in, Orders shows
// today's open orders as cards with counts on the chips; a search by number
// narrows them; Filters counts the draft on its apply button and applies
// Paid; a card opens the side panel; a waiting order is approved by its
// quick button and another's collect answers; a status change pushed on
// the branch's channel moves a card to another chip; with the back end
// down a refresh keeps the cards under the offline banner and its time; and
// a complaint is decided on the complaints tab.
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>

#include "app_root/composition_root.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "demo_routes.h"
#include "fake_realtime.h"
#include "test_support.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using OrdersRoadJson = nlohmann::ordered_json;

OrdersRoadJson ordersRoadOrder(int n, const char* status, const char* payment)
{
  const std::string id = "ord-" + std::to_string(n);
  const std::string now = QDateTime::currentDateTimeUtc().addSecs(-60 * n).toString(Qt::ISODate).toStdString();
  return OrdersRoadJson{{"id", id},
                        {"order_number", 100 + n},
                        {"order_type", "take_away"},
                        {"status", status},
                        {"payment_status", payment},
                        {"total_price", "20.00"},
                        {"created_at", now},
                        {"updated_at", now},
                        {"items", OrdersRoadJson::array({OrdersRoadJson{{"id", id + "-1"},
                                                                        {"quantity", 2},
                                                                        {"price", "10.00"},
                                                                        {"product", {{"id", "1"}, {"name", "Tea"}, {"name_en", "Tea"}}}}})}};
}

class OrdersScreenRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    OrdersRoadJson orders = OrdersRoadJson::array();
    for (int n = 1; n <= 8; ++n) orders.push_back(ordersRoadOrder(n, n % 2 ? "placed" : "preparing", "paid"));
    for (int n = 9; n <= 11; ++n) orders.push_back(ordersRoadOrder(n, "ready", "unpaid"));
    orders.push_back(ordersRoadOrder(12, "pos_review", "paid"));
    backend.seed()["orders"] = orders;
    backend.seed()["order_issues"] = OrdersRoadJson::array(
        {OrdersRoadJson{{"id", "iss-1"},
                        {"reason", "missing"},
                        {"requested_amount", "12.5"},
                        {"order", {{"order_number", "#105"}, {"customer_name", "Mona"}}},
                        {"photo_url", "file:///etc/passwd"}}});
    ASSERT_TRUE(server.start());
    qputenv("VELMORA_REALTIME_URL", server.url().toUtf8());
    qputenv("VELMORA_REALTIME_KEY", server.key().toUtf8());
    TillRoad::SetUp();
    signInAsCashier();
  }
  void TearDown() override
  {
    TillRoad::TearDown();
    qunsetenv("VELMORA_REALTIME_URL");
    qunsetenv("VELMORA_REALTIME_KEY");
  }
  QString textOf(const QString& name)
  {
    QQuickItem* item = waitFor(name);
    return item ? item->property("text").toString() : QString();
  }
  bool cardShown(const char* id) { return waitFor(QStringLiteral("order-card-") + QLatin1String(id)) != nullptr; }
  int cardCount()
  {
    QQuickItem* grid = find(QStringLiteral("orders-grid"));
    return grid ? grid->property("count").toInt() : -1;
  }

  vtest::FakeRealtimeServer server;
};

TEST_F(OrdersScreenRoad, TodaysOrdersAreSearchedFilteredOpenedApprovedMovedAndDecided)
{
  click(QStringLiteral("pos-nav-orders"));
  ASSERT_TRUE(waitFor(QStringLiteral("page.orders")));
  // Today's open orders as cards, counts on the chips.
  ASSERT_TRUE(vtest::waitUntil([&] { return cardCount() == 12; })) << cardCount();
  EXPECT_TRUE(cardShown("ord-1"));
  ASSERT_TRUE(vtest::waitUntil([&] {
    QQuickItem* c = find(QStringLiteral("orders-chip-count-1"));
    return c && c->isVisible();
  }));

  // Search by number: the loaded list narrows at once, the back end after the pause.
  typeInto(QStringLiteral("orders-search"), QStringLiteral("105"));
  ASSERT_TRUE(vtest::waitUntil([&] { return cardCount() == 1; })) << cardCount() << " "
      << textOf(QStringLiteral("orders-search-field")).toStdString() << " "
      << root->orders().ordersList().localSearch().toStdString();
  ASSERT_TRUE(vtest::waitUntil([&] {
    for (const auto& r : backend.requests())
      if (r.path.endsWith(QStringLiteral("/store/order")) && r.query.queryItemValue(QStringLiteral("search")) == u"105") return true;
    return false;
  }));
  click(QStringLiteral("orders-search-clear"));
  ASSERT_TRUE(vtest::waitUntil([&] { return cardCount() == 12; })) << cardCount();

  // Filters: the count on the apply button, then Paid.
  click(QStringLiteral("orders-filters"));
  ASSERT_TRUE(vtest::waitUntil([&] { return textOf(QStringLiteral("filters-apply")) == u"اعرض 12 طلب"; }))
      << textOf(QStringLiteral("filters-apply")).toStdString();
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("filters-choice-paid"));
  ASSERT_TRUE(vtest::waitUntil([&] { return textOf(QStringLiteral("filters-apply")) == u"اعرض 9 طلبات"; }))
      << textOf(QStringLiteral("filters-apply")).toStdString();
  click(QStringLiteral("filters-apply"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("orders-filters-sheet")) && cardCount() == 9; }))
      << cardCount();
  EXPECT_EQ(textOf(QStringLiteral("orders-filters")), QStringLiteral("فلاتر (1)"));
  click(QStringLiteral("orders-filters"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("filters-choice-pay-all"));
  ASSERT_TRUE(vtest::waitUntil([&] { return textOf(QStringLiteral("filters-apply")) == u"اعرض 12 طلب"; }));
  click(QStringLiteral("filters-apply"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("orders-filters-sheet")) && cardCount() == 12; }));

  // A card opens the side panel; tapped again it closes.
  click(QStringLiteral("order-card-ord-3"));
  ASSERT_TRUE(vtest::waitUntil([&] {
    QQuickItem* panel = find(QStringLiteral("orders-side-panel"));
    return panel && panel->width() == 440;
  }));
  click(QStringLiteral("order-card-ord-3"));
  ASSERT_TRUE(vtest::waitUntil([&] {
    QQuickItem* panel = find(QStringLiteral("orders-side-panel"));
    return panel && panel->width() == 0;
  }));

  // The waiting order, found by its number, approved by its quick button.
  typeInto(QStringLiteral("orders-search"), QStringLiteral("112"));
  ASSERT_TRUE(vtest::waitUntil([&] { return cardCount() == 1; })) << cardCount();
  QQuickItem* waiting = waitFor(QStringLiteral("order-card-ord-12"));
  ASSERT_TRUE(waiting);
  click(QStringLiteral("order.acceptQuick"), waiting);
  click(QStringLiteral("accept.preset.30"));
  click(QStringLiteral("accept.accept"));
  ASSERT_TRUE(vtest::waitUntil([&] {
    for (const auto& o : backend.seed()["orders"])
      if (o["id"] == "ord-12") return o.value("status", std::string()) != "pos_review";
    return false;
  }));

  // Collect on an unpaid one answers with its notice; the card stays.
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("accept.accept")); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("orders-search-clear"));
  ASSERT_TRUE(vtest::waitUntil([&] { return cardCount() == 12; })) << cardCount() << " "
      << textOf(QStringLiteral("orders-search-field")).toStdString();
  typeInto(QStringLiteral("orders-search"), QStringLiteral("109"));
  ASSERT_TRUE(vtest::waitUntil([&] { return cardCount() == 1; })) << cardCount() << (find(QStringLiteral("page.orders")) ? " screen" : " no screen")
      << root->core().router().location().toStdString();
  QQuickItem* unpaid = waitFor(QStringLiteral("order-card-ord-9"));
  ASSERT_TRUE(unpaid);
  click(QStringLiteral("order.completePaymentQuick"), unpaid);
  EXPECT_TRUE(cardShown("ord-9"));
  click(QStringLiteral("orders-search-clear"));

  // A status change on the channel moves a card to the Ready chip.
  const QString channel =
      QStringLiteral("private-branch.") + root->core().prefs().getDataString("branchId").value_or(QString());
  ASSERT_TRUE(server.waitForSubscriptions(channel, 1, 20000));
  const auto readyCount = [&] {
    QQuickItem* chip = find(QStringLiteral("orders-chip-3"));
    return chip ? chip->property("count").toString() : QString();
  };
  ASSERT_TRUE(vtest::waitUntil([&] { return readyCount() == u"3"; })) << readyCount().toStdString();
  for (auto& o : backend.seed()["orders"])
    if (o["id"] == "ord-1") o["status"] = "ready";
  server.push(channel, QStringLiteral("order.changed"),
              OrdersRoadJson{{"type", "status_changed"}, {"order_id", "ord-1"}, {"status", "ready"}});
  ASSERT_TRUE(vtest::waitUntil([&] {
    QQuickItem* card = find(QStringLiteral("order-card-ord-1"));
    return card && card->property("pillText").toString() == translate(QStringLiteral("ordersScreen.bucket.ready"));
  }));
  ASSERT_TRUE(vtest::waitUntil([&] { return readyCount() == u"4"; }, std::chrono::seconds(10))) << readyCount().toStdString();

  // The back end down: a refresh keeps the cards under the offline banner.
  backend.stop();
  click(QStringLiteral("orders-refresh"));
  ASSERT_TRUE(vtest::waitUntil([&] {
    QQuickItem* banner = find(QStringLiteral("orders-offline-banner"));
    return banner && banner->isVisible();
  }, std::chrono::seconds(30))) << int(root->orders().ordersList().state().status) << " "
      << root->orders().ordersList().state().errorMessage.value_or(QStringLiteral("-")).toStdString() << " "
      << backend.requests().size();
  EXPECT_TRUE(textOf(QStringLiteral("orders-offline-text")).startsWith(QStringLiteral("مفيش اتصال · آخر تحديث ")));
  EXPECT_EQ(cardCount(), 12);
  ASSERT_TRUE(backend.start());

  // A complaint decided: its photo was a local file and is not shown.
  click(QStringLiteral("orders-tab-1"));
  ASSERT_TRUE(waitFor(QStringLiteral("issue-tile-iss-1")));
  EXPECT_EQ(textOf(QStringLiteral("issue-requested")), QStringLiteral("المطلوب: 12.50"));
  click(QStringLiteral("issue-tile-iss-1"));
  QQuickItem* photo = find(QStringLiteral("issue-photo"));
  EXPECT_TRUE(!photo || !photo->isVisible());
  click(QStringLiteral("issue-partial"));
  typeInto(QStringLiteral("issues-amount"), QStringLiteral("abc"));
  click(QStringLiteral("issues-partial-approve"));
  QQuickItem* amount = find(QStringLiteral("issues-amount"));
  EXPECT_TRUE(amount && amount->isVisible()) << "the dialog stays open";
  click(QStringLiteral("issues-partial-cancel"));
  click(QStringLiteral("issue-reject"));
  typeInto(QStringLiteral("issues-reason"), QStringLiteral("Everything was sent"));
  click(QStringLiteral("issues-reject-send"));
  ASSERT_TRUE(vtest::waitUntil([&] {
    return backend.seed()["order_issues"][0].value("status", std::string()) == "rejected";
  }));
  ASSERT_TRUE(waitFor(QStringLiteral("issues-empty")));
}

}  // namespace
}  // namespace vel
