// The drawer's expected cash as a cashier's day makes it: a shift opened
// with 100, a cash sale of two lines, one line of it given back in cash
// through a manager, a pay-in and a pay-out at the console, then the count.
// The back end's expected cash is the sum a person makes by hand, with the
// sale counted although it is partly refunded now.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <vector>

#include "app_root/composition_root.h"
#include "core/i18n/app_i18n.h"
#include "core/currency/app_currency.h"
#include "core/money/decimal.h"
#include "demo_routes.h"
#include "menu_catalog.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using CashRoadJson = nlohmann::ordered_json;

class ShiftCashRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    backend.seed()["products"] = vtest::MenuCatalog::products(20);
    // The cashier may take payments and give them back.
    for (auto& user : backend.seed()["users"])
      if (user["employee_number"] == "1001") {
        user["permission_names"].push_back("order_create");
        user["permission_names"].push_back("payment_create");
      }
    TillRoad::SetUp();
  }
  void TearDown() override
  {
    I18n::instance().setCurrentLanguage("ar");
    setCurrencyLabelArabicDefault(true);
    TillRoad::TearDown();
  }
  CashRoadJson shift() { return backend.seed().value("shifts", CashRoadJson::array()).back(); }
  size_t movementRows()
  {
    size_t rows = 0;
    std::vector<QQuickItem*> open{view->contentItem()};
    while (!open.empty()) {
      QQuickItem* item = open.back();
      open.pop_back();
      if (item->objectName() == u"pettyCash.movement" && item->isVisible()) ++rows;
      for (QQuickItem* child : item->childItems()) open.push_back(child);
    }
    return rows;
  }
  static Decimal amountOf(const CashRoadJson& v) { return coerceDecimal(v).value_or(Decimal(-1)); }
};

TEST_F(ShiftCashRoad, TheExpectedCashCountsAPartlyRefundedSaleItsRefundAndTheDrawersMovements)
{
  signInAsCashier();
  I18n::instance().setCurrentLanguage("en");
  setCurrencyLabelArabicDefault(false);
  ASSERT_NO_FATAL_FAILURE(openShiftFromItsPane());

  // A sale of two lines paid with the exact cash.
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-m2"));
  click("product-tile-m2");
  ASSERT_NO_FATAL_FAILURE(tapProductAndPay());
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  click("cash-exact");
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed()["orders"].size() == 1; }, std::chrono::seconds(20)));
  if (waitFor("paid-success")) QTest::keyClick(view.get(), Qt::Key_Return);
  const CashRoadJson sale = backend.seed()["orders"][0];
  ASSERT_EQ(sale["items"].size(), 2u);
  ASSERT_EQ(sale.value("method", CashRoadJson()), "cash");
  const QString id = QString::fromStdString(sale["id"].is_string() ? sale["id"].get<std::string>() : sale["id"].dump());
  const QString line = QString::fromStdString(sale["items"][0]["id"].is_string() ? sale["items"][0]["id"].get<std::string>()
                                                                                  : sale["items"][0]["id"].dump());

  // One of its lines given back in cash, through the manager.
  // A paid sale is listed among the finished ones.
  ASSERT_NO_FATAL_FAILURE(openFinishedOrder(id));
  ASSERT_NO_FATAL_FAILURE(refundLineThroughTheManager(line, "cash"));
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed().value("refunds", CashRoadJson::array()).size() == 1; },
                               std::chrono::seconds(20)));
  ASSERT_EQ(backend.seed()["orders"][0].value("payment_status", CashRoadJson()), "partially_refunded");
  const Decimal refunded = amountOf(backend.seed()["refunds"][0]["amount"]);
  ASSERT_GT(refunded, Decimal());
  click("order-details-close");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("order.details"); }));

  // Twenty in and seven out at the console.
  click("pos-nav-shift");
  ASSERT_TRUE(waitFor("shift.pettyCash"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  const auto movement = [&](const char* type, const char* amount, const char* reason, size_t count) {
    click(QStringLiteral("pettyCash.type.") + QLatin1String(type));
    typeInto("pettyCash.amount", QString::fromLatin1(amount));
    typeInto("pettyCash.reason", QString::fromLatin1(reason));
    click("pettyCash.save");
    ASSERT_TRUE(vtest::waitUntil([&] { return shift().value("movements", CashRoadJson::array()).size() == count; }));
    // The saved movement joins the dialog's list, which grows the dialog:
    // the next taps wait until it is laid out where it stays.
    ASSERT_TRUE(vtest::waitUntil([&] { return movementRows() == count; }));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  };
  click("shift.pettyCash");
  ASSERT_TRUE(waitFor("pettyCash.type.pay_in"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_NO_FATAL_FAILURE(movement("pay_in", "20", "Float", 1));
  ASSERT_NO_FATAL_FAILURE(movement("pay_out", "7", "Ice", 2));
  click("pettyCash.close");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("pettyCash.type.pay_in"); }));

  // Counted: the drawer holds the opening cash, the sale, less the line
  // given back, plus the pay-in, less the pay-out.
  ASSERT_NO_FATAL_FAILURE(typeOnPad("shift.countedCash", "100"));
  click("shift.reconcileButton");
  ASSERT_TRUE(vtest::waitUntil([&] { return shift().value("status", CashRoadJson()) == "reconciliation"; }));
  const Decimal byHand = Decimal(100) + amountOf(sale["total_price"]) - refunded + Decimal(20) - Decimal(7);
  EXPECT_EQ(amountOf(shift()["cash_expected"]), byHand)
      << shift().dump() << " sale " << sale["total_price"].dump() << " refunded " << refunded.toString().toStdString();
}

}  // namespace
}  // namespace vel
