// The invoice of the live cart: the signed-in store's and branch's tax
// settings, discounts and fees, applied offers, currency rounding and the
// floor at zero.
#include <gtest/gtest.h>

#include "../../core/tax/money_fixture.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Fixture for the controller tests: it adds two shortcuts to the sign-in, tax rule and preference
// helpers of the base class. Tests work on the controller that invoice() returns and set the
// cart's figures straight on its fields.
class InvoiceTest : public vtest::MoneyTest {
 protected:
  // Signs in a store whose only branch is the given one, which makes that branch the active one.
  // No VAT rate is passed, so the tests count on the 15 % that StoreSetup brings.
  INVOICEController& signedInWith(const Json& branch, const char* currency = "SAR")
  {
    vtest::StoreSetup s;
    s.currency = currency;
    s.branches = Json::array({branch});
    signIn(s);
    return invoice();
  }
  // Unlike a real answer, the tax is given by itself and no tax lines are filled in, so a test can
  // state totals that do not follow from each other.
  static AppliedOffers offers(const char* subtotal, const char* discountTotal, const char* total, const char* tax)
  {
    AppliedOffers o;
    o.subtotal = vtest::dec(subtotal);
    o.discountTotal = vtest::dec(discountTotal);
    o.total = vtest::dec(total);
    o.taxAmount = vtest::dec(tax);
    return o;
  }
};

TEST_F(InvoiceTest, BranchPricingFieldsReadLeniently)
{
  // Text counts as true only as "1" or "true" in some letter case, without trimming: " true" and
  // "yes" are both false. Among numbers, zero is false and the others here, 2.5 included, are
  // true.
  const std::vector<std::pair<Json, bool>> inclusive = {
      {"True", true}, {"1", true},   {1, true},    {true, true},  {2.5, true},
      {"yes", false}, {0, false},    {"0", false}, {nullptr, false}, {false, false}, {" true", false},
  };
  for (const auto& [v, want] : inclusive) EXPECT_EQ(INVOICEController::readVatInclusive(v), want) << v.dump();

  // The percentage is held within 0 to 100 (150 reads as 100, -3 as 0), and text that is no number
  // or a null means no service charge.
  const std::vector<std::pair<Json, const char*>> service = {
      {"12.5", "12.5"}, {12.5, "12.5"}, {150, "100"}, {-3, "0"}, {"abc", "0"}, {nullptr, "0"}, {"100", "100"},
  };
  for (const auto& [v, want] : service)
    EXPECT_EQ(INVOICEController::readServiceChargePct(v), vtest::dec(want)) << v.dump();

  // Through the signed-in branch.
  auto& inv = signedInWith(Json{{"id", 11}, {"vat_inclusive_pricing", "1"}, {"service_charge_pct", "12.5"}});
  EXPECT_TRUE(inv.vatInclusive());
  EXPECT_EQ(inv.serviceChargePct(), vtest::dec("12.5"));
  EXPECT_EQ(inv.branchId(), QString("11"));
}

TEST_F(InvoiceTest, ActiveBranchAndStoreSettings)
{
  vtest::StoreSetup s;
  // One id is a number and the other is text on purpose: both must match an id that the
  // preferences hold as text.
  s.branches = Json::array({Json{{"id", 11}, {"service_charge_pct", 5}}, Json{{"id", "12"}, {"service_charge_pct", 7}}});
  signIn(s);
  EXPECT_EQ(invoice().serviceChargePct(), 5) << "the user's branch";
  prefs.putString("branch_id", "12");
  EXPECT_EQ(invoice().serviceChargePct(), 7) << "the stored branch id comes first";
  // With two branches there is no sensible fallback, so no branch is active and the service charge
  // drops to 0, while branchId() still reports the stored 99.
  prefs.putString("branch_id", "99");
  EXPECT_FALSE(invoice().activeBranch()) << "no match among two branches";
  EXPECT_EQ(invoice().serviceChargePct(), 0);
  EXPECT_EQ(invoice().branchId(), QString("99"));

  // With a single branch the fallback is clear: its settings apply and branchId() gives that
  // branch's own id, 30.
  s.branches = Json::array({Json{{"id", 30}, {"service_charge_pct", 9}}});
  signIn(s);
  EXPECT_EQ(invoice().serviceChargePct(), 9) << "no match, but the only branch";
  EXPECT_EQ(invoice().branchId(), QString("30"));
  EXPECT_EQ(invoice().storeVatPercent(), 15);
  EXPECT_EQ(invoice().vet(), 15) << "no rules: the store's VAT";

  // The branch id chooses the branch's rules.
  storeRules(Json::array({rule("vat", 15, nullptr, "2020-01-01"), rule("vat", 5, "30", "2024-01-01"),
                          rule("fee", 1, "30", "2024-01-01")}));
  // The 5 comes from the rule tied to branch 30 and replaces the store-wide 15. Rules of a type
  // other than VAT end up in extraTaxes(), here the fee tied to the same branch.
  EXPECT_EQ(invoice().vet(), 5);
  ASSERT_EQ(invoice().extraTaxes().size(), 1);
  EXPECT_EQ(invoice().extraTaxes()[0].type, QString("fee"));
}

TEST_F(InvoiceTest, NobodySignedIn)
{
  auto& inv = invoice();
  // Three decimals on purpose: without a store the controller falls back to two, and the half cent
  // rounds up to 10.01 in both the number and the text. With no VAT and no service charge the
  // total equals the subtotal.
  inv.subtotal = vtest::dec("10.005");
  EXPECT_FALSE(inv.storeId());
  EXPECT_EQ(inv.vet(), 0);
  EXPECT_FALSE(inv.vatInclusive());
  EXPECT_EQ(inv.serviceChargePct(), 0);
  EXPECT_EQ(inv.decimals(), 2);
  EXPECT_EQ(inv.getTotalPriceWithVetAndDiscount(), vtest::dec("10.01"));
  EXPECT_EQ(inv.calcTotalVat(), 0);
  EXPECT_EQ(inv.getTotalPrice(), QString("10.01"));
}

TEST_F(InvoiceTest, DiscountsAndDeliveryFee)
{
  auto& inv = signedInWith(Json{{"id", 11}});
  // Discounts of 40 + 20 exceed the 50 in the cart. The base stops at 0 before the fee is added; a
  // floor on the final sum alone would give 50 - 60 + 12.50 = 2.50.
  inv.subtotal = 50;
  inv.couponDiscount = 40;
  inv.manualDiscount = 20;
  inv.deliveryFee = vtest::dec("12.5");
  EXPECT_EQ(inv.getTotalPriceWithVetAndDiscount(), vtest::dec("12.5")) << "base 0: the fee alone";
  EXPECT_EQ(inv.calcTotalVat(), 0);

  inv.couponDiscount = 0;
  inv.manualDiscount = 0;
  EXPECT_EQ(inv.getTotalPriceWithVetAndDiscount(), vtest::dec("70")) << "57.50 plus the untaxed fee";
  EXPECT_EQ(inv.calcTotalVat(), vtest::dec("7.5"));

  // A fee or discount that outlived reset() would leak into the next cart, which is why the total
  // is checked as well as the fields.
  inv.reset();
  EXPECT_EQ(inv.subtotal, 0);
  EXPECT_EQ(inv.deliveryFee, 0);
  EXPECT_FALSE(inv.appliedOffers);
  EXPECT_EQ(inv.getTotalPriceWithVetAndDiscount(), 0);
}

TEST_F(InvoiceTest, RoundsToTheStoreCurrency)
{
  // 15 % of 6.70 is exactly 1.005: 1.01 on exact money.
  auto& sar = signedInWith(Json{{"id", 11}});
  // The total is 6.70 + 1.005 = 7.705, rounded up to 7.71, so it matches the subtotal plus the VAT
  // shown. A rate or amount held in binary floating point could fall just under the half and lose
  // the cent.
  sar.subtotal = vtest::dec("6.70");
  EXPECT_EQ(sar.calcTotalVat(), vtest::dec("1.01"));
  EXPECT_EQ(sar.getTotalPriceWithVetAndDiscount(), vtest::dec("7.71"));

  auto& kwd = signedInWith(Json{{"id", 11}}, "KWD");
  // Four decimals in a three-decimal currency: VAT is 0.185175 and shows as 0.185, the total is
  // 1.419675 and shows as 1.420, and the subtotal text rounds its half up to 1.235.
  kwd.subtotal = vtest::dec("1.2345");
  EXPECT_EQ(kwd.decimals(), 3);
  EXPECT_EQ(kwd.calcTotalVat(), vtest::dec("0.185"));
  EXPECT_EQ(kwd.getTotalPriceWithVetAndDiscount(), vtest::dec("1.42"));
  EXPECT_EQ(kwd.getTotalPrice(), QString("1.235"));

  auto& jpy = signedInWith(Json{{"id", 11}, {"service_charge_pct", "12.5"}}, "JPY");
  // Service is 12.5 % of 333 = 41.625, shown as 42. VAT is taken from the unrounded 374.625, which
  // gives 56.19 and shows as 56; the total of 430.82 becomes 431.
  jpy.subtotal = 333;
  EXPECT_EQ(jpy.serviceChargeAmount(), 42);
  EXPECT_EQ(jpy.calcTotalVat(), 56);
  EXPECT_EQ(jpy.getTotalPriceWithVetAndDiscount(), 431);
  EXPECT_EQ(jpy.getTotalPrice(), QString("333"));
}

TEST_F(InvoiceTest, TaxLinesShowOnlyWhenTheyAddUp)
{
  auto& inv = signedInWith(Json{{"id", 11}});
  storeRules(Json::array({rule("vat", 15, nullptr, "2020-01-01"), rule("tourism", 2.5, nullptr, "2020-01-01")}));
  inv.subtotal = 100;
  ASSERT_EQ(inv.cartTaxLines().size(), 2);

  // 100 + 15 + 2.50 = 117.50, and the two lines set next add up to exactly the 17.50 of tax, so
  // the server's breakdown is shown as it came.
  AppliedOffers o = offers("100", "0", "117.50", "17.50");
  o.taxLines = {TaxLine::vat(15, 15), TaxLine{"tourism", std::nullopt, std::nullopt, vtest::dec("2.5"), vtest::dec("2.5")}};
  inv.appliedOffers = o;
  EXPECT_EQ(inv.cartTaxLines(), o.taxLines);
  // The lines now sum to 17.489 against a tax of 17.50. A breakdown that contradicts the printed
  // tax is dropped whole; the engine's own lines do not take its place.
  o.taxLines[1].amount = vtest::dec("2.489");  // 0.011 short
  inv.appliedOffers = o;
  EXPECT_TRUE(inv.cartTaxLines().isEmpty());
  o.taxLines.removeLast();
  inv.appliedOffers = o;
  EXPECT_TRUE(inv.cartTaxLines().isEmpty()) << "one line: the total alone";
}

TEST_F(InvoiceTest, OffersTakeTheManualDiscountCappedAtThePostOfferBase)
{
  auto& inv = signedInWith(Json{{"id", 11}});
  // The cart's figure is taken as it is (the cart measured it against the
  // post-offer base); with VAT: 207 - 20 * 1.15 on a 200 cart whose offers
  // took 20.
  inv.subtotal = 200;
  inv.couponDiscount = 5;  // carried by the offers request, not used here
  inv.deliveryFee = 9;     // likewise
  // 200 - 20 = 180, plus 15 % (27) is 207. The 180 is also the most a manual discount can take.
  inv.appliedOffers = offers("200", "20", "207", "27");
  const struct {
    const char* manual;
    const char* total;
    const char* tax;
  } cases[] = {
      {"20", "184", "24"},     // "20 off" stays 20, not 18
      {"18", "186.3", "24.3"}, // "10 %" as the cart spreads it
      {"180", "0", "0"},       // all that the offers left
      {"500", "0", "0"},       // never more than that
  };
  // Only the manual discount changes between passes, and the getters must follow it. For 20 the
  // total loses 20 * 1.15 = 23 and the tax loses 3: 207 - 23 = 184 and 27 - 3 = 24. For 500 the
  // cap makes it 180, worth 207 with tax, so nothing remains.
  for (const auto& c : cases) {
    inv.manualDiscount = vtest::dec(c.manual);
    EXPECT_EQ(inv.getTotalPriceWithVetAndDiscount(), vtest::dec(c.total)) << c.manual;
    EXPECT_EQ(inv.calcTotalVat(), vtest::dec(c.tax)) << c.manual;
  }
  EXPECT_EQ(inv.serviceChargeAmount(), 0) << "from the local engine";

  inv.subtotal = 100;
  inv.manualDiscount = 10;
  // The server's total of 5 is lower than its own subtotal suggests, so the cap of 100 does not
  // help here: the floor at zero has to catch 5 - 11.50 and, for the tax, 1 - 1.50.
  inv.appliedOffers = offers("100", "0", "5", "1");
  EXPECT_EQ(inv.getTotalPriceWithVetAndDiscount(), 0) << "5 less 11.50, clamped";
  EXPECT_EQ(inv.calcTotalVat(), 0);
  inv.appliedOffers = offers("100", "120", "0", "0");
  EXPECT_EQ(inv.getTotalPriceWithVetAndDiscount(), 0) << "discounts above the subtotal leave no base";

  // Without a manual discount the server's figures stand as they are.
  inv.manualDiscount = 0;
  // Only rounding to the currency touches them: 69.004 goes down to 69.00 and 9.005 goes up to
  // 9.01.
  inv.appliedOffers = offers("100", "40", "69.004", "9.005");
  EXPECT_EQ(inv.getTotalPriceWithVetAndDiscount(), vtest::dec("69"));
  EXPECT_EQ(inv.calcTotalVat(), vtest::dec("9.01"));

  // Inclusive: the share's tax is the part inside it, as one exact fraction
  // (36.666… with 10 % service is 40.333…; 15/115 of it is tax).
  auto& incl = signedInWith(Json{{"id", 11}, {"vat_inclusive_pricing", true}, {"service_charge_pct", 10}});
  incl.subtotal = 110;
  // The price includes VAT, so the discount gains the 10 % service but no tax on top: 36.666667 *
  // 1.1 = 40.33. 121 - 40.33 gives 80.67, and 15.78 less the 5.26 of tax inside the discount gives
  // 10.52.
  incl.manualDiscount = *Decimal::parse("36.666667");
  incl.appliedOffers = offers("110", "0", "121", "15.78");
  EXPECT_EQ(incl.getTotalPriceWithVetAndDiscount(), vtest::dec("80.67")) << "121 - 40.333…";
  EXPECT_EQ(incl.calcTotalVat(), vtest::dec("10.52")) << "15.78 - 5.2608…";
}

}  // namespace

}  // namespace vel
