// The floor in the assembled till. Tried as a new user would: a manager of
// a restaurant store with no tables finds "No tables yet", arranges the area
// "Hall" and its first table (under the suggested name), finds the cart's
// table chip opening the same floor as a picker, picks the table, adds two
// products, sends them (the card turns busy, with its total) and pays cash.
// Then the floor's shots in Arabic and English at three widths, compared
// with their references, and a table the back end holds busy opened from
// the floor, its new lines split onto its order as a round, paid and freed.
// Then, from a card's actions: a bill split into a cash and a card check,
// each printed at the receipt printer, closed and the table freed; an order
// moved to a free table, another table merged into it, and the merged bill
// collected in cash as the table closes.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QQuickItem>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "fake_printer.h"
#include "demo_routes.h"
#include "fake_backend.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/checkout/presentation/paid_success_view.h"
#include "features/home/presentation/layout_cubit.h"
#include "test_support.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using RoadJson = nlohmann::ordered_json;

class FloorRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    // The demo cashier is the branch's manager here, in a store with no
    // tables or bookings yet.
    for (RoadJson& u : backend.seed()["users"])
      if (u.value("employee_number", "") == "1001") u["role"] = {{"name", "Branch Manager"}};
    backend.seed()["floor_zones"] = RoadJson::array();
    backend.seed()["floor_tables"] = RoadJson::array();
    backend.seed()["reservations"] = RoadJson::array();
    backend.seed()["orders"] = RoadJson::array();
    TillRoad::SetUp();
  }
  QString textOf(const QString& name)
  {
    QQuickItem* item = find(name);
    return item ? item->property("text").toString() : QString();
  }
  QString firstTableId()
  {
    const RoadJson& tables = backend.seed()["floor_tables"];
    return tables.empty() ? QString() : QString::fromStdString(tables[0].value("id", RoadJson()).dump()).remove(u'"');
  }
  QString statusOfCard(const QString& id) { return textOf(QStringLiteral("table-card-state-") + id); }
};

TEST_F(FloorRoad, AManagerArrangesTheFirstTableAndServesIt)
{
  signInAsCashier();
  openShiftFromItsPane();
  click("pos-nav-tables");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("floor-empty-title"); }));
  EXPECT_EQ(textOf("floor-empty-title"), translate(QStringLiteral("floor.noTablesYet")));

  // Arrange tables: no area yet, so the area field is open and New table waits.
  click("floor-empty-arrange");
  ASSERT_TRUE(waitFor("tables-manage-sheet"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_FALSE(find("tables-create")->property("hasAction").toBool());
  typeInto("tables-manage-zone-name.input", QStringLiteral("Hall"));
  click("tables-manage-zone-add");
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed()["floor_zones"].size() == 1 && shown("zone:" + QString::fromStdString(
      backend.seed()["floor_zones"][0].value("id", RoadJson()).dump()).remove(u'"')); }));
  EXPECT_EQ(backend.seed()["floor_zones"][0].value("name_en", ""), "Hall");

  ASSERT_TRUE(vtest::waitUntil([&] { return find("tables-create")->property("hasAction").toBool(); }));
  click("tables-create");
  ASSERT_TRUE(waitFor("table-edit-name-en"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !textOf("table-edit-name-en").isEmpty(); })) << "the suggested name";
  const QString suggested = textOf("table-edit-name-en");
  EXPECT_EQ(textOf("table-edit-seats"), QStringLiteral("4"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("table-edit-save");
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed()["floor_tables"].size() == 1; }, std::chrono::seconds(10)));
  EXPECT_EQ(QString::fromStdString(backend.seed()["floor_tables"][0].value("name_en", "")), suggested);
  const QString table = firstTableId();
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("tables-manage-") + table); }));
  QTest::keyClick(view.get(), Qt::Key_Escape);
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("tables-manage-sheet"); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("table-card-") + table); }));
  EXPECT_EQ(statusOfCard(table), translate(QStringLiteral("floor.free")));

  // The cart's table chip opens the same floor as a picker.
  click("pos-nav-menu");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("cart-table-chip"); })) << "the branch has a table now";
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_TRUE(tapUntil("cart-table-chip", [&] { return shown("floor-picker-page"); }))
      << "picker asked " << root->tables().floor().pickerShown();
  EXPECT_FALSE(shown("tables-more")) << "no management in the picker";
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  QQuickItem* picker = find("floor-picker-page");
  click(QStringLiteral("table-card-") + table, picker);
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("floor-picker-page") && cart->cart().tableId == table; }));
  EXPECT_TRUE(root->core().providers().layoutCubit()->state().last.kind != LayoutStateKind::createOrderTableClosed);

  // Two products, sent to the kitchen.
  ASSERT_TRUE(waitFor("product-tile-1")) << root->core().providers().layoutCubit()->pane().toStdString() << " "
                                          << (find("product-tile-1") != nullptr) << " "
                                          << (find("floor-picker-page") != nullptr);
  click("product-tile-1");
  click("product-tile-1");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() >= 1 && cart->readyToCharge(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(tapUntil("cart-chef-hat-send", [&] { return cart->cart().serverOrderId.has_value(); }));

  click("pos-nav-tables");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("table-card-") + table) && !shown("floor-skeleton"); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("table-card-total-") + table); }, std::chrono::seconds(40)))
      << "busy, with its total";

  // Paid in cash: the table frees itself once the kitchen wait is over.
  click(QStringLiteral("table-card-") + table);
  ASSERT_TRUE(waitFor("product-tile-1"));
  // Its order back in the cart, and a second round of two lines on it.
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->cart().serverOrderId.has_value(); }));
  const int sentLines = cart->lineCount();
  click("product-tile-2");
  click("product-tile-2");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() > sentLines; }));
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
  click("cash-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return find("paid-change") != nullptr; }, std::chrono::seconds(20)))
      << backend.seed()["orders"].dump().substr(0, 1500);
  // The sent order is the one paid, the second round on it: no second
  // order for the same table.
  ASSERT_EQ(backend.seed()["orders"].size(), 1u) << backend.seed()["orders"].dump().substr(0, 1500);
  EXPECT_EQ(backend.seed()["orders"][0].value("payment_status", RoadJson()), "paid");
  EXPECT_GT(backend.seed()["orders"][0]["items"].size(), 1u);
  QTest::keyClick(view.get(), Qt::Key_Return);
  ASSERT_TRUE(vtest::waitUntil([&] { return root->checkout().paidSuccessHost().current() == nullptr; }));
  click("pos-nav-tables");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("table-card-") + table) && !shown("floor-skeleton"); }))
      << "the floor remembered, with no skeleton";
  EXPECT_TRUE(vtest::waitUntil([&] { return statusOfCard(table) == translate(QStringLiteral("floor.free")); },
                               std::chrono::seconds(30)))
      << "free again once the paid order is closed: " << statusOfCard(table).toStdString();
}

TEST_F(FloorRoad, ShotsAtThreeWidthsThenABusyTableIsServedSplitPaidAndFreed)
{
  backend.seed()["floor_zones"] = RoadJson::parse(R"([
      {"id": "z-1", "name_en": "Hall", "name_ar": "الصالة", "status": "active"},
      {"id": "z-2", "name_en": "Terrace", "name_ar": "التراس", "status": "active"}])");
  backend.seed()["floor_tables"] = RoadJson::parse(R"([
      {"id": "t-1", "name_en": "t1", "name_ar": "", "seats": 4, "zone_id": "z-1", "status": "available"},
      {"id": "t-2", "name_en": "Window 2", "name_ar": "الشباك 2", "seats": "2", "zone_id": "z-1", "status": "reserved"},
      {"id": "t-3", "name_en": "Table #3", "name_ar": "طاولة 3", "seats": "0", "zone_id": "z-2", "status": "available"}])");
  signInAsCashier();
  click("pos-nav-tables");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("table-card-t-3"); }));
  for (const char* lang : {"ar", "en"}) {
    I18n::instance().setCurrentLanguage(lang);
    for (int width : {700, 1000, 1400}) {
      view->resize(width, 900);
      ASSERT_TRUE(vtest::waitUntil([&] { return view->contentItem()->width() == width; }));
      ASSERT_TRUE(vtest::waitUntil([&] { return shown("table-card-t-3"); }));
      QTest::mouseMove(view.get(), QPoint(width / 2, 1));
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      const QImage shot = vtest::settledGrab(view.get());
      const QString name = QStringLiteral("floor_%1_%2.png").arg(QLatin1String(lang)).arg(width);
      EXPECT_TRUE(vtest::compareShot(shot, name)) << name.toStdString();
    }
  }
  I18n::instance().setCurrentLanguage("en");

  // Meanwhile guests were seated at Window 2 and their first round went to
  // the kitchen: the back end holds the table busy. Served from here as a
  // cashier would: its tap on the floor brings its order into the cart
  // under the table's banner, two lines are added, the split button sends
  // them onto the order as one round (the cart then holds the order as the
  // back end returned it, nothing left unsent) and opens the split sheet,
  // which pays it; the table frees itself.
  const std::string opened = QDateTime::currentDateTimeUtc().addSecs(-25 * 60).toString(Qt::ISODate).toStdString();
  view->resize(1280, 900);
  ASSERT_TRUE(vtest::waitUntil([&] { return view->contentItem()->width() == 1280; }));
  backend.seed()["orders"] = RoadJson::array({RoadJson{
      {"id", "ord-70"}, {"order_number", 170}, {"order_type", "table"}, {"table_id", "t-2"}, {"status", "preparing"},
      {"payment_status", "unpaid"}, {"total_price", "18.00"}, {"created_at", opened}, {"updated_at", opened},
      {"items", RoadJson::array({RoadJson{{"id", 701}, {"product_id", 1}, {"quantity", 2}, {"price", "9.00"},
                                          {"total_price", "18.00"}, {"kitchen_state", "sent"},
                                          {"product", {{"id", 1}, {"name", "Espresso"}, {"name_en", "Espresso"}}}}})}}});
  openShiftFromItsPane();
  click("pos-nav-tables");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("table-card-total-t-2"); })) << "busy, with its total";

  click("table-card-t-2");
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  ASSERT_TRUE(waitFor("product-tile-1"));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->serverOrderId() == u"ord-70" && cart->lineCount() == 1; }))
      << cart->serverOrderId().toStdString() << " " << cart->lineCount();
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("table-order-banner"); })) << "the banner over the cart lines";
  EXPECT_EQ(find("table-order-banner-table")->property("label").toString(), QStringLiteral("Window 2"));
  EXPECT_EQ(find("table-order-banner-order")->property("label").toString(), QStringLiteral("#170"));
  EXPECT_EQ(find("table-order-banner-items")->property("label").toString(), QStringLiteral("2"));

  // A second espresso is a line of its own beside the one already sent.
  click("product-tile-2");
  click("product-tile-1");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->cart().newLines().size() == 2 && cart->readyToCharge(); },
                               std::chrono::seconds(10)));
  EXPECT_EQ(find("table-order-banner-items")->property("label").toString(), QStringLiteral("4"))
      << "the banner counts the cart as it grows";

  const auto rounds = [&] { return backend.requestsTo(QStringLiteral("/api/store/order/ord-70/items"), "PATCH"); };
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
  ASSERT_TRUE(waitFor("pay-split"));
  ASSERT_TRUE(tapUntil("pay-split", [&] { return !rounds().isEmpty(); }));
  ASSERT_TRUE(waitFor("split-sheet"));
  ASSERT_EQ(rounds().size(), 1) << "one round";
  const RoadJson round = rounds()[0].json();
  ASSERT_EQ(round["items"].size(), 2u) << round.dump();
  EXPECT_EQ(round["items"][0]["product_id"], "2");
  EXPECT_EQ(round["items"][1]["product_id"], "1");
  EXPECT_FALSE(rounds()[0].header("Idempotency-Key").isEmpty());
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->cart().newLines().empty() && cart->lineCount() == 3; }))
      << "the cart holds the order as returned: " << cart->lineCount();
  EXPECT_EQ(cart->serverOrderId(), QStringLiteral("ord-70"));

  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("split-confirm");
  ASSERT_TRUE(waitFor("paid-success"));
  ASSERT_EQ(backend.seed()["orders"].size(), 1u) << "no second order for the table";
  EXPECT_EQ(backend.seed()["orders"][0].value("payment_status", RoadJson()), "paid");
  EXPECT_EQ(backend.seed()["orders"][0]["items"].size(), 3u);
  QTest::keyClick(view.get(), Qt::Key_Return);
  ASSERT_TRUE(vtest::waitUntil([&] { return root->checkout().paidSuccessHost().current() == nullptr; }));
  // Nothing waits for the kitchen: the auto-free step closes the table's
  // order once, a couple of seconds after the payment.
  const auto closes = [&] { return backend.requestsTo(QStringLiteral("/api/store/v2/tables/t-2/close-order"), "POST"); };
  ASSERT_TRUE(vtest::waitUntil([&] { return !closes().isEmpty(); }, std::chrono::seconds(20)));
  click("pos-nav-tables");
  EXPECT_TRUE(vtest::waitUntil([&] { return statusOfCard("t-2") == translate(QStringLiteral("floor.free")); },
                               std::chrono::seconds(30)))
      << "freed once the paid order is closed: " << statusOfCard("t-2").toStdString();
  EXPECT_EQ(closes().size(), 1);

  // A party at t1 splits its bill of three 10.00 lines (31.00 with the
  // service) into a cash check and a card check, each printed at the
  // receipt printer; closing the bill frees the table. The actions open
  // from the card's more button, as from a long press.
  vtest::FakePrinter printer;
  ASSERT_TRUE(printer.start());
  ASSERT_NO_FATAL_FAILURE(connectPrinter(printer));
  const int slipCuts = vtest::escPosCuts(printer.allBytes());
  const auto line = [](int id, const char* name) {
    return RoadJson{{"id", id}, {"product_id", 1}, {"quantity", 1}, {"price", "10.00"}, {"total_price", "10.00"},
                    {"product", {{"id", 1}, {"name_en", name}, {"name_ar", name}}}};
  };
  backend.seed()["orders"].push_back(RoadJson{
      {"id", "ord-80"}, {"order_number", 180}, {"order_type", "table"}, {"table_id", "t-1"}, {"status", "preparing"},
      {"payment_status", "unpaid"}, {"total_price", "31.00"}, {"created_at", opened}, {"updated_at", opened},
      {"items", RoadJson::array({line(801, "Soup"), line(802, "Salad"), line(803, "Rice")})}});
  click("pos-nav-tables");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("table-card-total-t-1"); }, std::chrono::seconds(40)));
  click("table-more-t-1");
  ASSERT_TRUE(waitFor("table-actions-sheet"));
  click("table.split");
  ASSERT_TRUE(waitFor("split-line-803"));
  for (const char* lang : {"ar", "en"}) {
    I18n::instance().setCurrentLanguage(lang);
    setCurrencyLabelArabicDefault(QLatin1String(lang) == u"ar");
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    const QString name = QStringLiteral("split_checks_%1.png").arg(QLatin1String(lang));
    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), name)) << name.toStdString();
  }
  click("split.all-801");
  click("split.payCheck");
  ASSERT_TRUE(waitFor("split-check-1"));
  click("split.everything");
  click("split.method-card");
  click("split.payCheck");
  ASSERT_TRUE(waitFor("split-check-2"));
  ASSERT_TRUE(vtest::waitUntil([&] { return vtest::escPosCuts(printer.allBytes()) - slipCuts == 2; },
                               std::chrono::seconds(30)))
      << "each paid check printed: " << vtest::escPosCuts(printer.allBytes()) - slipCuts;
  const auto tenders = backend.requestsTo(QStringLiteral("/api/store/order/ord-80/tenders"), "POST");
  ASSERT_EQ(tenders.size(), 2);
  EXPECT_EQ(tenders[0].json()["method"], "cash");
  EXPECT_EQ(tenders[0].json()["amount"], 10.33);
  EXPECT_EQ(tenders[1].json()["method"], "card");
  EXPECT_EQ(tenders[1].json()["amount"], 20.67) << "the last check takes what is left";
  EXPECT_EQ(tenders[1].json()["split_check"]["check_no"], 2);
  click("split.settle");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("split-checks-sheet") && !find("table-actions-sheet"); }));
  EXPECT_EQ(backend.seed()["orders"][1].value("payment_status", RoadJson()), "paid");
  EXPECT_TRUE(vtest::waitUntil([&] { return statusOfCard("t-1") == translate(QStringLiteral("floor.free")); },
                               std::chrono::seconds(30)))
      << "the bill is closed and the table free: " << statusOfCard("t-1").toStdString();

  // Two more parties, at Table #3 and Window 2. Table #3's moves to the free
  // t1, then Window 2 merges into it: the merged table opens for ordering.
  for (const auto& [order, table] : {std::pair{"ord-81", "t-3"}, std::pair{"ord-82", "t-2"}})
    backend.seed()["orders"].push_back(RoadJson{
        {"id", order}, {"order_type", "table"}, {"table_id", table}, {"status", "preparing"},
        {"payment_status", "unpaid"}, {"total_price", "10.00"}, {"created_at", opened}, {"updated_at", opened},
        {"items", RoadJson::array({line(std::string(order) == "ord-81" ? 811 : 821, "Tea")})}});
  click("pos-nav-menu");
  click("pos-nav-tables");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("table-card-total-t-3") && shown("table-card-total-t-2"); },
                               std::chrono::seconds(40)));
  click("table-more-t-3");
  click("table.move");
  click("move-to-t-1");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("table-card-total-t-1") && !shown("table-card-total-t-3"); },
                               std::chrono::seconds(20)));
  click("table-more-t-2");
  click("table.merge");
  click("merge-to-t-1");
  click("table.mergeConfirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->serverOrderId() == u"ord-81"; }, std::chrono::seconds(20)))
      << "the merged table opens: " << cart->serverOrderId().toStdString();
  const auto merges = backend.requestsTo(QStringLiteral("/api/store/v2/tables/t-2/merge"), "POST");
  ASSERT_EQ(merges.size(), 1);
  EXPECT_EQ(merges[0].json()["target_table_id"], "t-1");
  EXPECT_FALSE(merges[0].header("Idempotency-Key").isEmpty());
  EXPECT_EQ(backend.seed()["orders"][3].value("merged_into", RoadJson()), "ord-81");

  // The merged bill is unpaid: closing t1 asks to collect it first, takes
  // it in cash through the payment sheet, and the table frees.
  click("pos-nav-tables");
  click("table-more-t-1");
  click("table.closeOrder");
  click("table.collectConfirm");
  ASSERT_TRUE(waitFor("split-sheet"));
  click("split-method-cash");
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("split-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed()["orders"][2].value("payment_status", RoadJson()) == "paid"; },
                               std::chrono::seconds(20)));
  if (waitFor("paid-success")) QTest::keyClick(view.get(), Qt::Key_Return);
  ASSERT_TRUE(vtest::waitUntil(
      [&] { return !backend.requestsTo(QStringLiteral("/api/store/v2/tables/t-1/close-order"), "POST").isEmpty(); },
      std::chrono::seconds(20)));
  click("pos-nav-tables");
  EXPECT_TRUE(vtest::waitUntil([&] { return statusOfCard("t-1") == translate(QStringLiteral("floor.free")); },
                               std::chrono::seconds(30)))
      << statusOfCard("t-1").toStdString();
}

// One guest of a split bill paid their check and left; the table is closed
// from its actions: the till asks for the other part only, takes it in cash,
// and the back end holds the order paid once, in full, by the two tenders.
TEST_F(FloorRoad, ClosingATableAfterOneCheckWasPaidAsksOnlyForWhatIsLeft)
{
  backend.seed()["floor_zones"] = RoadJson::parse(R"([{"id": "z-1", "name_en": "Hall", "name_ar": "الصالة", "status": "active"}])");
  backend.seed()["floor_tables"] = RoadJson::parse(R"([
      {"id": "t-1", "name_en": "t1", "name_ar": "", "seats": 4, "zone_id": "z-1", "status": "available"}])");
  const std::string opened = QDateTime::currentDateTimeUtc().addSecs(-25 * 60).toString(Qt::ISODate).toStdString();
  const auto line = [](int id, const char* name) {
    return RoadJson{{"id", id}, {"product_id", 1}, {"quantity", 1}, {"price", "10.00"}, {"total_price", "10.00"},
                    {"product", {{"id", 1}, {"name_en", name}, {"name_ar", name}}}};
  };
  backend.seed()["orders"].push_back(RoadJson{
      {"id", "ord-90"}, {"order_number", 190}, {"order_type", "table"}, {"table_id", "t-1"}, {"status", "preparing"},
      {"payment_status", "unpaid"}, {"total_price", "31.00"}, {"created_at", opened}, {"updated_at", opened},
      {"items", RoadJson::array({line(901, "Soup"), line(902, "Salad"), line(903, "Rice")})}});
  const auto order = [&] { return backend.seed()["orders"][0]; };
  signInAsCashier();
  I18n::instance().setCurrentLanguage("en");
  setCurrencyLabelArabicDefault(false);
  click("pos-nav-tables");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("table-card-total-t-1"); }, std::chrono::seconds(40)));

  // The soup's guest pays their check in cash and the split sheet is left.
  click("table-more-t-1");
  ASSERT_TRUE(waitFor("table-actions-sheet"));
  click("table.split");
  ASSERT_TRUE(waitFor("split-line-901"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("split.all-901");
  click("split.payCheck");
  ASSERT_TRUE(waitFor("split-check-1"));
  ASSERT_EQ(order()["tenders"].size(), 1u);
  EXPECT_EQ(order()["tenders"][0]["amount"], 10.33);
  // Left with a tap beside the sheet.
  for (int i = 0; i < 5 && find("split-checks-sheet"); ++i) {
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(view->width() / 2, 4));
    vtest::waitUntil([&] { return !find("split-checks-sheet"); }, std::chrono::seconds(2));
  }
  ASSERT_FALSE(find("split-checks-sheet"));
  EXPECT_EQ(order().value("payment_status", RoadJson()), "unpaid");

  // Closing the table asks for what the check left, not the whole bill.
  if (!shown("table-actions-sheet")) {
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click("table-more-t-1");
  }
  ASSERT_TRUE(waitFor("table.closeOrder"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("table.closeOrder");
  ASSERT_TRUE(waitFor("table.collectConfirm"));
  const QString asked = textOf("voDialog.title");
  EXPECT_TRUE(asked.contains(u"20.67")) << asked.toStdString();
  EXPECT_FALSE(asked.contains(u"31.00")) << asked.toStdString();
  click("table.collectConfirm");
  ASSERT_TRUE(waitFor("split-sheet"));
  click("split-method-cash");
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  QQuickItem* confirmLabel = find("split-confirm-label");
  ASSERT_TRUE(confirmLabel);
  EXPECT_TRUE(confirmLabel->property("text").toString().contains(u"20.67"))
      << confirmLabel->property("text").toString().toStdString();
  click("split-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return order().value("payment_status", RoadJson()) == "paid"; },
                               std::chrono::seconds(20)));
  if (waitFor("paid-success")) QTest::keyClick(view.get(), Qt::Key_Return);

  // Paid once, in full: the check and the rest, both settled in one settle.
  const RoadJson tenders = order()["tenders"];
  ASSERT_EQ(tenders.size(), 2u) << tenders.dump();
  EXPECT_EQ(tenders[0]["status"], "settled");
  EXPECT_EQ(tenders[1]["status"], "settled");
  EXPECT_EQ(tenders[1]["method"], "cash");
  EXPECT_EQ(tenders[1]["amount"], 20.67);
  EXPECT_EQ(backend.seed().value("settles_taken", RoadJson(0)), 1);
  const auto posted = backend.requestsTo(QStringLiteral("/api/store/order/ord-90/tenders"), "POST");
  EXPECT_EQ(posted.size(), 2);
}

}  // namespace
}  // namespace vel
