// The money of a refund: each line's share of what the customer paid, cut
// down to the currency's unit; what a refund answer says about the tenders
// the money went back on, read without falling over; and their summary.
#include <gtest/gtest.h>

#include "core/i18n/app_i18n.h"
#include "features/orders/presentation/refund/refund_plan.h"
#include "features/orders/presentation/refund/refund_sheets.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

// Expected amounts are parsed from text, so they are exact and not rounded by a double. The text
// must be a valid number, since the result is dereferenced unchecked.
Decimal refundDec(const char* text) { return *Decimal::parse(text); }

TEST(RefundShares, EachLineGivesBackItsShareCutDownToTheCurrencysUnit)
{
  // `line` is the id of the line to refund, `quantity` the units picked from it and `amount` the
  // money expected back.
  struct Case {
    const char* what;
    Json order;
    int decimals;
    const char* line;
    qint64 quantity;
    const char* amount;
  };
  // The lines add up to 120 but 100 was paid, so line a is worth 60 * 100 / 120 = 50. One of its
  // three units is 16.666..., cut down to 16.66.
  const Json discounted = Json::parse(R"({"total_price": "100", "items": [
      {"id": "a", "total_price": "60", "quantity": 3}, {"id": "b", "total_price": "60", "quantity": 1}]})");
  // In the last case line a has a total of "0", so its worth falls back to 5 * 2 = 10. With b's 20
  // the lines make 30, the sum paid, and a gives back 10. An order with no total gives back 0.
  const Case cases[] = {
      // The order total below the lines total, as after a discount.
      {"one of three units", discounted, 2, "a", 1, "16.66"},
      {"all three units", discounted, 2, "a", 3, "50"},
      {"nothing picked", discounted, 2, "a", 0, "0"},
      // Doubles gave back 19.98 of a one-line 19.99 order.
      {"a one-line order whole", Json::parse(R"({"total_price": "19.99", "items": [{"id": "a", "price": "19.99"}]})"), 2,
       "a", 1, "19.99"},
      {"three decimals", Json::parse(R"({"total_price": "10", "items": [{"id": "a", "price": "1"}, {"id": "b", "price": "1"},
          {"id": "c", "price": "1"}]})"), 3, "a", 1, "3.333"},
      {"no total", Json::parse(R"({"items": [{"id": "a", "price": "5"}]})"), 2, "a", 1, "0"},
      {"price times quantity when no line total", Json::parse(R"({"total_price": "30", "items": [
          {"id": "a", "price": "5", "quantity": 2, "total_price": "0"}, {"id": "b", "price": "20"}]})"), 2, "a", 2, "10"},
  };
  for (const Case& c : cases) {
    const RefundShares shares(Orders::fromJson(c.order), c.decimals, false);
    const auto line = std::find_if(shares.lines().begin(), shares.lines().end(),
                                   [&](const RefundableLine& l) { return l.id == QLatin1String(c.line); });
    // Stops the test if the line was not offered, because the iterator is dereferenced next.
    ASSERT_NE(line, shares.lines().end()) << c.what;
    EXPECT_EQ(shares.amountFor(*line, c.quantity), refundDec(c.amount)) << c.what;
  }
}

TEST(RefundShares, EveryLineGivenBackWholeAddsUpToWhatWasPaid)
{
  // Each line cut down by itself left the cuts' parts behind: four lines of
  // a 69.58 sale gave back 69.57 in all.
  struct Case {
    const char* what;
    const char* order;
    int decimals;
  };
  // In the first case the lines total 46.85. Each 10 is worth 14.851..., cut to 14.85, and 16.85
  // is worth 25.025..., cut to 25.02: together 69.57, so 0.01 has to be handed to some line.
  // Without decimals, three times 333 likewise leaves 1 of 1000 over.
  const Case cases[] = {
      {"four lines of a taxed sale", R"({"total_price": "69.58", "items": [{"id": "a", "price": "10"},
          {"id": "b", "price": "10"}, {"id": "c", "price": "10"}, {"id": "d", "price": "16.85"}]})", 2},
      {"lines of several units", R"({"total_price": "100", "items": [{"id": "a", "total_price": "60", "quantity": 3},
          {"id": "b", "total_price": "60", "quantity": 7}]})", 2},
      {"three decimals", R"({"total_price": "11.106", "items": [{"id": "a", "price": "1"}, {"id": "b", "price": "1"},
          {"id": "c", "price": "1"}]})", 3},
      {"no decimals", R"({"total_price": "1000", "items": [{"id": "a", "price": "1"}, {"id": "b", "price": "1"},
          {"id": "c", "price": "1"}]})", 0},
  };
  for (const Case& c : cases) {
    const Orders order = Orders::fromJson(Json::parse(c.order));
    const RefundShares shares(order, c.decimals, false);
    Decimal lineByLine;
    for (const RefundableLine& line : shares.lines()) {
      const Decimal share = shares.amountFor(line, line.units);
      // A share that truncation would change holds a fraction the currency cannot pay out, so the
      // left-over part must be added in whole units too.
      EXPECT_EQ(share, share.truncate(c.decimals)) << c.what;
      lineByLine += share;
    }
    // Exact equality is the point: a sum below the total would keep the customer's money, and one
    // above it would refund more than was paid.
    EXPECT_EQ(lineByLine, *order.totalPrice) << c.what;
  }
}

TEST(RefundShares, OnlyLinesThatCanBeRefundedAreOffered)
{
  // Only "live" and "one" qualify. An empty or missing id, a canceled or rejected status and a
  // price of 0 each rule a line out, while "one" passes with a line total and no price.
  const Orders order = Orders::fromJson(Json::parse(R"({"total_price": "40", "items": [
      {"id": "live", "price": "10"}, {"id": "", "price": "10"}, {"price": "10"},
      {"id": "gone", "price": "10", "item_status": "canceled"}, {"id": "no", "price": "10", "item_status": "rejected"},
      {"id": "free", "price": "0"}, {"id": "one", "total_price": "10"}]})"));
  const RefundShares shares(order, 2, false);
  ASSERT_EQ(shares.lines().size(), 2u);
  EXPECT_EQ(shares.lines()[0].id, QStringLiteral("live"));
  EXPECT_EQ(shares.lines()[1].id, QStringLiteral("one"));
  EXPECT_EQ(shares.lines()[1].units, 1);  // no quantity: one unit
  // The total covers the offered lines only, 10 + 10, although the order itself says 40.
  EXPECT_EQ(shares.linesTotal(), Decimal(20));

  // All line totals 0: nothing to pick, and the sheet cannot be confirmed.
  PartialRefundSheet none(Orders::fromJson(Json::parse(R"({"total_price": "5", "items": [{"id": "a", "price": "0"}]})")),
                          QStringLiteral("SAR"));
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(none.canConfirm());
}

TEST(RefundShares, TheSheetPicksUnitsWithinTheLineAndKeysEachPickOnce)
{
  // The names and amounts below are compared as shown text, so the language is fixed before the
  // sheet is built.
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  PartialRefundSheet sheet(Orders::fromJson(Json::parse(R"({"total_price": "100", "items": [
      {"id": "a", "total_price": "60", "quantity": 3, "product": {"name": "Tea", "name_en": "Tea"}},
      {"id": "b", "total_price": "60", "quantity": 1, "product": {"name": "Cake", "name_en": "Cake"}}]})")),
                           QStringLiteral("SAR"));
  EXPECT_FALSE(sheet.canConfirm());
  sheet.confirm();  // nothing picked: stays open
  EXPECT_FALSE(sheet.result());
  // Stepping down from 0 stays at 0 and does not go negative.
  sheet.step(QStringLiteral("a"), -1);
  EXPECT_EQ(sheet.picked(QStringLiteral("a")), 0);
  // Five steps up on a line of three units must stop at 3, or the sheet could refund more than was
  // sold.
  for (int i = 0; i < 5; ++i) sheet.step(QStringLiteral("a"), 1);
  EXPECT_EQ(sheet.picked(QStringLiteral("a")), 3);
  // All three units of a are 60 of the 120 lines total, so half of the 100 paid.
  EXPECT_EQ(sheet.totalText(), QStringLiteral("50.00 SAR"));
  sheet.setPicked(QStringLiteral("b"), 1);
  sheet.confirm();
  ASSERT_TRUE(sheet.result());
  ASSERT_EQ(sheet.result()->size(), 2u);
  // The picks come out in the order's line order, so a (Tea) is first and b (Cake) second.
  const RefundLinePick& tea = sheet.result()->at(0);
  EXPECT_EQ(tea.name, QStringLiteral("Tea"));
  EXPECT_EQ(tea.quantity, 3);
  EXPECT_EQ(tea.amount, Decimal(50));
  EXPECT_FALSE(tea.idempotencyKey.isEmpty());
  // Each pick needs its own key: under a shared one, the second refund could be taken for a repeat
  // of the first and not be booked.
  EXPECT_NE(tea.idempotencyKey, sheet.result()->at(1).idempotencyKey);
  // The language belongs to the one shared I18n instance, so it is set back for the tests that run
  // after this one.
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
}

TEST(RefundAnswer, TheTendersAreReadFromWhateverTheBackEndSent)
{
  // `amount` is optional because an answer without an amount must read as unknown, not as a refund
  // of 0.
  struct Case {
    const char* what;
    const char* body;
    std::vector<RefundTender> tenders;
    std::optional<Decimal> amount;
  };
  // Amounts may be numbers or text. Tenders sent as an object give no tenders, yet the refund
  // amount beside them is still read. In a list, 3 and "cash" are skipped, while {} and an
  // unreadable amount "x" each become a tender of 0 with no method.
  const Case cases[] = {
      {"two tenders", R"({"refund": {"amount": 70, "tenders": [{"method": "cash", "amount": 20}, {"method": "card", "amount": "50"}]}})",
       {{Decimal(20), "cash"}, {Decimal(50), "card"}}, Decimal(70)},
      {"tenders an object", R"({"refund": {"amount": "12.5", "tenders": {"method": "cash", "amount": 1}}})", {}, refundDec("12.5")},
      {"text and zero amounts", R"({"refund": {"tenders": [{"method": "cash", "amount": "12.5"}, {"method": "card", "amount": 0}]}})",
       {{refundDec("12.5"), "cash"}, {Decimal(0), "card"}}, std::nullopt},
      {"elements not objects, members missing", R"({"refund": {"tenders": [3, "cash", {}, {"amount": "x"}]}})",
       {{Decimal(0), ""}, {Decimal(0), ""}}, std::nullopt},
      {"no refund member", R"({"message": "ok"})", {}, std::nullopt},
      {"refund a list", R"({"refund": [1]})", {}, std::nullopt},
      {"not an object", R"([1, 2])", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const Json body = Json::parse(c.body);
    EXPECT_EQ(refundTendersOf(body), c.tenders) << c.what;
    EXPECT_EQ(refundAmountOf(body), c.amount) << c.what;
  }
}

TEST(RefundAnswer, TheSummaryLeavesOutEmptyTendersAndLabelsMethodsInAnyCase)
{
  // "CASH" must get the same label as "cash", the card tender of 0 is left out, and "voucher",
  // which has no label of its own, is shown as sent.
  const std::vector<RefundTender> tenders = {
      {Decimal(20), "CASH"}, {Decimal(0), "card"}, {refundDec("50.5"), "card"}, {Decimal(3), "voucher"}};
  EXPECT_EQ(refundTendersSummary(tenders, QStringLiteral("SAR"), false),
            QStringLiteral("Cash 20.00 SAR · Card 50.50 SAR · voucher 3.00 SAR"));
  std::vector<RefundTender> summed;
  addRefundTenders(summed, {{Decimal(5), "cash"}, {Decimal(2), "card"}});
  addRefundTenders(summed, {{Decimal(1), "card"}, {Decimal(4), "cash"}});
  // Amounts are added per method, cash 5 + 4 and card 2 + 1. The order is that of first
  // appearance, so cash stays first although the second list starts with card.
  EXPECT_EQ(summed, (std::vector<RefundTender>{{Decimal(9), "cash"}, {Decimal(3), "card"}}));
}

TEST(RefundAnswer, WhatAWholeOrderRefundGivesBack)
{
  // What is left to refund is the total less what went back already: 100 - 30 = 70. A fully
  // refunded order and one with no totals both give 0.
  EXPECT_EQ(fullRefundAmount(Orders::fromJson(Json::parse(R"({"total_price": "100", "refunded_total": "30"})"))), Decimal(70));
  EXPECT_EQ(fullRefundAmount(Orders::fromJson(Json::parse(R"({"total_price": "100", "refunded_total": "100"})"))), Decimal(0));
  EXPECT_EQ(fullRefundAmount(Orders::fromJson(Json::parse(R"({"id": "x"})"))), Decimal(0));
  // Rounds towards minus infinity, not towards zero: -1.231 becomes -1.24, where cutting the
  // digits off would give -1.23. For positive amounts the two agree.
  EXPECT_EQ(floorToPlaces(refundDec("-1.231"), 2), refundDec("-1.24"));
  EXPECT_EQ(floorToPlaces(refundDec("1.239"), 2), refundDec("1.23"));
}

}  // namespace
}  // namespace vel
