// Amounts as the shift's forms read and show them, at the currency's
// decimals.
#include <gtest/gtest.h>

#include "core/currency/app_currency.h"
#include "features/shift/domain/shift_amounts.h"

namespace vel {
namespace {

TEST(ShiftAmounts, TypedTexts)
{
  struct Case {
    const char* typed;
    std::optional<const char*> read;
  };
  const Case cases[] = {
      {"٢٥٫٥", "25.5"}, {"1,5", "1.5"}, {" 25 ", "25"}, {"0", "0"}, {"-3", "-3"}, {"۱۲", "12"},
      {"1٬000", "1000"}, {"", std::nullopt}, {"   ", std::nullopt}, {"abc", std::nullopt}, {"1e3", std::nullopt},
      {"1.2.3", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<Decimal> read = parseTypedAmount(QString::fromUtf8(c.typed));
    if (c.read) {
      ASSERT_TRUE(read);
      EXPECT_EQ(*read, *Decimal::parse(*c.read));
    } else {
      EXPECT_FALSE(read);
    }
  }
}

// A prefill keeps the currency's decimals, and two amounts are the same
// when they differ by less than half of its smallest unit.
TEST(ShiftAmounts, PrefillAndTheSameAmountAtEachCurrency)
{
  EXPECT_EQ(amountPrefill(Decimal(150), 2), QStringLiteral("150"));
  EXPECT_EQ(amountPrefill(*Decimal::parse("150.5"), 2), QStringLiteral("150.50"));
  EXPECT_EQ(amountPrefill(*Decimal::parse("12.345"), 3), QStringLiteral("12.345"));

  struct Case {
    const char* a;
    const char* x;
    int decimals;
    bool same;
  };
  const Case cases[] = {
      {"150", "150.004", 2, true},   {"150", "150.01", 2, false},  {"12.345", "12.3454", 3, true},
      {"12.345", "12.346", 3, false}, {"100", "100.4", 0, true},   {"100", "100.5", 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sameAmountAtCurrency(Decimal::parse(c.a), *Decimal::parse(c.x), c.decimals), c.same) << c.a << " " << c.x;
  EXPECT_FALSE(sameAmountAtCurrency(std::nullopt, Decimal(0), 2));

  setCurrencyLabelArabicDefault(false);
  EXPECT_EQ(shiftMoneyText(*Decimal::parse("12.3456"), QStringLiteral("KWD")), QStringLiteral("12.346 KWD"));
  EXPECT_EQ(shiftMoneyText(*Decimal::parse("99.5"), QStringLiteral("JPY")), QStringLiteral("100 JPY"));
  EXPECT_EQ(typedDigitCount(QStringLiteral("١٢٣.45")), 5);
}

}  // namespace
}  // namespace vel
