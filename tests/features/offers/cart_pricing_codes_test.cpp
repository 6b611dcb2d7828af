// Vouchers and coupons on the cart through CartPricing, against the fake
// back end: applying, refusals, removing, and a coupon that follows the
// cart's subtotal.
#include "cart_pricing_fixture.h"

namespace cptest {
namespace {

Json voucherAnswer()
{
  return Json::parse(R"({"enabled": true,
    "lines": [{"source": "voucher", "title": "Free coffee", "amount": 9}],
    "tax": {"amount": 13.65}, "total": 104.65})");
}

TEST_F(CartPricingTest, AVoucherIsLookedUpThenRidesOnTheOffersRequest)
{
  backend.seed()["offers"]["vouchers"]["AB12"] =
      Json::parse(R"({"code": "ab12", "status": "active", "title": "Free coffee", "customer": {"name": "Sara"}})");
  vtest::setOffersAnswer(backend, voucherAnswer());
  host.addLine("1", "100");

  const auto error = vtest::resultOf([this] { return pricing.applyVoucher(QStringLiteral("voucher: ab 12")); });
  EXPECT_FALSE(error);
  EXPECT_EQ(pricing.state().voucherCode, QStringLiteral("AB12"));
  ASSERT_TRUE(pricing.state().voucherInfo);
  EXPECT_EQ(pricing.state().voucherInfo->customerName, QStringLiteral("Sara"));
  EXPECT_EQ(lastEvaluateBody()["voucher_code"], "AB12");
  EXPECT_EQ(host.draft.voucherCode, QStringLiteral("AB12"));
  EXPECT_TRUE(pricing.hasAppliedOffers());
  EXPECT_TRUE(host.draft.offersConfirmed());

  pricing.removeVoucher();
  EXPECT_FALSE(pricing.state().voucherCode);
  EXPECT_FALSE(host.draft.voucherCode);
  EXPECT_FALSE(pricing.state().offerEvaluation);
  ASSERT_TRUE(evaluateAfterDebounce(1));
  EXPECT_FALSE(lastEvaluateBody().contains("voucher_code"));
}

// The state is a value: a copy keeps what the cart was priced with, and a
// reset leaves nothing of the old cart's pricing behind.
TEST_F(CartPricingTest, AResetLeavesThePricingStateAsNew)
{
  backend.seed()["offers"]["vouchers"]["AB12"] = Json::parse(R"({"code": "AB12", "status": "active"})");
  vtest::setOffersAnswer(backend, voucherAnswer());
  host.addLine("1", "100");
  ASSERT_FALSE(vtest::resultOf([this] { return pricing.applyVoucher(QStringLiteral("AB12")); }));
  const CartPricingState applied = pricing.state();
  ASSERT_NE(applied, CartPricingState{});

  pricing.resetOffers();
  EXPECT_EQ(pricing.state(), CartPricingState{});
  EXPECT_EQ(applied.voucherCode, QStringLiteral("AB12"));
  EXPECT_TRUE(applied.offerEvaluation);
}

TEST_F(CartPricingTest, VoucherRefusalsShowTheirTexts)
{
  Json& vouchers = backend.seed()["offers"]["vouchers"];
  vouchers["USED1"] = Json{{"code", "USED1"}, {"status", "used"}};
  vouchers["NOSTATUS"] = Json{{"code", "NOSTATUS"}};
  vtest::setOffersAnswer(backend, voucherAnswer());
  auto apply = [this](const char* code) {
    const QString raw = QString::fromLatin1(code);
    return vtest::resultOf([this, raw] { return pricing.applyVoucher(raw); });
  };

  // An empty cart is refused after the lookup.
  EXPECT_EQ(apply("NOSTATUS"), translate(QStringLiteral("offers.err_empty")));
  host.addLine("1", "100");
  EXPECT_EQ(apply("  "), translate(QStringLiteral("offers.err_empty")));
  EXPECT_EQ(apply("USED1"), translate(QStringLiteral("offers.err_voucher_used")));
  EXPECT_EQ(apply("MISSING"), translate(QStringLiteral("offers.err_voucher_invalid")));
  EXPECT_EQ(evaluateRequests(), 0);
  EXPECT_EQ(pricing.state().voucherError, translate(QStringLiteral("offers.err_voucher_invalid")));
  EXPECT_FALSE(pricing.state().offersLoading);

  // With a coupon on the cart no request is made at all.
  backend.clearRequests();
  pricing.applyCoupon(QStringLiteral("SAVE5"), dec("5"));
  EXPECT_EQ(apply("NOSTATUS"), translate(QStringLiteral("offers.err_one_code_only")));
  EXPECT_TRUE(backend.requests().isEmpty());
  pricing.removeCoupon();

  // The offers answer refuses the voucher: it is dropped with its text and
  // a request without it follows after the debounce.
  vtest::setOffersAnswer(backend, Json{{"code", "voucher_expired"}, {"message", "expired"}}, 422);
  const int before = evaluateRequests();
  EXPECT_EQ(apply("NOSTATUS"), translate(QStringLiteral("offers.err_voucher_expired")));
  EXPECT_FALSE(pricing.state().voucherCode);
  EXPECT_TRUE(pricing.offersTimerActive());
  vtest::setOffersAnswer(backend, promoAnswer());
  ASSERT_TRUE(evaluateAfterDebounce(before + 1));
  EXPECT_FALSE(lastEvaluateBody().contains("voucher_code"));

  // No answer at all drops the voucher with the offline text.
  vtest::setOffersAnswer(backend, Json{{"message", "down"}}, 503);
  EXPECT_EQ(apply("NOSTATUS"), translate(QStringLiteral("offers.err_offline")));
  EXPECT_FALSE(pricing.state().voucherCode);
  EXPECT_TRUE(pricing.state().offersOffline);
}

TEST_F(CartPricingTest, ACouponGoesOnTheDraftTheInvoiceAndTheOffersRequest)
{
  backend.seed()["offers"]["coupons"]["SAVE10"] = Json{{"type", "fixed"}, {"value", 10}};
  host.addLine("1", "100");
  const auto error = vtest::resultOf([this] { return pricing.validateAndApplyCoupon(QStringLiteral(" SAVE10 ")); });
  EXPECT_FALSE(error);
  EXPECT_EQ(host.draft.couponCode, QStringLiteral("SAVE10"));
  EXPECT_EQ(pricing.state().couponValue, dec("10"));
  EXPECT_EQ(host.invoice().couponDiscount, dec("10"));
  EXPECT_EQ(host.states.back(), State::GetDiscount);
  const Json validate = backend.requestsTo(QStringLiteral("/api/store/coupon/validate")).last().json();
  EXPECT_EQ(validate.dump(), R"({"code":"SAVE10","subtotal":100})");
  ASSERT_TRUE(evaluateAfterDebounce(0));
  EXPECT_EQ(lastEvaluateBody()["code"], "SAVE10");

  // A refused code leaves the cart as it was.
  const auto refused = vtest::resultOf([this] { return pricing.validateAndApplyCoupon(QStringLiteral("NOPE")); });
  EXPECT_EQ(refused, QStringLiteral("Invalid coupon"));
  EXPECT_EQ(host.draft.couponCode, QStringLiteral("SAVE10"));

  pricing.removeCoupon();
  EXPECT_FALSE(host.draft.couponCode);
  EXPECT_EQ(host.invoice().couponDiscount, Decimal());
  ASSERT_TRUE(evaluateAfterDebounce(1));
  EXPECT_FALSE(lastEvaluateBody().contains("code"));
}

TEST_F(CartPricingTest, ACouponFollowsTheSubtotalWhileOffersAreNotApplied)
{
  const QString validatePath = QStringLiteral("/api/store/coupon/validate");
  Json& coupons = backend.seed()["offers"]["coupons"];
  coupons["TEN"] = Json{{"type", "percentage"}, {"value", 10}};
  coupons["FIX5"] = Json{{"type", "fixed"}, {"value", 5}, {"min_subtotal", 120}};
  host.addLine("1", "100");

  // Type and value known: the amount is recomputed at once, and the server
  // checks the code against the new subtotal; charging waits for it.
  ASSERT_FALSE(vtest::resultOf([this] { return pricing.validateAndApplyCoupon(QStringLiteral("TEN")); }));
  EXPECT_EQ(pricing.state().couponValue, dec("10"));
  host.addLine("2", "50");
  EXPECT_EQ(pricing.state().couponValue, dec("15"));
  EXPECT_EQ(host.invoice().couponDiscount, dec("15"));
  EXPECT_TRUE(pricing.state().couponChecking);
  EXPECT_FALSE(pricing.readyToCharge());
  ASSERT_TRUE(vtest::waitUntil([this] { return !pricing.state().couponChecking; }));
  EXPECT_EQ(backend.requestsTo(validatePath).size(), 2);
  EXPECT_EQ(backend.requestsTo(validatePath).last().json()["subtotal"], 150);
  EXPECT_EQ(pricing.state().couponValue, dec("15"));

  // Only code and amount known (a restored parked cart): the server's
  // answer gives the amount.
  pricing.applyCoupon(QStringLiteral("FIX5"), dec("4"));
  host.addLine("3", "30");
  EXPECT_TRUE(pricing.state().couponChecking);
  ASSERT_TRUE(vtest::waitUntil([this] { return !pricing.state().couponChecking; }));
  EXPECT_EQ(backend.requestsTo(validatePath).last().json()["subtotal"], 180);
  EXPECT_EQ(pricing.state().couponValue, dec("5"));
  EXPECT_EQ(host.draft.couponCode, QStringLiteral("FIX5"));

  // Below the coupon's minimum now: the coupon comes off.
  host.removeLine(2);
  host.removeLine(1);
  ASSERT_TRUE(vtest::waitUntil([this] { return pricing.state().couponError.has_value(); }));
  EXPECT_FALSE(host.draft.couponCode);
  EXPECT_EQ(host.invoice().couponDiscount, Decimal());

  // While an offers answer prices the cart, the server applies the code.
  ASSERT_FALSE(vtest::resultOf([this] { return pricing.validateAndApplyCoupon(QStringLiteral("TEN")); }));
  vtest::setOffersAnswer(backend, promoAnswer());
  ASSERT_TRUE(evaluateAfterDebounce(evaluateRequests()));
  ASSERT_TRUE(pricing.hasAppliedOffers());
  const Decimal held = pricing.state().couponValue;
  host.draft.products[0].quantity = 2;
  host.draft.products[0].price = QStringLiteral("200.0");
  host.recalculateTotals();
  EXPECT_EQ(pricing.state().couponValue, held);
  // The change clears the answer; the coupon then follows the new subtotal.
  host.pricing->scheduleOffers();
  EXPECT_FALSE(pricing.hasAppliedOffers());
  EXPECT_EQ(pricing.state().couponValue, dec("20"));
}

}  // namespace
}  // namespace cptest
