// The tax engine's edge cases and its two exact helpers: the rounding step
// and the one-fraction share.
#include <gtest/gtest.h>

#include "core/tax/tax_engine.h"
#include "money_fixture.h"

namespace vel {
using vtest::dec;

namespace {

PosExtraTax extra(const char* type, const char* rate) { return PosExtraTax{type, std::nullopt, std::nullopt, dec(rate)}; }

TEST(TaxEngineRounding, RoundTaxStepIsHalfAwayAtTheGivenDecimals)
{
  struct Case {
    const char* in;
    int decimals;
    const char* want;
  };
  // Negative amounts mirror positive ones: -1.005 goes away from zero to -1.01. The value 1.004999
  // lies just below the half and has to stay at 1, which a rounding in two stages would miss.
  for (const Case& c : std::vector<Case>{{"1.005", 2, "1.01"},
                                         {"-1.005", 2, "-1.01"},
                                         {"1.004999", 2, "1"},
                                         {"0.125", 2, "0.13"},
                                         {"2.675", 2, "2.68"},
                                         {"0.0125", 3, "0.013"},
                                         {"-0.0125", 3, "-0.013"},
                                         {"12.3454", 3, "12.345"},
                                         {"2.5", 0, "3"},
                                         {"-2.5", 0, "-3"},
                                         {"2.4999", 0, "2"}}) {
    EXPECT_EQ(roundTaxStep(dec(c.in), c.decimals).toString(), QString(c.want)) << c.in << " at " << c.decimals;
  }
  EXPECT_EQ(round2(dec("6.705")), dec("6.71"));
}

TEST(TaxEngineRounding, SharesAreOneExactFractionRoundedOnce)
{
  // 0.044999 / 3 = 0.0149996…: six-place division gives 0.015000, which a
  // second rounding would lift to 0.02.
  EXPECT_EQ((dec("0.044999") / 3).roundHalfAwayFromZero(2), dec("0.02"));
  EXPECT_EQ(mulDivRounded(dec("0.044999"), 1, 3, 2), dec("0.01"));
  EXPECT_EQ(mulDivRounded(15, dec("6.70"), 100, 2), dec("1.01")) << "15 % of 6.70 is 1.005 exactly";
  // -1 / 8 is -0.125, a half again, and it goes away from zero.
  EXPECT_EQ(mulDivRounded(dec("-1"), 1, 8, 2), dec("-0.13"));
  EXPECT_EQ(mulDivRounded(1, 1, 0, 2), Decimal()) << "no divisor";
}

TEST(TaxEngine, NegativeAndZeroInputs)
{
  // The arguments after the inclusive flag are the service percentage, the base amount and the VAT
  // percentage; here the base is -5. A negative base counts as zero, yet the VAT and tourism lines
  // are still listed.
  const auto negative = posOrderTotals({extra("tourism", "5")}, false, 10, -5, 15);
  EXPECT_EQ(negative.serviceCharge, 0);
  EXPECT_EQ(negative.tax, 0);
  EXPECT_EQ(negative.total, 0);
  ASSERT_EQ(negative.lines.size(), 2);
  EXPECT_TRUE(negative.lines[0].isVat());
  EXPECT_EQ(negative.lines[0].amount, 0);

  // 10 % service on 50 gives the gross 55. A VAT rate of 0 keeps its line, so the first line can
  // be relied on to be the VAT.
  const auto noVat = posOrderTotals({}, false, 10, 50, 0);
  EXPECT_EQ(noVat.tax, 0);
  EXPECT_EQ(noVat.total, 55) << "the total is the gross";
  ASSERT_EQ(noVat.lines.size(), 1);
  EXPECT_EQ(noVat.lines[0].rate, 0);
  EXPECT_EQ(noVat.lines[0].nameEn, QString("VAT"));

  const auto negativeRates = posOrderTotals({extra("fee", "-2")}, true, -10, 100, -15);
  EXPECT_EQ(negativeRates.serviceCharge, 0);
  EXPECT_EQ(negativeRates.tax, 0);
  EXPECT_EQ(negativeRates.total, 100);
  EXPECT_EQ(negativeRates.lines.size(), 1) << "an extra of rate 0 or less is left out";

  const auto uncapped = posOrderTotals({}, false, 150, 10, 0);
  EXPECT_EQ(uncapped.serviceCharge, 15) << "the engine does not cap the service charge";
}

TEST(TaxEngine, InclusiveLinesAddUpToTheTax)
{
  const QList<PosExtraTax> extras{extra("municipality", "2.5"), extra("tourism", "5")};
  for (const char* base : {"0.01", "0.99", "1", "9.99", "33.33", "86.96", "123.45", "999.99"}) {
    // The VAT line takes what the extras leave of the whole tax. For 9.99 the service is 1.25 and
    // the gross 11.24; the tax is 11.24 × 22.5 / 122.5 = 2.06 and the extras are 0.23 and 0.46, so
    // VAT is 1.37. Rounded by itself it would be 1.38, and the lines would add up to 2.07.
    const auto t = posOrderTotals(extras, true, dec("12.5"), dec(base), 15);
    Decimal sum;
    for (const auto& l : t.lines) sum += l.amount;
    EXPECT_EQ(sum, t.tax) << base;
    EXPECT_EQ(t.lines[0].type, QString("vat")) << base;
  }
  // Without VAT two extras may each round up past the tax of the whole:
  // the VAT line stays at 0 and the tax is what the lines add up to.
  const auto t = posOrderTotals({extra("a", "2.5"), extra("b", "2.5")}, true, 0, dec("0.30"), 0);
  // The whole tax is 0.30 × 5 / 105 = 0.014, rounded to 0.01, but each extra is 0.007 and also
  // rounds to 0.01. The remainder would be -0.01, so VAT stops at 0 and the tax rises to 0.02.
  EXPECT_EQ(t.lines[0].amount, 0);
  EXPECT_EQ(t.lines[1].amount, dec("0.01"));
  EXPECT_EQ(t.lines[2].amount, dec("0.01"));
  EXPECT_EQ(t.tax, dec("0.02"));
  EXPECT_EQ(t.total, dec("0.30"));
}

TEST(TaxEngine, RoundsAtTheCurrencyDecimals)
{
  // Three decimals: the gross 1.2345 rounds to 1.235; 15 % of it is 0.18525.
  const auto kwd = posOrderTotals({}, false, 0, dec("1.2345"), 15, 3);
  EXPECT_EQ(kwd.tax, dec("0.185"));
  // The rounded gross 1.235 plus the rounded tax 0.185, not a sum of unrounded figures.
  EXPECT_EQ(kwd.total, dec("1.420"));
  // Zero decimals, rounded once at zero: 12.5 % of 333 is 41.625 -> 42;
  // gross 375; 15 % is 56.25 -> 56.
  const auto jpy = posOrderTotals({}, false, dec("12.5"), 333, 15, 0);
  EXPECT_EQ(jpy.serviceCharge, 42);
  EXPECT_EQ(jpy.tax, 56);
  EXPECT_EQ(jpy.total, 431);
  const auto jpyIncl = posOrderTotals({extra("fee", "5")}, true, 0, 1000, 10, 0);
  EXPECT_EQ(jpyIncl.tax, 130) << "1000 × 15 / 115 = 130.43";
  EXPECT_EQ(jpyIncl.lines[1].amount, 43) << "1000 × 5 / 115 = 43.47";
  // The remainder again: 130 - 43. With prices that include tax, the total stays at the gross of
  // 1000.
  EXPECT_EQ(jpyIncl.lines[0].amount, 87);
}

}  // namespace

}  // namespace vel
