// The money rules of the cart's discounts: the spread over the lines, the
// deepest cut, the policy's approval test, typed amounts, voucher codes and
// the error texts' keys.
#include <gtest/gtest.h>

#include "features/offers/domain/pricing_rules.h"
#include "features/sale/discount_policy.h"
#include "features/sale/cart_line.h"

namespace {

using vel::Decimal;
namespace PR = vel::PricingRules;

Decimal prDec(const char* t) { return *Decimal::parse(t); }

std::vector<Decimal> prList(std::initializer_list<const char*> texts)
{
  std::vector<Decimal> out;
  for (const char* t : texts) out.push_back(prDec(t));
  return out;
}

// totals and shares run in parallel, one entry for each line; decimals is the number of places the
// currency has.
struct SpreadCase {
  const char* name;
  std::vector<Decimal> totals;
  Decimal discount;
  int decimals;
  std::vector<Decimal> shares;
};

TEST(PricingRules, SpreadAllocatesMinorUnitsByLargestRemainder)
{
  const std::vector<SpreadCase> cases = {
      {"10% of 33.33 + 33.33 + 33.34", prList({"33.33", "33.33", "33.34"}), prDec("10"), 2,
       prList({"3.33", "3.33", "3.34"})},
      {"equal lines, the later line takes the odd unit", prList({"1", "1", "1"}), prDec("1"), 2,
       prList({"0.33", "0.33", "0.34"})},
      {"9 and 1 share 5 exactly", prList({"9", "1"}), prDec("5"), 2, prList({"4.5", "0.5"})},
      {"one line takes it all", prList({"12.5"}), prDec("3.21"), 2, prList({"3.21"})},
      {"a remainder of several units", prList({"1", "1", "1", "1", "1", "1", "1"}), prDec("0.05"), 2,
       prList({"0", "0", "0.01", "0.01", "0.01", "0.01", "0.01"})},
      {"three-decimal currency", prList({"1.000", "2.000"}), prDec("1.000"), 3, prList({"0.333", "0.667"})},
      {"no decimals", prList({"100", "100", "100"}), prDec("100"), 0, prList({"33", "33", "34"})},
      {"a discount equal to the subtotal", prList({"7.25", "2.75"}), prDec("10"), 2, prList({"7.25", "2.75"})},
      {"a discount above the subtotal is capped", prList({"50", "30"}), prDec("1000"), 2, prList({"50", "30"})},
      {"the discount is rounded to the currency first", prList({"10", "10"}), prDec("1.005"), 2,
       prList({"0.5", "0.51"})},
      {"a line of 0 gets nothing", prList({"0", "10"}), prDec("2"), 2, prList({"0", "2"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto shares = PR::spread(c.totals, c.discount, c.decimals);
    // Fatal, because the loop indexes the expected shares and the totals by the same i.
    ASSERT_EQ(shares.size(), c.shares.size());
    Decimal sum;
    Decimal expectedSum;
    for (std::size_t i = 0; i < shares.size(); ++i) {
      EXPECT_EQ(shares[i], c.shares[i]) << "line " << i;
      // A share above its line's total would make the line's price negative.
      EXPECT_LE(shares[i], c.totals[i]) << "line " << i;
      sum += shares[i];
      expectedSum += c.shares[i];
    }
    // Compared with the expected shares and not with the discount, since 1000 is capped at 80 and
    // 1.005 is first rounded to 1.01.
    EXPECT_EQ(sum, expectedSum);
  }
}

TEST(PricingRules, SpreadSumsToTheDiscountOnManyUnevenLines)
{
  // Lines of 1.07, 2.14 and so on up to 39.59 add up to 752.21, which is above the four discounts
  // tried, so the shares have to add up to the discount itself.
  std::vector<Decimal> totals;
  Decimal subtotal;
  for (int i = 1; i <= 37; ++i) {
    totals.push_back(Decimal(i) * prDec("1.07"));
    subtotal += totals.back();
  }
  for (const char* d : {"0.01", "13.37", "99.99", "500"}) {
    const auto shares = PR::spread(totals, prDec(d), 2);
    Decimal sum;
    for (std::size_t i = 0; i < shares.size(); ++i) {
      sum += shares[i];
      EXPECT_LE(shares[i], totals[i]);
    }
    EXPECT_EQ(sum, std::min(prDec(d), subtotal)) << d;
  }
}

// Without a catalog price the field stays unset, and the line's own unit price is then what a cut
// is measured from.
vel::SelectOrderProductModel prLine(const char* unit, std::optional<const char*> catalog = std::nullopt)
{
  vel::SelectOrderProductModel l;
  l.productId = QStringLiteral("p");
  l.initialPrice = QString::fromLatin1(unit);
  l.price = l.initialPrice;
  if (catalog) l.catalogUnitPrice = QString::fromLatin1(*catalog);
  return l;
}

// The cuts compound and are not added: 18 of 20 leaves 0.9, a further 10 % leaves 0.81, so 19 and
// not 20. The line of 5 has only the order's 10 % and loses to it. In the third case the 0 is the
// index of the line whose price is typed.
TEST(PricingRules, ProjectedReductionTakesTheDeepestLine)
{
  // A line cut 10 % under an order discount of 10 % counts as 19 %.
  EXPECT_EQ(PR::projectedReductionPct({prLine("18", "20"), prLine("5")}, prDec("10")), prDec("19"));
  // A line priced above its catalog price never raises the result.
  EXPECT_EQ(PR::projectedReductionPct({prLine("30", "20")}, Decimal()), Decimal());
  // Catalog 20, typed 18 in place of the line's own price; a 0 catalog is left out.
  EXPECT_EQ(PR::projectedReductionPct({prLine("20"), prLine("0")}, Decimal(), 0, prDec("18")), prDec("10"));
  // A line already cut 5 % by an override with a 6 % order discount: 10.7 %.
  EXPECT_EQ(PR::projectedReductionPct({prLine("19", "20")}, prDec("6")), prDec("10.7"));
}

// The limit itself needs no approval, and 10.001 still passes while 10.01 does not, so a trace
// left over from a division does not call for a manager.
TEST(PricingRules, PolicyAsksForApprovalAboveTheLimitAndAlwaysWithoutOne)
{
  const vel::DiscountPolicy ten{prDec("10")};
  EXPECT_FALSE(ten.needsApproval(prDec("10")));
  EXPECT_FALSE(ten.needsApproval(prDec("10.001")));
  EXPECT_TRUE(ten.needsApproval(prDec("10.01")));
  // With no limit to compare with, any cut above zero in these checks needs approval; no cut at
  // all still needs none.
  const vel::DiscountPolicy unreadable{};
  EXPECT_TRUE(unreadable.needsApproval(prDec("0.5")));
  EXPECT_FALSE(unreadable.needsApproval(Decimal()));
}

// Line amounts keep at least one decimal, so 12 becomes "12.0". Typed text may have spaces around
// it, a comma as the decimal mark, or Arabic digits with their own mark. A discount stops at its
// base of 80, and a price raised from 20 to 25 is a cut of 0, not a negative one.
TEST(PricingRules, AmountsAndTypedText)
{
  EXPECT_EQ(vel::lineAmountText(prDec("12")), QStringLiteral("12.0"));
  EXPECT_EQ(vel::lineAmountText(prDec("7.50")), QStringLiteral("7.5"));
  EXPECT_EQ(PR::parseTyped(QStringLiteral(" 12,5 ")), prDec("12.5"));
  EXPECT_EQ(PR::parseTyped(QStringLiteral("١٢٫٥")), prDec("12.5"));
  EXPECT_FALSE(PR::parseTyped(QStringLiteral("abc")));
  EXPECT_EQ(PR::discountAmount(QStringLiteral("percent"), prDec("100"), prDec("80")), prDec("80"));
  EXPECT_EQ(PR::discountAmount(QStringLiteral("amount"), prDec("1000"), prDec("80")), prDec("80"));
  EXPECT_EQ(PR::discountAmount(QStringLiteral("percent"), prDec("12.5"), prDec("80")), prDec("10"));
  EXPECT_EQ(PR::cutPct(prDec("20"), prDec("18")), prDec("10"));
  EXPECT_EQ(PR::cutPct(prDec("20"), prDec("25")), Decimal());
  EXPECT_EQ(PR::cutPct(prDec("20"), prDec("0")), prDec("100"));
}

TEST(PricingRules, VoucherCodesAreNormalized)
{
  // Codes end up in capitals without spaces, while a hyphen stays. A prefix is dropped in either
  // case, a link gives its query value if it has one and otherwise its last path segment, even
  // before a closing slash, and blank text gives an empty code.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"voucher: ab 12", "AB12"},
      {"VOUCHER:x7 y9", "X7Y9"},
      {"promo/rw/ab12", "AB12"},
      {"promo/redeem?voucher=zz77", "ZZ77"},
      {"promo/redeem?code=q1&voucher=zz77", "Q1"},
      {"https://shop.example/r?code=ab-12", "AB-12"},
      {"https://shop.example/v/abc9/", "ABC9"},
      {"   ", ""},
  };
  for (const auto& [raw, want] : cases)
    EXPECT_EQ(PR::normalizeVoucherCode(QString::fromUtf8(raw)), QString::fromUtf8(want)) << raw;
}

// A cancelled voucher shares the invalid voucher's key. An unknown or absent code gives no key,
// which leaves the choice of text to the caller, as CartPricing::localizedError makes it.
TEST(PricingRules, ErrorCodesMapToTheirKeys)
{
  EXPECT_EQ(PR::offerErrorKey(QStringLiteral("voucher_cancelled")), QStringLiteral("offers.err_voucher_invalid"));
  EXPECT_EQ(PR::offerErrorKey(QStringLiteral("voucher_min_order")), QStringLiteral("offers.err_voucher_min_order"));
  EXPECT_EQ(PR::offerErrorKey(QStringLiteral("offers_disabled")), QStringLiteral("offers.err_offers_disabled"));
  EXPECT_FALSE(PR::offerErrorKey(QStringLiteral("something_else")));
  EXPECT_FALSE(PR::offerErrorKey(std::nullopt));
}

}  // namespace
