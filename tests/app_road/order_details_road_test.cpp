// The order details dialog walked as a new cashier meets it, from the
// new-order banner's Details of an online order the poll found: the slim
// row shown with its loading note and every action off until the full copy
// comes, a kitchen copy (one ticket and its paper-printed report however
// often it is tapped), course 2 fired and held again, the receipt reprinted,
// and the card-paid order cancelled through a manager. Then, from the
// orders screen, two lines of a served and paid order refunded through a
// manager, their slip at the printer, and a placed and paid order edited
// (products added from the catalog, one of them weighed, and a line the
// kitchen has voided with a manager) with its difference asked for, and a
// served order split between two
// guests and closed, and a placed order not paid yet collected in cash
// through the payment sheet. The dialog wide and narrow, slim and full, and the
// refund's, edit's and split's sheets, beside their references. And a sale
// rung up and paid in cash at this till, whose details name the method and
// each line's size and weight.
#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtQuick/QQuickItem>
#include <QTest>

#include <functional>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "core/currency/app_currency.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "demo_routes.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "escpos_parser.h"
#include "fake_printer.h"
#include "fake_realtime.h"
#include "kitchen_routes.h"
#include "test_support.h"
#include "road_drag.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using DetailsRoadJson = nlohmann::ordered_json;

DetailsRoadJson detailsRoadOrder() {
  const auto line = [](const char* id, const char* name, int course, const char* price) {
    return DetailsRoadJson{{"id", id}, {"quantity", 1}, {"price", price}, {"total_price", price}, {"course", course},
                           {"product", {{"id", "1"}, {"name", name}, {"name_en", name}, {"name_ar", name}}}};
  };
  return DetailsRoadJson{{"id", "od-1"},
                         {"order_number", 51},
                         {"order_type", "qr_code"},
                         {"status", "placed"},
                         {"payment_status", "paid"},
                         {"method", "card"},
                         {"payment", {{"method", "card"}}},
                         {"sub_total", "26.09"},
                         {"tax_rate", "15"},
                         {"tax_amount", "3.91"},
                         {"total_price", "30.00"},
                         {"created_at", "2026-01-01T08:55:00Z"},
                         {"updated_at", "2026-01-01T08:55:00Z"},
                         {"held_courses", DetailsRoadJson::array({2})},
                         {"customer", {{"name", "Sara Ahmed"}, {"phone", "500000001"}}},
                         {"items", DetailsRoadJson::array({line("od-1-1", "Soup", 1, "12.00"), line("od-1-2", "Cake", 2, "18.00")})}};
}

// Served and paid at the counter: what the cashier gives back part of.
DetailsRoadJson detailsRoadServedOrder() {
  DetailsRoadJson o = detailsRoadOrder();
  o["id"] = "od-2";
  o["order_number"] = 52;
  o["order_type"] = "take_away";
  o["status"] = "served";
  o["method"] = "cash";
  o["payment"] = {{"method", "cash"}};
  o.erase("held_courses");
  o.erase("customer");
  o["items"][0]["id"] = "od-2-1";
  o["items"][1]["id"] = "od-2-2";
  o["items"][1]["quantity"] = 2;
  return o;
}

class OrderDetailsRoad : public vtest::TillRoad {
 protected:
  void SetUp() override {
    vtest::installDemoRoutes(backend);
    vtest::installKitchenRoutes(backend);
    // The cashier may take orders (and so cancel them).
    for (auto& user : backend.seed()["users"])
      if (user["employee_number"] == "1001") {
        user["permission_names"].push_back("order_create");
        user["permission_names"].push_back("payment_create");
      }
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(printer.start());
    qputenv("VELMORA_REALTIME_URL", server.url().toUtf8());
    qputenv("VELMORA_REALTIME_KEY", server.key().toUtf8());
    TillRoad::SetUp();
  }
  void TearDown() override {
    I18n::instance().setCurrentLanguage("ar");
    setCurrencyLabelArabicDefault(true);
    TillRoad::TearDown();
    qunsetenv("VELMORA_REALTIME_URL");
    qunsetenv("VELMORA_REALTIME_KEY");
  }
  bool shown(const QString& name) {
    QQuickItem* item = find(name);
    return item && item->isVisible() && item->width() > 0;
  }
  void expectShot(const char* what, const char* language) {
    QQuickItem* item = waitFor(QStringLiteral("order.details"));
    ASSERT_TRUE(item);
    QTest::mouseMove(view.get(), QPoint(1, 1));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    const QImage whole = vtest::settledGrab(view.get());
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const qreal dpr = whole.devicePixelRatio();
    const QImage render = whole.copy(QRectF(area.topLeft() * dpr, area.size() * dpr).toRect());
    const QString name = QStringLiteral("order_details_%1_%2.png").arg(QLatin1String(what), QLatin1String(language));
    EXPECT_TRUE(vtest::compareShot(render, name)) << name.toStdString();
  }
  // A sheet of the dialog, as it rose over the orders screen.
  void expectSheetShot(const char* sheet, const char* what, const char* language) {
    QQuickItem* item = waitFor(QString::fromLatin1(sheet));
    ASSERT_TRUE(item);
    QTest::mouseMove(view.get(), QPoint(1, 1));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    const QImage whole = vtest::settledGrab(view.get());
    QQuickItem* box = item->parentItem() ? item->parentItem() : item;
    const QRectF area = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
    const qreal dpr = whole.devicePixelRatio();
    const QImage render = whole.copy(QRectF(area.topLeft() * dpr, area.size() * dpr).toRect());
    const QString name = QStringLiteral("%1_%2.png").arg(QLatin1String(what), QLatin1String(language));
    EXPECT_TRUE(vtest::compareShot(render, name)) << name.toStdString();
  }
  // The cashier's Refresh, again while the new order's card is not there.
  void refreshUntilListed(const char* id) {
    const QString card = QStringLiteral("order-card-") + QLatin1String(id);
    for (int i = 0; i < 5 && !shown(card); ++i) {
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      click(QStringLiteral("orders-refresh"));
      vtest::waitUntil([&] { return shown(card); }, std::chrono::seconds(3));
    }
    ASSERT_TRUE(shown(card)) << id;
  }
  // The served order's side panel, its More menu and Refund.
  void startRefund() {
    ASSERT_TRUE(waitFor(QStringLiteral("order-card-od-2")));
    if (!shown(QStringLiteral("order.more"))) click(QStringLiteral("order-card-od-2"));
    ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("order.more")); }));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    ASSERT_NO_FATAL_FAILURE(scrollTo(QStringLiteral("order.more")));
    click(QStringLiteral("order.more"));
    ASSERT_TRUE(waitFor(QStringLiteral("order.refund")));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(QStringLiteral("order.refund"));
    ASSERT_TRUE(waitFor(QStringLiteral("refund.full")));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  // Drags the dialog's body up, as a finger does, until `name` shows whole
  // inside it.
  void scrollTo(const QString& name) {
    QQuickItem* item = waitFor(name);
    ASSERT_TRUE(item);
    ASSERT_TRUE(vtest::dragIntoItsBody(view.get(), item)) << name.toStdString();
  }
  // The manager's approval as a cashier taps it: the reason, the manager,
  // their PIN on the keypad below the reasons (scrolled to as a finger
  // does), and Approve.
  void approveAsManager(const char* reason) {
    ASSERT_TRUE(waitFor(QStringLiteral("approval.approver.101")));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(QStringLiteral("approval.reason.") + QLatin1String(reason));
    click(QStringLiteral("approval.approver.101"));
    ASSERT_NO_FATAL_FAILURE(scrollTo(QStringLiteral("approval.key.8")));
    for (const char* key : {"2", "4", "6", "8"}) click(QStringLiteral("approval.key.") + QLatin1String(key));
    ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("approval.approve"))->isEnabled(); }));
    click(QStringLiteral("approval.approve"));
  }
  // The texts the details show, top to bottom as laid out.
  QStringList detailsTexts() {
    QStringList out;
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (!item->isVisible()) return;
      if (item->inherits("QQuickText")) out << item->property("text").toString();
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    if (QQuickItem* details = find(QStringLiteral("order.details"))) walk(details);
    return out;
  }
  // What the details show after `label` (a row's value, a line's subtitle).
  QString shownAfter(const QString& label) {
    const QStringList texts = detailsTexts();
    const qsizetype at = texts.indexOf(label);
    return at >= 0 && at + 1 < texts.size() ? texts[at + 1] : QStringLiteral("<none after %1>").arg(label);
  }
  DetailsRoadJson orderOnBackend() const {
    for (const auto& o : backend.seed()["orders"])
      if (o["id"] == "od-1") return o;
    return {};
  }
  void openDetails() {
    ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("newOrderAlert.details")); }));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(QStringLiteral("newOrderAlert.details"));
    ASSERT_TRUE(waitFor(QStringLiteral("order.details")));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  void closeDetails() {
    click(QStringLiteral("order-details-close"));
    ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("order.details")); }));
  }

  vtest::FakeRealtimeServer server;
  vtest::FakePrinter printer;
};

TEST_F(OrderDetailsRoad, AnOnlineOrdersDetailsPrintFireAndCancelThroughAManager) {
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  setCurrencyLabelArabicDefault(false);
  signInAsCashier();
  // One printer for the receipts and the kitchen.
  ASSERT_NO_FATAL_FAILURE(connectPrinter(printer, "both"));
  // The till's own timers run on it too: its poll for orders that wait for
  // approval comes on the clock's time, not half a minute later.
  FakeClock clock(RunningTimers::takeOver);
  // The channel is down: the poll finds the order, as a slim row whose full
  // copy the back end fails to give twice, then is slow to give.
  server.stop();
  DetailsRoadJson order = detailsRoadOrder();
  backend.seed()["orders"].push_back(order);
  const QString orderPath = QStringLiteral("/api/store/order/od-1");
  backend.enqueue("GET", orderPath, vtest::FakeResponse::json(404, {{"message", "Not found"}}));
  backend.enqueue("GET", orderPath, vtest::FakeResponse::json(404, {{"message", "Not found"}}));
  vtest::FakeResponse slow = vtest::FakeResponse::json(200, {{"order", order}});
  slow.held = true;
  backend.enqueue("GET", orderPath, slow);
  ASSERT_TRUE(stepClockUntil(clock, 30'000, [&] { return find(QStringLiteral("new-order-banner-od-1")) != nullptr; }));
  ASSERT_TRUE(backend.waitForRequestsTo(orderPath, 1));

  // The full copy could not be had: the note says so and offers Retry.
  ASSERT_NO_FATAL_FAILURE(openDetails());
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("order.fullRetry")); }));
  EXPECT_EQ(find(QStringLiteral("order.fullLoadNote"))->property("text").toString(), QStringLiteral("Couldn't load the order — try again"));
  EXPECT_FALSE(find(QStringLiteral("order.approve"))->isEnabled());
  expectShot("failed", "en");
  // Retried, it loads: the loading note, every action off.
  click(QStringLiteral("order.fullRetry"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown(QStringLiteral("order.fullRetry")) && shown(QStringLiteral("order.fullLoadNote")); }));
  EXPECT_EQ(find(QStringLiteral("order.fullLoadNote"))->property("text").toString(), QStringLiteral("Loading the order…"));
  EXPECT_FALSE(find(QStringLiteral("order.approve"))->isEnabled());
  // The full copy comes: the items and the actions.
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.releaseHeld() > 0; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("order.approve"))->isEnabled(); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown(QStringLiteral("order.fullLoadNote")); }));
  expectShot("wide", "en");

  // A kitchen copy, tapped twice: one ticket, one paper-printed report.
  const int cutsBefore = vtest::escPosCuts(printer.allBytes());
  click(QStringLiteral("order-kitchen-copy"));
  click(QStringLiteral("order-kitchen-copy"));
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/kitchen/order/od-1/paper-printed"), 1));
  ASSERT_TRUE(vtest::waitUntil([&] { return vtest::escPosCuts(printer.allBytes()) == cutsBefore + 1; }, std::chrono::seconds(30)));
  vtest::drainEvents();
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/kitchen/order/od-1/paper-printed"), "POST").size(), 1);

  // Course 2 waits: fired, then held again.
  ASSERT_NO_FATAL_FAILURE(scrollTo(QStringLiteral("order.course.fire.2")));
  click(QStringLiteral("order.course.fire.2"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("order.course.hold.2")); }));
  EXPECT_EQ(orderOnBackend()["held_courses"], DetailsRoadJson::array());
  click(QStringLiteral("order.course.hold.2"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("order.course.fire.2")); }));
  EXPECT_EQ(orderOnBackend()["held_courses"], DetailsRoadJson::array({2}));

  // The receipt again: one risk event, the receipt at the printer.
  const int cutsBeforeReceipt = vtest::escPosCuts(printer.allBytes());
  click(QStringLiteral("order.print"));
  ASSERT_TRUE(vtest::waitUntil([&] { return vtest::escPosCuts(printer.allBytes()) > cutsBeforeReceipt; }, std::chrono::seconds(30)));
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/risk-events"), 1));
  const auto risk = backend.requestsTo(QStringLiteral("/api/store/risk-events"), "POST");
  ASSERT_GE(risk.size(), 1);
  EXPECT_NE(risk.back().body.indexOf("order_details"), -1);

  // Narrow and in Arabic, then the cancel through a manager.
  ASSERT_NO_FATAL_FAILURE(closeDetails());
  I18n::instance().setCurrentLanguage("ar");
  setCurrencyLabelArabicDefault(true);
  ASSERT_NO_FATAL_FAILURE(openDetails());
  expectShot("wide", "ar");
  view->resize(700, view->height());
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("order.details"))->width() == 700 - 16; }));
  expectShot("narrow", "ar");
  view->resize(1280, view->height());
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("order.details"))->width() == 900; }));

  click(QStringLiteral("order.cancel"));
  ASSERT_NO_FATAL_FAILURE(approveAsManager("customer_cancel"));
  ASSERT_TRUE(vtest::waitUntil([&] { return orderOnBackend()["status"] == "canceled"; }));
  const auto cancels = backend.requestsTo(QStringLiteral("/api/store/order/od-1"), "PUT");
  ASSERT_EQ(cancels.size(), 1) << "asked through the manager at once";
  EXPECT_EQ(cancels[0].json().value("supervisor_pin", DetailsRoadJson()), "2468");
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("order-details-status")) &&
                                            find(QStringLiteral("order-details-status"))->property("label").toString() ==
                                                QStringLiteral("ملغي"); }))
      << find(QStringLiteral("order-details-status"))->property("label").toString().toStdString();

  // Orders: the served order gives two of its lines back.
  ASSERT_NO_FATAL_FAILURE(closeDetails());
  backend.seed()["orders"].push_back(detailsRoadServedOrder());
  click(QStringLiteral("pos-nav-orders"));
  ASSERT_NO_FATAL_FAILURE(startRefund());
  expectSheetShot("refund.sheet", "refund_choice", "ar");
  click(QStringLiteral("refund.lines"));
  ASSERT_TRUE(waitFor(QStringLiteral("refund.more.od-2-2")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("refund.more.od-2-2"));
  expectSheetShot("refund.lines.sheet", "refund_lines", "ar");
  QTest::keyClick(view.get(), Qt::Key_Escape);
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("refund.lines.sheet")); }));
  EXPECT_FALSE(backend.seed().contains("refunds"));

  I18n::instance().setCurrentLanguage("en");
  setCurrencyLabelArabicDefault(false);
  ASSERT_NO_FATAL_FAILURE(startRefund());
  expectSheetShot("refund.sheet", "refund_choice", "en");
  click(QStringLiteral("refund.tender.cash"));
  click(QStringLiteral("refund.lines"));
  ASSERT_TRUE(waitFor(QStringLiteral("refund.more.od-2-2")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_FALSE(find(QStringLiteral("refund.lines.confirm"))->property("active").toBool());
  click(QStringLiteral("refund.more.od-2-1"));
  click(QStringLiteral("refund.more.od-2-2"));
  click(QStringLiteral("refund.more.od-2-2"));
  EXPECT_EQ(find(QStringLiteral("refund.lines.total"))->property("text").toString(), QStringLiteral("30.00 SAR"));
  expectSheetShot("refund.lines.sheet", "refund_lines", "en");
  const int cutsBeforeSlip = vtest::escPosCuts(printer.allBytes());
  click(QStringLiteral("refund.lines.confirm"));
  ASSERT_NO_FATAL_FAILURE(approveAsManager("customer_cancel"));
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed().value("refunds", DetailsRoadJson::array()).size() == 2; }));
  const DetailsRoadJson refunds = backend.seed()["refunds"];
  EXPECT_EQ(refunds[0]["line_item_id"], "od-2-1");
  EXPECT_EQ(refunds[0]["amount"], 12);
  EXPECT_EQ(refunds[1]["line_item_id"], "od-2-2");
  EXPECT_EQ(refunds[1]["amount"], 18);
  EXPECT_EQ(refunds[1]["tender_method"], "cash");
  EXPECT_EQ(refunds[1]["supervisor_pin"], "2468");
  // The slip at the printer.
  ASSERT_TRUE(vtest::waitUntil([&] { return vtest::escPosCuts(printer.allBytes()) > cutsBeforeSlip; }, std::chrono::seconds(30)));

  // A placed and paid order edited: one more soup, a latte and half a kilo
  // of dates added from the catalog, and the cake the kitchen already makes
  // voided with a manager; the difference is then asked for.
  DetailsRoadJson placed = detailsRoadServedOrder();
  placed["id"] = "od-3";
  placed["order_number"] = 53;
  placed["status"] = "placed";
  placed["payment_status"] = "paid";
  placed["items"][0]["id"] = "od-3-1";
  placed["items"][1]["id"] = "od-3-2";
  placed["items"][1]["item_status"] = "preparing";
  placed["items"][1]["sent_to_kitchen"] = true;
  backend.seed()["orders"].push_back(placed);
  ASSERT_NO_FATAL_FAILURE(refreshUntilListed("od-3"));
  click(QStringLiteral("order-card-od-3"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("order.edit")); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_NO_FATAL_FAILURE(scrollTo(QStringLiteral("order.edit")));
  // First seen in Arabic and left with Cancel: nothing is sent.
  I18n::instance().setCurrentLanguage("ar");
  setCurrencyLabelArabicDefault(true);
  click(QStringLiteral("order.edit"));
  ASSERT_TRUE(waitFor(QStringLiteral("edit-plus-od-3-1")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  expectSheetShot("edit-items.sheet", "edit_items", "ar");
  click(QStringLiteral("edit-items-cancel"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("edit-items.sheet")); }));
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/order/od-3/items"), "PATCH").isEmpty());
  I18n::instance().setCurrentLanguage("en");
  setCurrencyLabelArabicDefault(false);
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("order.edit"));
  ASSERT_TRUE(waitFor(QStringLiteral("edit-plus-od-3-1")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("edit-plus-od-3-1"));
  click(QStringLiteral("edit-remove-od-3-2"));
  // Add product: the latte found by its name, then the dates picked from
  // the whole list and weighed.
  const auto addProduct = [&](const char* search, const char* productId) {
    click(QStringLiteral("edit-items-add"));
    ASSERT_TRUE(waitFor(QStringLiteral("edit-picker-search")));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    if (search) {
      ASSERT_NO_FATAL_FAILURE(typeInto(QStringLiteral("edit-picker-search"), QString::fromLatin1(search)));
    }
    const QString row = QStringLiteral("edit-pick-") + QLatin1String(productId);
    ASSERT_TRUE(vtest::waitUntil([&] { return shown(row) && shown(QStringLiteral("edit-pick-1")) == !search; }));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(row);
    ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("edit-picker")); }));
  };
  ASSERT_NO_FATAL_FAILURE(addProduct("latte", "5"));
  ASSERT_TRUE(waitFor(QStringLiteral("edit-plus-new-1")));
  ASSERT_NO_FATAL_FAILURE(addProduct(nullptr, "4"));
  ASSERT_TRUE(waitFor(QStringLiteral("weight-chip-1")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("weight-chip-1"));
  click(QStringLiteral("weight-confirm"));
  ASSERT_TRUE(waitFor(QStringLiteral("edit-plus-new-2")));
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("weight-sheet")); }));
  expectSheetShot("edit-items.sheet", "edit_items", "en");
  click(QStringLiteral("edit-items-save"));
  ASSERT_NO_FATAL_FAILURE(approveAsManager("wrong_item"));
  const auto editedOnBackend = [&] {
    for (const auto& o : backend.seed()["orders"])
      if (o["id"] == "od-3") return o;
    return DetailsRoadJson();
  };
  ASSERT_TRUE(vtest::waitUntil([&] { return editedOnBackend()["items"].size() == 3; }));
  EXPECT_EQ(editedOnBackend()["items"][0]["quantity"], 2);
  EXPECT_EQ(editedOnBackend()["items"][1]["product_id"], "5");
  EXPECT_EQ(editedOnBackend()["items"][2]["weight"], 0.5);
  const auto edits = backend.requestsTo(QStringLiteral("/api/store/order/od-3/items"), "PATCH");
  ASSERT_EQ(edits.size(), 2);  // refused for the void, then with the manager
  EXPECT_NE(edits[0].header("Idempotency-Key"), edits[1].header("Idempotency-Key"));
  EXPECT_EQ(edits[1].json().value("supervisor_pin", DetailsRoadJson()), "2468");
  // 30.00 and what the back end priced the added lines at: 12.00 for the
  // latte, 16.00 for half a kilo of dates.
  EXPECT_EQ(editedOnBackend()["total_price"], "58.00");
  // The order was paid: the difference is asked for, and left for later.
  ASSERT_TRUE(waitFor(QStringLiteral("order.collectDelta")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_EQ(find(QStringLiteral("voDialog.title"))->property("text").toString(), QStringLiteral("Order went up by 28.00 SAR"));
  click(QStringLiteral("voDialog.secondary"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("order.collectDelta")); }));

  // A served order split between two guests, each paying their lines.
  DetailsRoadJson table = detailsRoadServedOrder();
  table["id"] = "od-4";
  table["order_number"] = 54;
  table["payment_status"] = "unpaid";
  table["items"][0]["id"] = "od-4-1";
  table["items"][1]["id"] = "od-4-2";
  backend.seed()["orders"].push_back(table);
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("edit-items.sheet")); }));
  ASSERT_NO_FATAL_FAILURE(refreshUntilListed("od-4"));
  click(QStringLiteral("order-card-od-4"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("order.more")); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_NO_FATAL_FAILURE(scrollTo(QStringLiteral("order.more")));
  const auto openSplit = [&] {
    click(QStringLiteral("order.more"));
    ASSERT_TRUE(waitFor(QStringLiteral("order.splitByItems")));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(QStringLiteral("order.splitByItems"));
    ASSERT_TRUE(waitFor(QStringLiteral("split.assign.od-4-2.1")));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  };
  // First seen in Arabic and left with Back before anyone paid.
  I18n::instance().setCurrentLanguage("ar");
  setCurrencyLabelArabicDefault(true);
  ASSERT_NO_FATAL_FAILURE(openSplit());
  expectSheetShot("split.sheet", "split_items", "ar");
  click(QStringLiteral("split.back"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("split.sheet")); }));
  I18n::instance().setCurrentLanguage("en");
  setCurrencyLabelArabicDefault(false);
  ASSERT_NO_FATAL_FAILURE(openSplit());
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("split.assign.od-4-2.1"));
  ASSERT_TRUE(waitFor(QStringLiteral("split.cash.1")));
  expectSheetShot("split.sheet", "split_items", "en");
  click(QStringLiteral("split.cash.0"));
  ASSERT_TRUE(waitFor(QStringLiteral("split.paid.0")));
  click(QStringLiteral("split.card.1"));
  const auto splitOnBackend = [&] {
    for (const auto& o : backend.seed()["orders"])
      if (o["id"] == "od-4") return o;
    return DetailsRoadJson();
  };
  ASSERT_TRUE(vtest::waitUntil([&] { return splitOnBackend()["payment_status"] == "paid"; }));
  const DetailsRoadJson paidTenders = splitOnBackend()["tenders"];
  ASSERT_EQ(paidTenders.size(), 2u);
  EXPECT_EQ(paidTenders[0]["method"], "cash");
  EXPECT_EQ(paidTenders[1]["method"], "card");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("split.sheet")); }));

  // A placed order not paid yet, collected in cash from its details: the
  // question of its due, then the payment sheet over it, tapped twice.
  DetailsRoadJson unpaid = detailsRoadServedOrder();
  unpaid["id"] = "od-5";
  unpaid["order_number"] = 55;
  unpaid["status"] = "placed";
  unpaid["payment_status"] = "unpaid";
  unpaid["items"][0]["id"] = "od-5-1";
  unpaid["items"][1]["id"] = "od-5-2";
  backend.seed()["orders"].push_back(unpaid);
  ASSERT_NO_FATAL_FAILURE(refreshUntilListed("od-5"));
  click(QStringLiteral("order-card-od-5"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("order.completePayment")); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_NO_FATAL_FAILURE(scrollTo(QStringLiteral("order.completePayment")));
  click(QStringLiteral("order.completePayment"));
  ASSERT_TRUE(waitFor(QStringLiteral("order.payNow")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_EQ(find(QStringLiteral("voDialog.title"))->property("text").toString(), QStringLiteral("Complete payment"));
  click(QStringLiteral("order.payNow"));
  ASSERT_TRUE(waitFor(QStringLiteral("split-sheet")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("split-method-cash"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  // Cash takes what is due: the order's 30.00, not the cart's.
  const auto confirmText = [&] {
    QQuickItem* label = find(QStringLiteral("split-confirm-label"));
    return label ? label->property("text").toString() : QString();
  };
  ASSERT_TRUE(vtest::waitUntil([&] { return confirmText().contains(u"30.00"); })) << confirmText().toStdString();
  click(QStringLiteral("split-confirm"));
  click(QStringLiteral("split-confirm"));
  const auto collectedOnBackend = [&] {
    for (const auto& o : backend.seed()["orders"])
      if (o["id"] == "od-5") return o;
    return DetailsRoadJson();
  };
  ASSERT_TRUE(vtest::waitUntil([&] { return collectedOnBackend().value("payment_status", DetailsRoadJson()) == "paid"; },
                               std::chrono::seconds(20)));
  EXPECT_EQ(collectedOnBackend().value("tenders", DetailsRoadJson::array()).size(), 1u);
  if (waitFor(QStringLiteral("paid-success"))) QTest::keyClick(view.get(), Qt::Key_Return);
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("order.print")); }));
}

// An unpaid order cancelled without a manager: the reason dialog comes
// first, and the reason picked there is what the back end keeps.
TEST_F(OrderDetailsRoad, ACancelWithoutAManagerAsksTheReasonAndSendsIt) {
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  setCurrencyLabelArabicDefault(false);
  DetailsRoadJson unpaid = detailsRoadServedOrder();
  unpaid["id"] = "od-7";
  unpaid["order_number"] = 57;
  unpaid["status"] = "placed";
  unpaid["payment_status"] = "unpaid";
  unpaid["items"][0]["id"] = "od-7-1";
  unpaid["items"][1]["id"] = "od-7-2";
  backend.seed()["orders"].push_back(unpaid);
  signInAsCashier();
  click(QStringLiteral("pos-nav-orders"));
  ASSERT_NO_FATAL_FAILURE(refreshUntilListed("od-7"));
  click(QStringLiteral("order-card-od-7"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("order.cancel")); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_NO_FATAL_FAILURE(scrollTo(QStringLiteral("order.cancel")));
  click(QStringLiteral("order.cancel"));
  ASSERT_TRUE(waitFor(QStringLiteral("voReasonDialog"))) << "the reason is asked first";
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  // No reason picked: the dialog stays and nothing is sent.
  click(QStringLiteral("order.cancelConfirm"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("voReason.reasonError")); }));
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/order/od-7"), "PUT").isEmpty());
  click(QStringLiteral("voReason.out_of_stock"));
  click(QStringLiteral("order.cancelConfirm"));
  const auto cancelled = [&] {
    for (const auto& o : backend.seed()["orders"])
      if (o["id"] == "od-7") return o.value("status", DetailsRoadJson()) == "canceled";
    return false;
  };
  ASSERT_TRUE(vtest::waitUntil(cancelled));
  const auto puts = backend.requestsTo(QStringLiteral("/api/store/order/od-7"), "PUT");
  ASSERT_EQ(puts.size(), 1);
  EXPECT_EQ(puts[0].json().value("reason", DetailsRoadJson()), "out_of_stock");
  EXPECT_FALSE(puts[0].json().contains("supervisor_pin"));
}

// The side panel fired a course of an unpaid order, so it holds a copy of
// its own; the order is then paid on another till. The list's newer copy
// replaces the panel's: it no longer offers to collect what was paid.
TEST_F(OrderDetailsRoad, APanelThatActedOnAnOrderTakesItsNewerCopyPaidOnAnotherTill) {
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  setCurrencyLabelArabicDefault(false);
  DetailsRoadJson order = detailsRoadOrder();
  order["id"] = "od-8";
  order["order_number"] = 58;
  order["order_type"] = "take_away";
  order["payment_status"] = "unpaid";
  order.erase("method");
  order.erase("payment");
  order.erase("customer");
  order["items"][0]["id"] = "od-8-1";
  order["items"][1]["id"] = "od-8-2";
  backend.seed()["orders"].push_back(order);
  // Tall enough that the panel's courses lie in reach without a scroll.
  view->resize(1280, 1600);
  const auto onBackend = [&]() -> DetailsRoadJson& {
    for (auto& o : backend.seed()["orders"])
      if (o["id"] == "od-8") return o;
    return backend.seed()["orders"][0];
  };
  signInAsCashier();
  click(QStringLiteral("pos-nav-orders"));
  ASSERT_NO_FATAL_FAILURE(refreshUntilListed("od-8"));
  click(QStringLiteral("order-card-od-8"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("order.course.fire.2")); }));
  // The whole order comes after the list's row and lays the panel out anew.
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/order/od-8"), 1));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown(QStringLiteral("order.fullLoadNote")); }));
  vtest::drainEvents();
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_NO_FATAL_FAILURE(scrollTo(QStringLiteral("order.course.fire.2")));
  click(QStringLiteral("order.course.fire.2"));
  ASSERT_TRUE(vtest::waitUntil([&] { return onBackend()["held_courses"] == DetailsRoadJson::array(); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown(QStringLiteral("order.course.fire.2")); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("order.completePayment")); }));

  // Paid on another till a moment later.
  onBackend()["payment_status"] = "paid";
  onBackend()["method"] = "cash";
  onBackend()["updated_at"] = QDateTime::currentDateTimeUtc().addSecs(60).toString(Qt::ISODate).toStdString();
  for (int i = 0; i < 5 && shown(QStringLiteral("order.completePayment")); ++i) {
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(QStringLiteral("orders-refresh"));
    vtest::waitUntil([&] { return !shown(QStringLiteral("order.completePayment")); }, std::chrono::seconds(3));
  }
  EXPECT_FALSE(shown(QStringLiteral("order.completePayment"))) << "the panel still offers to collect a paid order";
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/order/od-8/tenders"), "POST").isEmpty());
}

// A sale the cashier rang up and paid in cash at this till, a medium latte
// and half a kilo of dates, opened from the orders screen: its details say
// it was paid in cash, and each line says what it was sold as.
TEST_F(OrderDetailsRoad, ACashSaleShowsItsMethodAndEachLinesSizeAndWeight) {
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  setCurrencyLabelArabicDefault(false);
  signInAsCashier();
  openShiftFromItsPane();
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  click(QStringLiteral("pos-nav-menu"));
  const auto tapTile = [&](const char* id) {
    const QString tile = QStringLiteral("product-tile-") + QLatin1String(id);
    ASSERT_TRUE(waitFor(tile));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(tile);
  };
  ASSERT_NO_FATAL_FAILURE(tapTile("5"));
  ASSERT_TRUE(waitFor(QStringLiteral("quick-pick-1")));
  click(QStringLiteral("quick-pick-1"));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1; }));
  ASSERT_NO_FATAL_FAILURE(tapTile("4"));
  ASSERT_TRUE(waitFor(QStringLiteral("weight-chip-1")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("weight-chip-1"));
  click(QStringLiteral("weight-confirm"));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 2; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(tapUntil(QStringLiteral("cart-pay"), [&] { return find(QStringLiteral("pay-host")) != nullptr; }));
  click(QStringLiteral("pay-method-1"));
  ASSERT_TRUE(waitFor(QStringLiteral("pay-page-cash")));
  for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
  click(QStringLiteral("cash-confirm"));
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("paid-change")) != nullptr; }, std::chrono::seconds(20)));
  ASSERT_EQ(backend.seed()["orders"].size(), 1u);
  const QString id = QString::fromStdString(backend.seed()["orders"][0]["id"].get<std::string>());
  QTest::keyClick(view.get(), Qt::Key_Return);
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("paid-change")); }, std::chrono::seconds(10)));

  // A paid sale is listed among the finished ones.
  click(QStringLiteral("pos-nav-orders"));
  click(QStringLiteral("orders-chip-5"));
  ASSERT_NO_FATAL_FAILURE(refreshUntilListed(id.toLatin1().constData()));
  click(QStringLiteral("order-card-") + id);
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("order.details")); }));
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/order/") + id, 1));
  ASSERT_TRUE(vtest::waitUntil([&] { return detailsTexts().contains(QStringLiteral("Dates")); }));
  EXPECT_EQ(shownAfter(translate(QStringLiteral("Method"))), QStringLiteral("Cash")) << detailsTexts().join(u'|').toStdString();
  EXPECT_EQ(shownAfter(QStringLiteral("Latte")), QStringLiteral("M")) << detailsTexts().join(u'|').toStdString();
  EXPECT_EQ(shownAfter(QStringLiteral("Dates")), QStringLiteral("0.500 kg")) << detailsTexts().join(u'|').toStdString();
}

// The panel shows an unpaid order; meanwhile a guest paid a check of it on
// another till. Collect reads the order again and asks only for the rest,
// and the settle takes the check along: the order is paid once, in full.
TEST_F(OrderDetailsRoad, CollectReadsTheOrderAgainAndAsksOnlyForWhatItsChecksLeft) {
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  setCurrencyLabelArabicDefault(false);
  DetailsRoadJson order = detailsRoadServedOrder();
  order["id"] = "od-9";
  order["order_number"] = 59;
  order["status"] = "placed";
  order["payment_status"] = "unpaid";
  order["items"][0]["id"] = "od-9-1";
  order["items"][1]["id"] = "od-9-2";
  backend.seed()["orders"].push_back(order);
  const auto onBackend = [&]() -> DetailsRoadJson& {
    for (auto& o : backend.seed()["orders"])
      if (o["id"] == "od-9") return o;
    return backend.seed()["orders"][0];
  };
  signInAsCashier();
  click(QStringLiteral("pos-nav-orders"));
  ASSERT_NO_FATAL_FAILURE(refreshUntilListed("od-9"));
  click(QStringLiteral("order-card-od-9"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("order.completePayment")); }));
  onBackend()["tenders"] = DetailsRoadJson::parse(R"([{"id": "tnd-other", "method": "card", "amount": 12, "status": "pending"}])");

  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_NO_FATAL_FAILURE(scrollTo(QStringLiteral("order.completePayment")));
  click(QStringLiteral("order.completePayment"));
  ASSERT_TRUE(waitFor(QStringLiteral("order.payNow")));
  const QString asked = find(QStringLiteral("voDialog.message"))->property("text").toString();
  EXPECT_TRUE(asked.contains(u"18.00")) << asked.toStdString();
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("order.payNow"));
  ASSERT_TRUE(waitFor(QStringLiteral("split-sheet")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("split-method-cash"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("split-confirm"));
  ASSERT_TRUE(vtest::waitUntil([&] { return onBackend().value("payment_status", DetailsRoadJson()) == "paid"; },
                               std::chrono::seconds(20)));
  const DetailsRoadJson tenders = onBackend()["tenders"];
  ASSERT_EQ(tenders.size(), 2u) << tenders.dump();
  EXPECT_EQ(tenders[0]["status"], "settled");
  EXPECT_EQ(tenders[1]["method"], "cash");
  EXPECT_EQ(tenders[1]["amount"], 18);
  EXPECT_EQ(tenders[1]["status"], "settled");
}

}  // namespace
}  // namespace vel
