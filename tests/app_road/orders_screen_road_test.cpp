// The orders screen tried as a new cashier would, in the till's first
// language (Arabic): signed in, Orders shows
// today's open orders as cards with counts on the chips; a search by number
// narrows them; Filters counts the draft on its apply button and applies
// Paid; a card opens the side panel; a waiting order is approved by its
// quick button and another's collect asks before it takes anything; a status change pushed on
// the branch's channel moves a card to another chip; with the back end
// down a refresh keeps the cards under the offline banner and its time; and
// a complaint is decided on the complaints tab. On the way, in Arabic and
// in English, the screen is compared with its pictures: three columns, the
// side panel, one column, the filters sheet, an empty chip and the
// complaints. The till runs on the road's own clock from the moment Orders
// opens, and the orders' times are fixed against it, so ages and times
// read the same on every run.
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

#include <ctime>
#include <functional>
#include <memory>

#include "app_root/composition_root.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "demo_routes.h"
#include "fake_realtime.h"
#include "person_typing.h"
#include "test_support.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using OrdersRoadJson = nlohmann::ordered_json;

// The road's now, which the till reads from the moment Orders opens.
QDateTime ordersRoadNow() { return QDateTime(QDate(2026, 12, 19), QTime(12, 0), Qt::UTC); }

OrdersRoadJson ordersRoadOrder(int n, const char* status, const char* payment)
{
  const std::string id = "ord-" + std::to_string(n);
  const std::string now = ordersRoadNow().addSecs(-300 * n).toString(Qt::ISODate).toStdString();
  return OrdersRoadJson{{"id", id},
                        {"order_number", 100 + n},
                        {"order_type", "take_away"},
                        {"status", status},
                        {"payment_status", payment},
                        {"sub_total", "20.00"},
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
    // A store that delivers nothing: the screen's in-store and complaints
    // tabs alone.
    backend.seed()["delivery_settings"]["delivery_enabled"] = false;
    OrdersRoadJson orders = OrdersRoadJson::array();
    for (int n = 1; n <= 8; ++n) orders.push_back(ordersRoadOrder(n, n % 2 ? "placed" : "preparing", "paid"));
    for (int n = 9; n <= 11; ++n) orders.push_back(ordersRoadOrder(n, "ready", "unpaid"));
    // The order waiting for approval comes after the pictures (its banner
    // would lie across them).
    backend.seed()["orders"] = orders;
    backend.seed()["order_issues"] = OrdersRoadJson::array(
        {OrdersRoadJson{{"id", "iss-1"},
                        {"reason", "missing"},
                        {"requested_amount", "12.5"},
                        {"order", {{"order_number", "#105"}, {"customer_name", "Mona"}}},
                        {"photo_url", "file:///etc/passwd"}}});
    // Times on screen are read in one zone whatever the machine's.
    qputenv("TZ", "UTC");
    tzset();
    ASSERT_TRUE(server.start());
    qputenv("VELMORA_REALTIME_URL", server.url().toUtf8());
    qputenv("VELMORA_REALTIME_KEY", server.key().toUtf8());
    TillRoad::SetUp();
    signInAsCashier();
  }
  void TearDown() override
  {
    clock.reset();
    TillRoad::TearDown();
    qunsetenv("TZ");
    tzset();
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
  int columns()
  {
    QQuickItem* grid = find(QStringLiteral("orders-grid"));
    return grid && grid->parentItem() ? grid->parentItem()->property("columns").toInt() : -1;
  }
  bool shownNow(const char* name)
  {
    QQuickItem* item = find(QString::fromLatin1(name));
    return item && item->isVisible() && item->width() > 0;
  }
  // Waits on the till while its clock moves on in small steps, for what a
  // timer of the till starts (a pause, a recount, a retry).
  bool waitTicking(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10))
  {
    return vtest::waitUntil([&] {
      clock->advance(50);
      return done();
    }, timeout);
  }
  // A person's keys, on the till's clock, and the pause after them.
  void typeTicking(const QString& field, const QString& text)
  {
    QQuickItem* box = waitFor(field);
    ASSERT_TRUE(box) << field.toStdString();
    click(field);
    for (QQuickItem* child : box->childItems())
      if (child->inherits("QQuickTextInput")) child->forceActiveFocus();
    vtest::typeAsAPerson(view.get(), text, clock.get());
    clock->advance(400);
  }
  void shoot(const QString& name)
  {
    // No pointer over a control: no hover in the picture.
    QTest::mouseMove(view.get(), QPoint(view->width() / 2, 1));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), name)) << name.toStdString();
  }
  void resizeTo(int width, int wantedColumns)
  {
    view->resize(width, 900);
    ASSERT_TRUE(vtest::waitUntil([&] { return view->contentItem()->width() == width && columns() == wantedColumns; }))
        << width << " " << columns();
  }
  // The screen's pictures in the language set now, from today's open
  // orders at 1280 wide and back there.
  void shotsIn(const char* lang)
  {
    const auto named = [lang](const char* what) {
      return QStringLiteral("orders_screen_%1_%2.png").arg(QLatin1String(lang), QLatin1String(what));
    };
    ASSERT_NO_FATAL_FAILURE(resizeTo(1280, 3));
    ASSERT_NO_FATAL_FAILURE(shoot(named("3col")));

    // The side panel over its order's full copy; two columns beside it.
    click(QStringLiteral("order-card-ord-3"));
    ASSERT_TRUE(vtest::waitUntil([&] {
      QQuickItem* panel = find(QStringLiteral("orders-side-panel"));
      return panel && panel->width() == 440 && shownNow("order-items") && !shownNow("order.fullLoadNote");
    }));
    ASSERT_NO_FATAL_FAILURE(shoot(named("panel")));
    click(QStringLiteral("order-card-ord-3"));
    ASSERT_TRUE(vtest::waitUntil([&] {
      QQuickItem* panel = find(QStringLiteral("orders-side-panel"));
      return panel && panel->width() == 0;
    }));

    ASSERT_NO_FATAL_FAILURE(resizeTo(540, 1));
    ASSERT_NO_FATAL_FAILURE(shoot(named("1col")));
    ASSERT_NO_FATAL_FAILURE(resizeTo(1280, 3));

    // The filters sheet with its count on the apply button.
    click(QStringLiteral("orders-filters"));
    ASSERT_TRUE(waitTicking([&] { return shownNow("filters-apply") && textOf(QStringLiteral("filters-apply")).contains(u"11"); }))
        << textOf(QStringLiteral("filters-apply")).toStdString();
    ASSERT_NO_FATAL_FAILURE(shoot(named("filters")));
    click(QStringLiteral("filters-close"));
    ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("orders-filters-sheet")); }));

    // A chip with no orders today.
    click(QStringLiteral("orders-chip-6"));
    ASSERT_TRUE(vtest::waitUntil([&] { return shownNow("orders-empty-title"); }));
    ASSERT_NO_FATAL_FAILURE(shoot(named("empty")));
    click(QStringLiteral("orders-chip-0"));
    ASSERT_TRUE(vtest::waitUntil([&] { return cardCount() == 11 && shownNow("orders-grid"); }));

    // The complaints.
    click(QStringLiteral("orders-tab-1"));
    ASSERT_TRUE(waitFor(QStringLiteral("issue-tile-iss-1")));
    ASSERT_NO_FATAL_FAILURE(shoot(named("issues")));
    click(QStringLiteral("orders-tab-0"));
    ASSERT_TRUE(vtest::waitUntil([&] { return shownNow("orders-grid"); }));
  }

  vtest::FakeRealtimeServer server;
  std::unique_ptr<FakeClock> clock;
};

TEST_F(OrdersScreenRoad, TodaysOrdersAreSearchedFilteredOpenedApprovedMovedAndDecided)
{
  clock = std::make_unique<FakeClock>(ordersRoadNow());
  click(QStringLiteral("pos-nav-orders"));
  ASSERT_TRUE(waitFor(QStringLiteral("page.orders")));
  // Today's open orders as cards, counts on the chips.
  ASSERT_TRUE(vtest::waitUntil([&] { return cardCount() == 11; })) << cardCount();
  EXPECT_TRUE(cardShown("ord-1"));
  ASSERT_TRUE(waitTicking([&] {
    QQuickItem* c = find(QStringLiteral("orders-chip-count-1"));
    return c && c->isVisible();
  }));
  ASSERT_NO_FATAL_FAILURE(shotsIn("ar"));
  I18n::instance().setCurrentLanguage("en");
  ASSERT_NO_FATAL_FAILURE(shotsIn("en"));
  I18n::instance().setCurrentLanguage("ar");

  // An order waiting for approval comes in.
  backend.seed()["orders"].push_back(ordersRoadOrder(12, "pos_review", "paid"));
  click(QStringLiteral("orders-refresh"));
  ASSERT_TRUE(waitTicking([&] { return cardCount() == 12; })) << cardCount();

  // Search by number: the loaded list narrows at once, the back end after the pause.
  typeTicking(QStringLiteral("orders-search"), QStringLiteral("105"));
  ASSERT_TRUE(waitTicking([&] { return cardCount() == 1; })) << cardCount() << " "
      << textOf(QStringLiteral("orders-search-field")).toStdString() << " "
      << root->orders().ordersList().localSearch().toStdString();
  ASSERT_TRUE(waitTicking([&] {
    for (const auto& r : backend.requests())
      if (r.path.endsWith(QStringLiteral("/store/order")) && r.query.queryItemValue(QStringLiteral("search")) == u"105") return true;
    return false;
  }));
  click(QStringLiteral("orders-search-clear"));
  ASSERT_TRUE(waitTicking([&] { return cardCount() == 12; })) << cardCount();

  // Filters: the count on the apply button, then Paid.
  click(QStringLiteral("orders-filters"));
  ASSERT_TRUE(waitTicking([&] { return textOf(QStringLiteral("filters-apply")) == u"اعرض 12 طلب"; }))
      << textOf(QStringLiteral("filters-apply")).toStdString();
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("filters-choice-paid"));
  ASSERT_TRUE(waitTicking([&] { return textOf(QStringLiteral("filters-apply")) == u"اعرض 9 طلبات"; }))
      << textOf(QStringLiteral("filters-apply")).toStdString();
  click(QStringLiteral("filters-apply"));
  ASSERT_TRUE(waitTicking([&] { return !find(QStringLiteral("orders-filters-sheet")) && cardCount() == 9; }))
      << cardCount();
  EXPECT_EQ(textOf(QStringLiteral("orders-filters")), QStringLiteral("فلاتر (1)"));
  click(QStringLiteral("orders-filters"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("filters-choice-pay-all"));
  ASSERT_TRUE(waitTicking([&] { return textOf(QStringLiteral("filters-apply")) == u"اعرض 12 طلب"; }));
  click(QStringLiteral("filters-apply"));
  ASSERT_TRUE(waitTicking([&] { return !find(QStringLiteral("orders-filters-sheet")) && cardCount() == 12; }));

  // A card opens the side panel; tapped again it closes.
  click(QStringLiteral("order-card-ord-3"));
  ASSERT_TRUE(waitTicking([&] {
    QQuickItem* panel = find(QStringLiteral("orders-side-panel"));
    return panel && panel->width() == 440;
  }));
  click(QStringLiteral("order-card-ord-3"));
  ASSERT_TRUE(waitTicking([&] {
    QQuickItem* panel = find(QStringLiteral("orders-side-panel"));
    return panel && panel->width() == 0;
  }));

  // The waiting order, found by its number, approved by its quick button.
  typeTicking(QStringLiteral("orders-search"), QStringLiteral("112"));
  ASSERT_TRUE(waitTicking([&] { return cardCount() == 1; })) << cardCount();
  QQuickItem* waiting = waitFor(QStringLiteral("order-card-ord-12"));
  ASSERT_TRUE(waiting);
  click(QStringLiteral("order.acceptQuick"), waiting);
  click(QStringLiteral("accept.preset.30"));
  click(QStringLiteral("accept.accept"));
  ASSERT_TRUE(waitTicking([&] {
    for (const auto& o : backend.seed()["orders"])
      if (o["id"] == "ord-12") return o.value("status", std::string()) != "pos_review";
    return false;
  }));

  // Collect on an unpaid one asks the details dialog's question; Pay later
  // sends nothing and the card stays.
  ASSERT_TRUE(waitTicking([&] { return !find(QStringLiteral("accept.accept")); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("orders-search-clear"));
  ASSERT_TRUE(waitTicking([&] { return cardCount() == 12; })) << cardCount() << " "
      << textOf(QStringLiteral("orders-search-field")).toStdString();
  typeTicking(QStringLiteral("orders-search"), QStringLiteral("109"));
  ASSERT_TRUE(waitTicking([&] { return cardCount() == 1; })) << cardCount() << (find(QStringLiteral("page.orders")) ? " screen" : " no screen")
      << root->core().router().location().toStdString();
  QQuickItem* unpaid = waitFor(QStringLiteral("order-card-ord-9"));
  ASSERT_TRUE(unpaid);
  click(QStringLiteral("order.completePaymentQuick"), unpaid);
  ASSERT_TRUE(waitFor(QStringLiteral("order.payNow")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_EQ(textOf(QStringLiteral("voDialog.title")), translate(QStringLiteral("Complete payment")));
  click(QStringLiteral("voDialog.secondary"));
  ASSERT_TRUE(waitTicking([&] { return !find(QStringLiteral("order.payNow")); }));
  EXPECT_TRUE(cardShown("ord-9"));
  for (const auto& o : backend.seed()["orders"]) {
    if (o["id"] == "ord-9") {
      EXPECT_EQ(o.value("tenders", OrdersRoadJson::array()).size(), 0u);
    }
  }
  click(QStringLiteral("orders-search-clear"));

  // A status change on the channel moves a card to the Ready chip.
  const QString channel =
      QStringLiteral("private-branch.") + root->core().prefs().getDataString("branchId").value_or(QString());
  ASSERT_TRUE(server.waitForSubscriptions(channel, 1, 20000));
  const auto readyCount = [&] {
    QQuickItem* chip = find(QStringLiteral("orders-chip-3"));
    return chip ? chip->property("count").toString() : QString();
  };
  ASSERT_TRUE(waitTicking([&] { return readyCount() == u"3"; })) << readyCount().toStdString();
  for (auto& o : backend.seed()["orders"])
    if (o["id"] == "ord-1") o["status"] = "ready";
  server.push(channel, QStringLiteral("order.changed"),
              OrdersRoadJson{{"type", "status_changed"}, {"order_id", "ord-1"}, {"status", "ready"}});
  ASSERT_TRUE(waitTicking([&] {
    QQuickItem* card = find(QStringLiteral("order-card-ord-1"));
    return card && card->property("pillText").toString() == translate(QStringLiteral("ordersScreen.bucket.ready"));
  }));
  ASSERT_TRUE(waitTicking([&] { return readyCount() == u"4"; }, std::chrono::seconds(10))) << readyCount().toStdString();

  // The back end down: a refresh keeps the cards under the offline banner.
  backend.stop();
  click(QStringLiteral("orders-refresh"));
  ASSERT_TRUE(waitTicking([&] {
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
  typeTicking(QStringLiteral("issues-amount"), QStringLiteral("abc"));
  click(QStringLiteral("issues-partial-approve"));
  QQuickItem* amount = find(QStringLiteral("issues-amount"));
  EXPECT_TRUE(amount && amount->isVisible()) << "the dialog stays open";
  click(QStringLiteral("issues-partial-cancel"));
  click(QStringLiteral("issue-reject"));
  typeTicking(QStringLiteral("issues-reason"), QStringLiteral("Everything was sent"));
  click(QStringLiteral("issues-reject-send"));
  ASSERT_TRUE(waitTicking([&] {
    return backend.seed()["order_issues"][0].value("status", std::string()) == "rejected";
  }));
  ASSERT_TRUE(waitFor(QStringLiteral("issues-empty")));
}

}  // namespace
}  // namespace vel
