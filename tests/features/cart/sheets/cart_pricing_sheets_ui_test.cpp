// The cart's pricing sheets through the live cart holder and the pricing it
// owns, against the fake back end, on a FakeClock so the offers debounce
// waits for the test: the voucher and coupon dialogs, the
// manual discount within the limit and above it with a scripted manager
// approval, and a line price override.
#include "cart_sheets_fixture.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"

#include "core/time/clock.h"
#include "features/offers/presentation/cart_pricing.h"
#include "offers_routes.h"

using cart_sheets_test::CartSheetsUiFixture;
using cart_sheets_test::sheetsTestLine;
using PricingSheetsJson = nlohmann::ordered_json;

namespace {

// Approves as manager m1 with PIN 1234 and counts the asks.
class PricingSheetsPrompt final : public vel::DiscountApprovalPrompt {
 public:
  int asks = 0;
  std::optional<QString> lastError;
  // The three texts are not used. verify gives back an error text, or no value when the approval
  // is accepted, and ask returns true only for the latter.
  QCoro::Task<bool> ask(QString, QString, QString, Verify verify) override
  {
    // Counted before the check, so an ask that ends in a refusal counts as well.
    ++asks;
    // A local of the coroutine, so it lives on across the await until verify has answered.
    vel::ManagerApprovalEntry entry{QStringLiteral("m1"), QStringLiteral("1234")};
    lastError = co_await verify(entry);
    co_return !lastError.has_value();
  }
};

class CartPricingSheetsUiTest : public CartSheetsUiFixture {
 protected:
  void SetUp() override
  {
    // The base goes first, because the steps below already use its prefs, backend and cart.
    CartSheetsUiFixture::SetUp();
    // A cashier who may give discounts and change prices (up to the limit).
    const PricingSheetsJson login = {
        {"access_token", "t"},
        {"user", {{"id", "101"}, {"store_id", "1"}, {"store", {{"id", "1"}}},
                  {"permission_names", PricingSheetsJson::array({"order_discount"})}}}};
    QFuture<bool> signedIn = vel::CachingData::cacheUserDataInfo(prefs, vel::LoginModel::fromJson(login));
    // The login is stored asynchronously. Without the wait, a sheet could open before the
    // cashier's permission is in the prefs.
    ASSERT_TRUE(vtest::waitUntil([&] { return signedIn.isFinished(); }));
    vtest::installOffersRoutes(backend);
    PricingSheetsJson& offers = backend.seed()["offers"];
    // Sets the limit for the tests below: 5 % passes without a manager and 20 % needs one. The
    // price cut from 20 to 18 is exactly 10 % and is not asked about, so the limit itself is still
    // allowed.
    offers["discount_policy"] = PricingSheetsJson{{"threshold_pct", 10}};
    // The same id and PIN that the scripted prompt enters, so its approval is accepted.
    offers["approvers"]["m1"] = PricingSheetsJson{{"pin", "1234"}, {"name", "Mona"}};
    cart->pricing().setApprovalPrompt(prompt);
  }
  void TearDown() override
  {
    // The view goes first, before the base takes down the rest of the fixture.
    view.reset();
    CartSheetsUiFixture::TearDown();
  }
  // Lines as the menu adds them: the holder prices the invoice.
  void lines(const std::vector<vel::SelectOrderProductModel>& list)
  {
    for (const auto& l : list) cart->selectOrder(l);
  }
  void loadPricing(QSize size = {1000, 800}) { load({}, size); }
  int requestsTo(const char* path) { return int(backend.requestsTo(QString::fromLatin1(path)).size()); }

  vel::FakeClock clock;
  // The pricing and the test share this object, so the test can read the number of asks after a
  // sheet has closed.
  std::shared_ptr<PricingSheetsPrompt> prompt = std::make_shared<PricingSheetsPrompt>();
};

}  // namespace

TEST_F(CartPricingSheetsUiTest, AVoucherIsRefusedWhenUsedAndAppliedWhenActive)
{
  PricingSheetsJson& vouchers = backend.seed()["offers"]["vouchers"];
  vouchers["USED1"] = PricingSheetsJson{{"code", "USED1"}, {"status", "used"}};
  vouchers["AB12"] = PricingSheetsJson::parse(R"({"code": "ab12", "status": "active", "title": "Free coffee"})");
  // The answer fits the one line of 100: less 9 for the voucher is 91, and with 13.65 tax that
  // makes 104.65.
  vtest::setOffersAnswer(backend, PricingSheetsJson::parse(R"({"enabled": true,
    "lines": [{"source": "voucher", "title": "Free coffee", "amount": 9}], "tax": {"amount": 13.65}, "total": 104.65})"));
  lines({sheetsTestLine("1", "Latte", "100")});
  loadPricing();

  cartSheets.openVoucher();
  type(QStringLiteral("voucher-field"), QStringLiteral("used1"));
  click(QStringLiteral("voucher-apply"));
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("voucher-error")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("voucher-error")), vel::translate(QStringLiteral("offers.err_voucher_used")));
  EXPECT_EQ(openSheet(), QStringLiteral("voucher"));
  // A refused voucher is not tried on the cart. Adding the line has sent no request either,
  // because the offers debounce waits on the fake clock, which this test does not move.
  EXPECT_EQ(requestsTo("/api/store/offers/evaluate"), 0);
  shot("cart_sheet_voucher_refused_en.png");

  // The field still holds the refused code, so the new text has to replace it. From "voucher: ab
  // 12" the prefix and the space are dropped and the letters raised, which gives AB12.
  type(QStringLiteral("voucher-field"), QStringLiteral("voucher: ab 12"), true);
  click(QStringLiteral("voucher-apply"));
  ASSERT_TRUE(waitClosed());
  EXPECT_EQ(cart->pricing().state().voucherCode, std::optional<QString>(QStringLiteral("AB12")));
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/offers/evaluate")).last().json()["voucher_code"], "AB12");
}

TEST_F(CartPricingSheetsUiTest, ACouponIsPickedFromTheCustomersChipsAfterARefusedCode)
{
  PricingSheetsJson& offers = backend.seed()["offers"];
  // The coupon is seeded twice: under customer 501 for the chips in the sheet, and under its own
  // code for the check when it is applied.
  offers["eligible_coupons"]["501"] = PricingSheetsJson::parse(R"([{"code": "SAVE10", "type": "fixed", "value": 10}])");
  offers["coupons"]["SAVE10"] = PricingSheetsJson{{"type", "fixed"}, {"value", 10}};
  lines({sheetsTestLine("1", "Latte", "60"), sheetsTestLine("2", "Cake", "40")});
  // Set before the sheet opens, since the chips are those of the cart's customer.
  cart->cart().customerId = QStringLiteral("501");
  loadPricing();

  // The coupon dialog is reached from the discount sheet's coupon link.
  cartSheets.openManualDiscount();
  click(QStringLiteral("discount-coupon-link"));
  ASSERT_TRUE(vtest::waitUntil([&] { return openSheet() == u"coupon"; }));
  ASSERT_TRUE(waitFor(QStringLiteral("cart-sheet-coupon-chip-SAVE10")));
  // The coupon sheet takes the place of the discount sheet and does not lie on top of it, so the
  // discount's button is gone.
  EXPECT_FALSE(find(QStringLiteral("discount-apply")));
  // This code is not seeded, so the back end refuses it. The sheet stays open with the error, and
  // the cart keeps no code.
  type(QStringLiteral("cart-sheet-coupon-field"), QStringLiteral("NOPE"));
  click(QStringLiteral("cart-sheet-coupon-apply"));
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("cart-sheet-coupon-error")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-coupon-error")), QStringLiteral("Invalid coupon"));
  EXPECT_FALSE(cart->cart().couponCode);
  shot("cart_sheet_coupon_en.png");

  // The chip applies its coupon in one click, without the field or the apply button, and the
  // earlier refusal does not stand in its way.
  click(QStringLiteral("cart-sheet-coupon-chip-SAVE10"));
  ASSERT_TRUE(waitClosed());
  EXPECT_EQ(cart->cart().couponCode, std::optional<QString>(QStringLiteral("SAVE10")));
  EXPECT_EQ(cart->invoice().couponDiscount, vel::Decimal(10));
  const PricingSheetsJson sent = backend.requestsTo(QStringLiteral("/api/store/coupon/validate")).last().json();
  EXPECT_EQ(sent["code"], "SAVE10");
  // The customer is sent along with the code, so the check can depend on who is buying.
  EXPECT_EQ(sent["customer_id"], "501");
}

TEST_F(CartPricingSheetsUiTest, AManualDiscountWithinTheLimitAndOneAManagerApproves)
{
  lines({sheetsTestLine("1", "Latte", "60"), sheetsTestLine("2", "Cake", "40")});
  loadPricing();

  cartSheets.openManualDiscount();
  ASSERT_TRUE(waitFor(QStringLiteral("discount-apply")));
  // The sheet appears while it is still loading, and until then its button has no action. A click
  // made too early would be lost and the wait for closing would fail.
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("discount-apply"))->property("loading").toBool() &&
                                            find(QStringLiteral("discount-apply"))->property("hasAction").toBool(); }));
  click(QStringLiteral("cart-sheet-discount-quick-5"));
  click(QStringLiteral("discount-reason-regular"));
  // The lines add up to 60 + 40 = 100, so 5 % takes off 5.00 and leaves 95.00.
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-discount-preview")),
            vel::translateNamed(QStringLiteral("discountSheet.preview"),
                                {{"amount", "5.00"}, {"pct", "5.0"}, {"after", "95.00"}}));
  EXPECT_EQ(find(QStringLiteral("cart-sheet-discount-status"))->property("status").toString(), QStringLiteral("withinLimit"));
  shot("cart_sheet_manual_discount_en.png");
  click(QStringLiteral("discount-apply"));
  ASSERT_TRUE(waitClosed());
  // 5 % is under the limit of 10, so the discount is stored without an ask.
  EXPECT_EQ(prompt->asks, 0);
  EXPECT_EQ(cart->cart().manualDiscountMode, std::optional<QString>(QStringLiteral("percent")));
  EXPECT_EQ(cart->invoice().manualDiscount, vel::Decimal(5));

  // Reopened: the stored value and reason; 20 % is above the limit of 10.
  cartSheets.openManualDiscount();
  ASSERT_TRUE(waitFor(QStringLiteral("discount-value")));
  EXPECT_EQ(textOf(QStringLiteral("discount-value")), QStringLiteral("5"));
  EXPECT_TRUE(find(QStringLiteral("discount-reason-regular"))->property("selected").toBool());
  // A reopened sheet has to become ready again before its button can be used, just as on the first
  // opening.
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("discount-apply"))->property("hasAction").toBool(); }));
  type(QStringLiteral("discount-value"), QStringLiteral("20"), true);
  EXPECT_EQ(find(QStringLiteral("cart-sheet-discount-status"))->property("status").toString(), QStringLiteral("overLimit"));
  // Above the limit the same button changes its label, so the cashier knows before the click that
  // a manager is needed.
  EXPECT_EQ(find(QStringLiteral("discount-apply"))->property("label").toString(),
            vel::translate(QStringLiteral("discountSheet.askManager")));
  shot("cart_sheet_manual_discount_over_limit_en.png");
  click(QStringLiteral("discount-apply"));
  // One click covers the whole way: the prompt is asked, its entry is verified, the discount is
  // stored and the sheet closes.
  ASSERT_TRUE(waitClosed());
  EXPECT_EQ(prompt->asks, 1);
  // The token and the approver are kept in the cart with the discount, so it stays known who
  // allowed it.
  EXPECT_EQ(cart->cart().discountApprovalToken, std::optional<QString>(QStringLiteral("approval-1")));
  EXPECT_EQ(cart->cart().discountApproverId, std::optional<QString>(QStringLiteral("m1")));
  EXPECT_EQ(cart->invoice().manualDiscount, vel::Decimal(20));
  // The PIN goes out in the approval request, so the decision lies with the back end and not with
  // the sheet.
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/discount-approvals")).last().json()["supervisor_pin"], "1234");
}

TEST_F(CartPricingSheetsUiTest, ALinePriceIsOverriddenAndTheCatalogPriceRestored)
{
  // With a quantity of 2, the unit price and the price of the line differ, so a mix-up of the two
  // would show.
  lines({sheetsTestLine("1", "Latte", "20", 2)});
  loadPricing();

  cartSheets.openLinePrice(0);
  ASSERT_TRUE(waitFor(QStringLiteral("price-new")));
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-price-catalog")),
            vel::translateNamed(QStringLiteral("priceSheet.catalog"), {{"price", "20.00"}}));
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("price-save"))->property("hasAction").toBool(); }));
  // Going from 20 to 18 cuts 2 of 20, which is 10.0 %.
  type(QStringLiteral("price-new"), QStringLiteral("18"));
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-price-cut")),
            vel::translateNamed(QStringLiteral("priceSheet.cut"), {{"pct", "10.0"}}));
  // No reason yet: refused under the sheet.
  click(QStringLiteral("price-save"));
  // The sheet stays open and keeps the typed price, so picking a reason and saving again is
  // enough.
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("cart-sheet-price-error")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-price-error")), vel::translate(QStringLiteral("discountSheet.reasonRequired")));
  click(QStringLiteral("price-reason-damaged"));
  shot("cart_sheet_line_price_en.png");
  click(QStringLiteral("price-save"));
  ASSERT_TRUE(waitClosed());
  EXPECT_EQ(prompt->asks, 0);
  EXPECT_EQ(line(0).priceOverride, std::optional<vel::Decimal>(vel::Decimal(18)));
  EXPECT_EQ(line(0).priceReason, std::optional<QString>(QStringLiteral("damaged")));
  // The override is for one unit: 18 × 2 = 36.0 for the line.
  EXPECT_EQ(line(0).price, QStringLiteral("36.0"));

  // Reopened: the override with 2 decimals; restore puts the catalog back.
  cartSheets.openLinePrice(0);
  ASSERT_TRUE(waitFor(QStringLiteral("price-new")));
  EXPECT_EQ(textOf(QStringLiteral("price-new")), QStringLiteral("18.00"));
  click(QStringLiteral("cart-sheet-price-secondary"));
  ASSERT_TRUE(waitClosed());
  // Restoring clears the override and does not set it to 20, so the line counts as not overridden
  // again.
  EXPECT_FALSE(line(0).priceOverride);
  EXPECT_EQ(line(0).initialPrice, QStringLiteral("20"));
}

// Amounts typed with Arabic-Indic digits and the Arabic decimal separator
// reach the sheets as numbers.
TEST_F(CartPricingSheetsUiTest, ArabicDigitsAreTypedIntoTheDiscountAndPriceFields)
{
  lines({sheetsTestLine("1", "Latte", "60"), sheetsTestLine("2", "Cake", "40")});
  loadPricing();

  cartSheets.openManualDiscount();
  ASSERT_TRUE(waitFor(QStringLiteral("discount-apply")));
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("discount-apply"))->property("hasAction").toBool(); }));
  // In amount mode the typed value is money and not a percentage. On a cart of 100 the two happen
  // to be equal: 7.50 off is 7.5 %.
  click(QStringLiteral("discount-mode-amount"));
  // U+066B has to be read as a decimal point; if it were skipped, the digits would give 75 and not
  // 7.5.
  type(QStringLiteral("discount-value"), QString::fromUtf8("\u0667\u066B\u0665"));  // ٧٫٥
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-discount-preview")),
            vel::translateNamed(QStringLiteral("discountSheet.preview"),
                                {{"amount", "7.50"}, {"pct", "7.5"}, {"after", "92.50"}}));
  click(QStringLiteral("discount-reason-regular"));
  click(QStringLiteral("discount-apply"));
  ASSERT_TRUE(waitClosed());
  EXPECT_EQ(cart->invoice().manualDiscount, *vel::Decimal::parse("7.5"));

  // Index 1 is the second line, Cake at 40.
  cartSheets.openLinePrice(1);
  ASSERT_TRUE(waitFor(QStringLiteral("price-new")));
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("price-save"))->property("hasAction").toBool(); }));
  // The Persian digits are a Unicode range of their own, apart from the Arabic-Indic ones typed
  // above, so both have to be understood. The result is 38, and 2 off 40 is a cut of 5.0 %.
  type(QStringLiteral("price-new"), QString::fromUtf8("\u06F3\u06F8"));  // Persian ۳۸
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-price-cut")),
            vel::translateNamed(QStringLiteral("priceSheet.cut"), {{"pct", "5.0"}}));
  click(QStringLiteral("price-reason-damaged"));
  click(QStringLiteral("price-save"));
  ASSERT_TRUE(waitClosed());
  EXPECT_EQ(line(1).priceOverride, std::optional<vel::Decimal>(vel::Decimal(38)));
}
