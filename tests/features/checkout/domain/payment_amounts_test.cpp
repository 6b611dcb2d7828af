// The tendered amount as the pay pages type it, and the one rule for whether
// it covers the total.
#include <gtest/gtest.h>

#include "features/checkout/domain/payment_amounts.h"

namespace vel {
namespace {

Decimal paymentDec(const char* text) { return *Decimal::parse(text); }

TEST(PaymentAmounts, ParsePaidTakesOnlyPlainAmountsAfterFoldingDigits)
{
  struct Case {
    QString text;
    const char* value;  // nullptr: no amount
  };
  const Case cases[] = {
      {QStringLiteral(" 12.5 "), "12.5"},
      {QStringLiteral("100"), "100"},
      {QStringLiteral("0"), "0"},
      {QStringLiteral("999999999.999"), "999999999.999"},
      {QString::fromUtf8("١٢٫٥"), "12.5"},       // Arabic-Indic digits, Arabic decimal separator
      {QString::fromUtf8("۱۰۰"), "100"},         // Persian digits
      {QString(), nullptr},
      {QStringLiteral("   "), nullptr},
      {QStringLiteral("1e3"), nullptr},
      {QStringLiteral("inf"), nullptr},
      {QStringLiteral("nan"), nullptr},
      {QStringLiteral("+5"), nullptr},
      {QStringLiteral("-5"), nullptr},
      {QStringLiteral(".5"), nullptr},
      {QStringLiteral("5."), nullptr},
      {QStringLiteral("1.2345"), nullptr},       // more than three places
      {QStringLiteral("1234567890"), nullptr},   // ten digits
      {QStringLiteral("1,5"), nullptr},
      {QStringLiteral("12 5"), nullptr},
      {QString::fromUtf8("１２"), nullptr},       // full-width digits are not folded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const auto parsed = PaymentAmounts::parsePaid(c.text);
    if (c.value) {
      ASSERT_TRUE(parsed);
      EXPECT_EQ(*parsed, paymentDec(c.value));
    } else {
      EXPECT_FALSE(parsed);
    }
  }
}

// Against a total of 100.00: half a hundredth either way is exact payment.
TEST(PaymentAmounts, DueChangeAndCoverAgainstOneHundred)
{
  struct Case {
    const char* paid;
    const char* due;
    const char* change;
    bool covers;
  };
  const Case cases[] = {
      {"100.004", "0", "0", true},
      {"100.006", "0", "0.006", true},
      {"99.996", "0", "0", true},
      {"99.995", "0", "0", true},
      {"99.994", "0.006", "0", false},
      {"0", "100", "0", false},
      {"150", "0", "50", true},
  };
  const Decimal total = paymentDec("100.00");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paid);
    const Decimal paid = paymentDec(c.paid);
    EXPECT_EQ(PaymentAmounts::remainingDue(paid, total), paymentDec(c.due));
    EXPECT_EQ(PaymentAmounts::change(paid, total), paymentDec(c.change));
    EXPECT_EQ(PaymentAmounts::coversTotal(paid, total), c.covers);
  }
}

}  // namespace
}  // namespace vel
