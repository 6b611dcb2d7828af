/*
 * Checks the money side of a shift: the lenient number readers, the cash movement listing and
 * request body, and the figures picked out of a Z-report answer. Each test feeds JSON to a reader
 * and compares whole values. What cannot be read never throws here; it becomes nullopt, zero or an
 * empty list, depending on the field. ZReportSummary and ShiftCashTally are read from the same
 * map, since they search the same sections under different rules.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "features/shift/domain/entities/shift_money.h"

namespace vel {
namespace {

using MoneyJson = nlohmann::ordered_json;

Decimal moneyOf(const char* text) { return *Decimal::parse(text); }

TEST(ShiftMoneyReaders, NumbersAndNumericTexts)
{
  struct Case {
    MoneyJson value;
    std::optional<Decimal> amount;
    std::optional<qint64> whole;
  };
  // A JSON number is cut toward zero for the whole reading, so 12.9 gives 12 and -2.5 gives -2. A
  // text must be a plain integer for that: "12" reads, "12.0" does not, though both are the amount
  // 12. Spaces around an amount are accepted, and true is not taken as 1.
  const Case cases[] = {
      {MoneyJson(), std::nullopt, std::nullopt},
      {MoneyJson(12), Decimal(12), 12},
      {MoneyJson(12.9), moneyOf("12.9"), 12},
      {MoneyJson(-2.5), moneyOf("-2.5"), -2},
      {MoneyJson(" 12.50 "), moneyOf("12.5"), std::nullopt},
      {MoneyJson("12"), Decimal(12), 12},
      {MoneyJson("12.0"), Decimal(12), std::nullopt},
      {MoneyJson("abc"), std::nullopt, std::nullopt},
      {MoneyJson("n/a"), std::nullopt, std::nullopt},
      {MoneyJson(""), std::nullopt, std::nullopt},
      {MoneyJson(true), std::nullopt, std::nullopt},
      {MoneyJson::array({1}), std::nullopt, std::nullopt},
      {MoneyJson{{"amount", 1}}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(asDecimalOrNull(c.value), c.amount) << c.value.dump();
    EXPECT_EQ(asIntOrNull(c.value), c.whole) << c.value.dump();
  }
}

TEST(ShiftMoneyMovements, TheListingReadsWhateverItsShape)
{
  // A listing of the wrong shape equals the empty one, also when only data or totals is wrong.
  for (const char* odd : {R"([])", R"({})", R"("text")", R"({"data": "x", "totals": [1]})"})
    EXPECT_EQ(CashMovementList::fromResponse(MoneyJson::parse(odd)), CashMovementList::empty()) << odd;

  const CashMovementList list = CashMovementList::fromResponse(MoneyJson::parse(R"({
      "data": ["text",
               {"id": 5, "type": "pay_out", "amount": "20.25", "reason": "Ice",
                "created_at": "2026-12-16T09:05:00Z", "created_by": {"name": null, "name_ar": "منى", "id": 7}},
               {"amount": "lots", "created_at": "yesterday", "created_by": 7}],
      "totals": {"pay_in": "10", "pay_out": 20.25}})"));
  // Three entries give two movements: the bare text is skipped, while the object with unreadable
  // fields is kept with defaults, so "lots" becomes zero and "yesterday" no time.
  ASSERT_EQ(list.movements.size(), 2u);
  const CashMovement& first = list.movements[0];
  EXPECT_EQ(first.id, QStringLiteral("5"));
  EXPECT_EQ(first.type, QStringLiteral("pay_out"));
  EXPECT_EQ(first.amount, moneyOf("20.25"));
  EXPECT_EQ(first.reason, QStringLiteral("Ice"));
  ASSERT_TRUE(first.createdAt);
  EXPECT_EQ(*first.createdAt, QDateTime(QDate(2026, 12, 16), QTime(9, 5), Qt::UTC));
  // The name is null, so name_ar is taken before the id. A creator that is just the number 7
  // becomes the text "7" in the second movement.
  EXPECT_EQ(first.createdBy, QString::fromUtf8("منى"));
  const CashMovement& second = list.movements[1];
  EXPECT_EQ(second.id, QString());
  EXPECT_EQ(second.amount, Decimal());
  EXPECT_EQ(second.createdAt, std::nullopt);
  EXPECT_EQ(second.createdBy, QStringLiteral("7"));
  EXPECT_EQ(list.payIn, Decimal(10));
  EXPECT_EQ(list.payOut, moneyOf("20.25"));
  EXPECT_EQ(list.refund, Decimal());
}

TEST(ShiftMoneyMovements, TheRequestBody)
{
  const CashMovementRequest plain(QStringLiteral("pay_out"), moneyOf("25"), QStringLiteral("  Ice for the bar "));
  // The reason is trimmed, and the two approval keys are left out altogether until an approval is
  // given.
  EXPECT_EQ(plain.toJson().dump(), R"({"type":"pay_out","amount":25.0,"reason":"Ice for the bar"})");
  const CashMovementRequest approved = plain.withApproval(QStringLiteral("101"), QStringLiteral("9999"));
  EXPECT_EQ(approved.toJson().dump(),
            R"({"type":"pay_out","amount":25.0,"reason":"Ice for the bar","supervisor_pin":"9999",)"
            R"("approver_id":"101"})");
  // withApproval returns a copy. The plain request stays without a PIN, so using it again does not
  // carry the approval along.
  EXPECT_FALSE(plain.supervisorPin);
}

// Where each reader looks: the tally passes over what does not read, the
// Z-report stops at the first value it finds; only the four sections, one
// level deep.
TEST(ShiftMoneyZreport, TheSourcesAndTheirOrder)
{
  const MoneyJson map = MoneyJson::parse(R"({
      "gross_sales": "n/a", "cash_sales": "n/a",
      "summary": {"gross_sales": 100, "cash_sales": 100, "summary": {"discount_total": 5},
                  "order_count": "12.0", "void_count": 0, "excluded_count": 9},
      "tally": {"pay_in_total": "7.5", "expected_cash": "x"},
      "shift": {"tax_total": 14, "expected_cash": 80},
      "z_report": {"net_sales": 86, "variance": -2.5, "refunds_by_method": [{"cash": 1}]},
      "payments": "ignored"})");
  const ZReportSummary z = ZReportSummary::fromAny(map);
  // The unreadable "n/a" at the top ends the search, although summary has 100. The tally, further
  // down, passes over the same text for cash_sales and reaches that 100.
  EXPECT_EQ(z.grossSales, std::nullopt);
  EXPECT_EQ(z.netSales, Decimal(86));
  EXPECT_EQ(z.taxTotal, Decimal(14));
  EXPECT_EQ(z.variance, moneyOf("-2.5"));
  // The only discount_total sits in a summary inside summary, one level too deep to be looked at.
  EXPECT_EQ(z.discountTotal, std::nullopt);
  EXPECT_EQ(z.orderCount, std::nullopt);
  // Zero is a value that was found, so it wins over the excluded_count of 9 beside it.
  EXPECT_EQ(z.voidCount, 0);
  // The refunds must be an object keyed by method; a list gives none.
  EXPECT_TRUE(z.refundsByMethod.empty());

  const ShiftCashTally t = ShiftCashTally::fromAny(map);
  EXPECT_EQ(t.cashSales, Decimal(100));
  EXPECT_EQ(t.payIn, moneyOf("7.5"));
  // The tally section comes first but holds "x", so the search goes on to the 80 under shift.
  EXPECT_EQ(t.expectedCash, Decimal(80));
  EXPECT_EQ(t.payOut, std::nullopt);

  EXPECT_EQ(ZReportSummary::fromAny(MoneyJson::parse(R"({"order_count": 12.9, "excluded_count": "3"})")).orderCount,
            12);
  EXPECT_EQ(ZReportSummary::fromAny(MoneyJson::parse(R"({"excluded_count": "3"})")).voidCount, 3);
  // The "x" yields no void_count, so the other name, excluded_count, is tried and found one level
  // down.
  EXPECT_EQ(ZReportSummary::fromAny(MoneyJson::parse(R"({"void_count": "x", "summary": {"excluded_count": 4}})"))
                .voidCount,
            4);
  EXPECT_EQ(ZReportSummary::fromAny(MoneyJson::array()), ZReportSummary{});
  EXPECT_EQ(ShiftCashTally::fromAny(MoneyJson("x")), ShiftCashTally{});
}

TEST(ShiftMoneyZreport, RefundsByMethod)
{
  // Amounts very close to zero are dropped whatever their sign: 0.0004 and -0.0004 go, -0.0005
  // stays. The blank method name goes as well, and so does bank, which has a count but no amount.
  // A bare number counts as an amount with count 0.
  const ZReportSummary z = ZReportSummary::fromAny(MoneyJson::parse(R"({"summary": {"refunds_by_method":
      {"cash": 10, "card": {"amount": "5.5", "count": "2"}, " ": 3, "wallet": 0.0004, "bank": {"count": 4},
       "gift": -0.0005, "void": -0.0004, "loss": -12}}})"));
  const std::vector<RefundByMethod> expected = {
      {Decimal(10), 0, QStringLiteral("cash")},
      {moneyOf("5.5"), 2, QStringLiteral("card")},
      {moneyOf("-0.0005"), 0, QStringLiteral("gift")},
      {Decimal(-12), 0, QStringLiteral("loss")},
  };
  // Vectors are compared in order, so the methods must also keep the order they had in the answer.
  EXPECT_EQ(z.refundsByMethod, expected);
}

}  // namespace
}  // namespace vel
