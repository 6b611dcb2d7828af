// A sale with an offer, as a cashier makes it in the demo café whose back
// end runs a morning deal: the pay screen asks for the offer's total, and
// the back end books that same total for the order.
#include <QQuickItem>

#include "core/money/decimal.h"
#include "demo_routes.h"
#include "road_text.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using OfferRoadJson = nlohmann::ordered_json;

class OfferSaleRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    // The back end's offers take 1.00 off an espresso.
    backend.seed()["offers"]["evaluate"] = {
        {"answer", OfferRoadJson::parse(R"({"enabled": true, "subtotal": 9,
            "lines": [{"source": "campaign", "title": "Morning deal", "amount": 1}],
            "discount_total": 1, "tax": {"amount": 1.2}, "total": 9.2})")},
        {"status", 200}};
    TillRoad::SetUp();
  }
};

TEST_F(OfferSaleRoad, TheBackEndBooksTheOffersTotalThePayScreenAskedFor)
{
  signInAsCashier();
  openShiftFromItsPane();
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-1"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("product-tile-1");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1; }));
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/offers/evaluate"), 1));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return vtest::amountShown(textOf("pay-due-amount")) == Decimal::parse("9.20"); }))
      << textOf("pay-due-amount").toStdString();

  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  for (const char* key : {"numpad-1", "numpad-0"}) click(QString::fromLatin1(key));
  click("cash-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed().value("orders", OfferRoadJson::array()).size() == 1; },
                               std::chrono::seconds(20)));
  const OfferRoadJson order = backend.seed()["orders"][0];
  EXPECT_EQ(order.value("total_price", std::string()), "9.20");
  EXPECT_EQ(order.value("tax_amount", std::string()), "1.20");
  ASSERT_TRUE(waitFor("paid-change-amount"));
  EXPECT_EQ(vtest::amountShown(textOf("paid-change-amount")), Decimal::parse("0.80"));
}

}  // namespace
}  // namespace vel
