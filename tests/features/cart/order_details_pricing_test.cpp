// The live cart's pricing as the holder runs it, against the fake back end's
// pricing paths on a FakeClock: a change asks for offers after the quiet
// time, an answer for a cart that changed is never charged, a restored
// coupon keeps its amount, a new sign-in forgets the pricing, and a discount
// over the cashier's limit asks a manager.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QtTest/QSignalSpy>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/tax/pos_tax_rules.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/cart/presentation/panel/cart_panel_model.h"
#include "features/offers/presentation/coupon_cubit.h"
#include "features/offers/presentation/voucher_dialog_model.h"
#include "offers_routes.h"
#include "test_support.h"

namespace {

using vel::Decimal;
using vel::OrderDetailsCubit;
using vel::OrderDetailsKind;
using OdpJson = nlohmann::ordered_json;

Decimal odpDec(const char* t) { return *Decimal::parse(t); }

vel::SelectOrderProductModel odpLine(const char* id, const char* unit)
{
  vel::SelectOrderProductModel l;
  l.productId = QString::fromLatin1(id);
  l.name = l.productId;
  l.initialPrice = QString::fromLatin1(unit);
  l.quantity = 1;
  l.price = OrderDetailsCubit::priceText(odpDec(unit));
  return l;
}

// Approves with the entry it is given, or cancels.
class OdpApprovalPrompt final : public vel::DiscountApprovalPrompt {
 public:
  int asks = 0;
  QString lastPermission;
  vel::ManagerApprovalEntry entry{QStringLiteral("m1"), QStringLiteral("1234")};
  bool cancel = false;

  QCoro::Task<bool> ask(QString, QString, QString permission, Verify verify) override
  {
    ++asks;
    lastPermission = permission;
    if (cancel) co_return false;
    const std::optional<QString> error = co_await verify(entry);
    co_return !error.has_value();
  }
};

class OrderDetailsPricingTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    vtest::installOffersRoutes(backend);
    prefs.putString(QStringLiteral("token"), QStringLiteral("tok")).waitForFinished();
    vel::I18n::instance().setCurrentLanguage("en");
    // Store "1", exclusive VAT of 15 %; the cashier may give discounts.
    OdpJson store = {{"id", "1"}, {"vat", "0.15"}, {"currency", "SAR"}};
    OdpJson user = {{"id", "101"},          {"store_id", "1"}, {"branch_id", "11"},
                    {"store", store},       {"permission_names", OdpJson::array({"order_discount"})}};
    OdpJson login = {{"user", user}, {"branches", OdpJson::array()}};
    prefs.putString(QStringLiteral("userdata"), QString::fromStdString(login.dump())).waitForFinished();
    cart.pricing().setApprovalPrompt(prompt);
    QObject::connect(&cart, &vel::CubitBase::stateChanged, [this] { kinds.push_back(cart.state().kind); });
  }
  void TearDown() override
  {
    cart.close();
    vtest::drainEvents();
  }

  // A 20.00 promotion on a 200.00 cart: 180 + 15 % VAT.
  static OdpJson promoAnswer()
  {
    return OdpJson::parse(R"({"enabled": true, "subtotal": 200,
      "lines": [{"source": "promotion", "id": 5, "title": "Weekend deal", "amount": 20}],
      "discount_total": 20, "tax": {"amount": 27, "lines": []}, "total": 207})");
  }
  int evaluateRequests() const { return int(backend.requestsTo(kEvaluate).size()); }
  ::testing::AssertionResult answered(int requests)
  {
    if (!backend.waitForRequestsTo(kEvaluate, requests)) return ::testing::AssertionFailure() << "no offers request";
    if (!vtest::waitUntil([this] { return !cart.offersLoading(); }))
      return ::testing::AssertionFailure() << "the offers answer was not handled";
    return ::testing::AssertionSuccess();
  }
  Decimal total() const { return cart.invoice().getTotalPriceWithVetAndDiscount(); }

  const QString kEvaluate = QStringLiteral("/api/store/offers/evaluate");
  vtest::FakeBackend backend;
  vel::FakeClock clock;
  // Declared before what it is given, so it outlives them.
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::CartRepoSet repos{http, prefs};
  OrderDetailsCubit cart{repos.repos()};
  std::shared_ptr<OdpApprovalPrompt> prompt = std::make_shared<OdpApprovalPrompt>();
  std::vector<OrderDetailsKind> kinds;
};

TEST_F(OrderDetailsPricingTest, AChangeAsksForOffersOnceAfterTheQuietTimeAndTheAnswerPricesTheInvoice)
{
  vtest::setOffersAnswer(backend, promoAnswer());
  cart.selectOrder(odpLine("1", "100"));
  clock.advance(300);
  cart.selectOrder(odpLine("2", "100"));
  clock.advance(vel::CartPricing::kOffersDebounceMs - 1);
  EXPECT_EQ(evaluateRequests(), 0);
  EXPECT_TRUE(cart.pricing().offersTimerActive());
  EXPECT_FALSE(cart.readyToCharge());
  EXPECT_EQ(total(), odpDec("230"));  // local until the answer

  clock.advance(1);
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(evaluateRequests(), 1);
  EXPECT_EQ(backend.requestsTo(kEvaluate).last().json()["products"].size(), 2u);
  EXPECT_TRUE(cart.hasAppliedOffers());
  EXPECT_TRUE(cart.readyToCharge());
  EXPECT_EQ(total(), odpDec("207"));
  EXPECT_EQ(cart.cart().offerLines.size(), 1u);
  EXPECT_EQ(kinds.back(), OrderDetailsKind::OffersUpdatedState);
  // The offers state itself asks for nothing.
  EXPECT_FALSE(cart.pricing().offersTimerActive());
  clock.advance(vel::CartPricing::kOffersDebounceMs);
  EXPECT_EQ(evaluateRequests(), 1);
}

TEST_F(OrderDetailsPricingTest, AnAnswerForACartThatChangedIsNotChargedAndPaymentWaits)
{
  vtest::setOffersAnswer(backend, promoAnswer(), 200, 300);
  cart.selectOrder(odpLine("1", "100"));
  clock.advance(vel::CartPricing::kOffersDebounceMs);
  ASSERT_TRUE(backend.waitForRequestsTo(kEvaluate, 1));
  EXPECT_FALSE(cart.readyToCharge());

  cart.plusCount(0);  // two units now; the answer on its way saw one
  ASSERT_TRUE(vtest::waitUntil([this] { return !cart.offersLoading(); }));
  EXPECT_FALSE(cart.hasAppliedOffers());
  EXPECT_FALSE(cart.invoice().appliedOffers);
  EXPECT_FALSE(cart.cart().applyOffers);
  EXPECT_FALSE(cart.readyToCharge());
  EXPECT_EQ(total(), odpDec("230"));

  clock.advance(vel::CartPricing::kOffersDebounceMs);
  ASSERT_TRUE(answered(2));
  EXPECT_EQ(backend.requestsTo(kEvaluate).last().json()["products"][0]["quantity"], 2);
  EXPECT_TRUE(cart.hasAppliedOffers());
  EXPECT_TRUE(cart.readyToCharge());
  EXPECT_EQ(total(), odpDec("207"));
}

TEST_F(OrderDetailsPricingTest, ARestoredParkedCartKeepsItsCouponAmount)
{
  vel::SelectedOrderModel parked;
  parked.products = {odpLine("1", "40"), odpLine("2", "60")};
  parked.couponCode = QStringLiteral("SAVE");  // unknown to the back end: a check would drop it
  ASSERT_TRUE(cart.restoreParkedCart(parked, std::nullopt, 7.5));
  vtest::drainEvents();
  EXPECT_EQ(cart.cart().couponCode, "SAVE");
  EXPECT_DOUBLE_EQ(cart.couponValue(), 7.5);
  EXPECT_EQ(cart.invoice().couponDiscount, odpDec("7.5"));
  EXPECT_EQ(cart.invoice().subtotal, Decimal(100));
  EXPECT_FALSE(cart.pricing().state().couponChecking);
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/coupon/validate")).isEmpty());
  // The restored cart asks for its offers afresh.
  EXPECT_TRUE(cart.pricing().offersTimerActive());
  EXPECT_EQ(kinds.back(), OrderDetailsKind::SelectOrderSuccessfuly);
}

TEST_F(OrderDetailsPricingTest, ResetForSessionForgetsThePricing)
{
  // The server switched offers off: they rest for ten minutes.
  vtest::setOffersAnswer(backend, OdpJson{{"enabled", false}});
  cart.selectOrder(odpLine("1", "100"));
  clock.advance(vel::CartPricing::kOffersDebounceMs);
  ASSERT_TRUE(answered(1));
  ASSERT_TRUE(cart.offersOffUntil());
  cart.applyCoupon(QStringLiteral("C5"), Decimal(5));
  EXPECT_FALSE(cart.applyManualDiscount(std::nullopt, QStringLiteral("amount"), QStringLiteral("r"), Decimal(10)));
  EXPECT_EQ(cart.invoice().manualDiscount, Decimal(10));
  kinds.clear();

  cart.resetForSession();
  EXPECT_EQ(kinds, std::vector<OrderDetailsKind>{OrderDetailsKind::RemoveAllOrder});
  EXPECT_FALSE(cart.offersOffUntil());
  EXPECT_EQ(cart.couponValue(), 0);
  EXPECT_FALSE(cart.cart().couponCode);
  EXPECT_FALSE(cart.cart().manualDiscountMode);
  EXPECT_EQ(cart.invoice().couponDiscount, Decimal());
  EXPECT_EQ(cart.invoice().manualDiscount, Decimal());
  EXPECT_FALSE(cart.pricing().offersTimerActive());
  EXPECT_FALSE(cart.offersOffline());

  // The next cashier's first line asks for offers: the rest has ended.
  cart.selectOrder(odpLine("2", "50"));
  EXPECT_TRUE(cart.pricing().offersTimerActive());
}

TEST_F(OrderDetailsPricingTest, ADiscountOverTheCashiersLimitAsksTheManager)
{
  backend.seed()["offers"]["discount_policy"] = OdpJson{{"threshold_pct", 10}};
  backend.seed()["offers"]["approvers"]["m1"] = OdpJson{{"pin", "1234"}, {"name", "Mona"}};
  cart.selectOrder(odpLine("1", "100"));
  const auto submit = [this](const char* pct) {
    const QString v = QString::fromLatin1(pct);
    return vtest::resultOf([this, v] {
      return cart.pricing().submitManualDiscount(QStringLiteral("percent"), v, QStringLiteral("regular"));
    });
  };

  // Within the limit no manager is asked.
  EXPECT_FALSE(submit("5"));
  EXPECT_EQ(prompt->asks, 0);
  EXPECT_EQ(cart.invoice().manualDiscount, Decimal(5));

  // Above it the manager's approval is asked; a cancel applies nothing.
  prompt->cancel = true;
  EXPECT_EQ(submit("20"), QString());
  EXPECT_EQ(prompt->asks, 1);
  EXPECT_EQ(cart.invoice().manualDiscount, Decimal(5));
  EXPECT_FALSE(cart.cart().discountApprovalToken);

  prompt->cancel = false;
  kinds.clear();
  EXPECT_FALSE(submit("20"));
  EXPECT_EQ(prompt->asks, 2);
  EXPECT_EQ(prompt->lastPermission, QStringLiteral("order_discount"));
  EXPECT_EQ(cart.cart().discountApprovalToken, QStringLiteral("approval-1"));
  EXPECT_EQ(cart.cart().discountApproverName, QStringLiteral("Mona"));
  EXPECT_EQ(cart.invoice().manualDiscount, Decimal(20));
  EXPECT_EQ(cart.cart().products[0].manualDiscount, Decimal(20));
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.back(), OrderDetailsKind::GetDiscount);
  EXPECT_FALSE(cart.pricing().state().approvalLapsed);
}

// Pay never ends in silence: while the offers are checked the pay bar says
// so, and when an approval lapsed it asks the manager again.
TEST_F(OrderDetailsPricingTest, ThePayBarSaysWhyPayWaitsAndAsksTheManagerAgain)
{
  backend.seed()["offers"]["discount_policy"] = OdpJson{{"threshold_pct", 10}};
  backend.seed()["offers"]["approvers"]["m1"] = OdpJson{{"pin", "1234"}, {"name", "Mona"}};
  vel::CartPanelModel panel;
  panel.setCart(&cart);
  EXPECT_EQ(panel.payHold(), QString()) << "an empty cart has nothing to wait for";

  cart.selectOrder(odpLine("1", "100"));
  cart.selectOrder(odpLine("2", "100"));
  EXPECT_EQ(panel.payHold(), QStringLiteral("offers"));
  EXPECT_EQ(panel.payHoldText(), vel::translate(QStringLiteral("cartPanel.waitingForOffers")));
  EXPECT_FALSE(cart.readyToCharge());
  clock.advance(vel::CartPricing::kOffersDebounceMs);
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(panel.payHold(), QString());
  EXPECT_TRUE(cart.readyToCharge());

  // 30 off 200 (15 %) approved; with one line left it cuts 30 %.
  ASSERT_FALSE(vtest::resultOf([this] {
    return cart.pricing().submitManualDiscount(QStringLiteral("amount"), QStringLiteral("30"), QStringLiteral("regular"));
  }));
  ASSERT_EQ(prompt->asks, 1);
  cart.removeOrder(1);
  EXPECT_TRUE(cart.pricing().state().approvalLapsed);
  EXPECT_EQ(panel.payHold(), QStringLiteral("approval"));
  EXPECT_EQ(panel.payHoldText(), vel::translate(QStringLiteral("cartPanel.approvalLapsed")));

  panel.askManagerAgain();
  ASSERT_TRUE(vtest::waitUntil([this] { return !cart.pricing().state().approvalLapsed; }));
  EXPECT_EQ(prompt->asks, 2);
  EXPECT_TRUE(cart.cart().discountApprovalToken);
  clock.advance(vel::CartPricing::kOffersDebounceMs);
  ASSERT_TRUE(vtest::waitUntil([&] { return panel.payHold().isEmpty(); }));
  EXPECT_TRUE(cart.readyToCharge());
}

// A coupon the server drops on its check against a changed cart is named in
// the panel with the server's reason, until the cashier taps it away.
TEST_F(OrderDetailsPricingTest, ADroppedCouponIsNamedInThePanel)
{
  backend.seed()["offers"]["coupons"]["FIX5"] = OdpJson{{"type", "fixed"}, {"value", 5}, {"min_subtotal", 120}};
  vel::CartPanelModel panel;
  panel.setCart(&cart);
  cart.selectOrder(odpLine("1", "100"));
  cart.selectOrder(odpLine("2", "50"));
  ASSERT_FALSE(vtest::resultOf([this] { return cart.pricing().validateAndApplyCoupon(QStringLiteral("FIX5")); }));
  EXPECT_EQ(panel.couponCode(), QStringLiteral("FIX5"));
  EXPECT_EQ(panel.couponNotice(), QString());

  cart.removeOrder(1);
  ASSERT_TRUE(vtest::waitUntil([&] { return !panel.couponNotice().isEmpty(); }));
  EXPECT_EQ(panel.couponCode(), QString());
  ASSERT_TRUE(cart.pricing().state().couponError);
  EXPECT_EQ(panel.couponNotice(),
            vel::translateNamed(QStringLiteral("cartPanel.couponDropped"),
                                {{"code", "FIX5"}, {"reason", *cart.pricing().state().couponError}}));
  EXPECT_FALSE(cart.pricing().state().couponError->isEmpty());
  panel.dismissCouponNotice();
  EXPECT_EQ(panel.couponNotice(), QString());
}

// The dialogs the holder makes work on its own pricing: a validated coupon
// goes onto the cart, an applied voucher shows in the cart's offers panel.
TEST_F(OrderDetailsPricingTest, TheCouponAndVoucherDialogsWorkOnThisCart)
{
  backend.seed()["offers"]["coupons"]["SAVE10"] = OdpJson{{"type", "fixed"}, {"value", 10}};
  backend.seed()["offers"]["vouchers"]["GOOD"] = OdpJson{{"code", "GOOD"}};
  vtest::setOffersAnswer(backend, promoAnswer());
  cart.selectOrder(odpLine("1", "100"));

  std::unique_ptr<vel::CouponCubit> coupon(cart.newCouponDialog());
  coupon->setCouponText(QStringLiteral("SAVE10"));
  cart.checkCoupon(coupon.get());
  ASSERT_TRUE(vtest::waitUntil([this] { return cart.couponValue() == 10; }));
  EXPECT_EQ(cart.cart().couponCode, "SAVE10");
  EXPECT_EQ(cart.invoice().couponDiscount, Decimal(10));
  cart.removeCoupon();
  EXPECT_EQ(cart.couponValue(), 0);

  std::unique_ptr<vel::VoucherDialogModel> voucher(cart.newVoucherDialog());
  QSignalSpy applied(voucher.get(), &vel::VoucherDialogModel::applied);
  voucher->submit(QStringLiteral("good"));
  ASSERT_TRUE(vtest::waitUntil([&] { return applied.count() == 1; })) << voucher->error().toStdString();
  EXPECT_EQ(cart.voucherCode(), QStringLiteral("GOOD"));
  EXPECT_FALSE(cart.offersPanel()->voucherPillText().isEmpty());
  EXPECT_TRUE(cart.offersPanel()->offersApplied());
}

}  // namespace
