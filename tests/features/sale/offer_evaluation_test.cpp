// The offers answer read into its record: where the evaluation sits, the
// lenient readers, the derived receipt lines and whether it has an effect.
#include <gtest/gtest.h>

#include "features/sale/offer_evaluation.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// The text must be a valid number, since the result is dereferenced without a check.
Decimal dec(const char* t) { return *Decimal::parse(t); }

TEST(OfferEvaluation, ReadsAFullAnswerFromData)
{
  // The 999 sits beside "data" to prove that the inner object is the one read. Numbers come both
  // as text and as JSON numbers, because the readers have to accept either.
  const auto e = OfferEvaluation::fromJson(Json::parse(R"({"data": {
    "enabled": true, "subtotal": "120.50", "subtotal_after_discounts": 100,
    "lines": [
      {"source": "campaign", "id": 7, "title": " Summer ", "amount": 10.5, "scope": "cart"},
      {"title": "Nothing", "amount": 0},
      "not an object"
    ],
    "free_items": [{"product_id": 42, "name": "Cookie", "quantity": 2.5}],
    "discount_total": 20.5,
    "tax": {"amount": "15.08", "rate": 15, "lines": [{"type": "vat", "rate": 15, "amount": 15.08}]},
    "delivery": {"fee": 12, "discount": 2, "title": "Free-ish delivery"},
    "total": 115.58,
    "points": {"balance": 120.5, "will_earn": "3.4"},
    "nudges": [{"text": " Add 10 more "}, {"text": ""}, {"type": "x"}]
  }, "subtotal": 999})"));
  EXPECT_TRUE(e.enabled);
  EXPECT_EQ(e.subtotal, dec("120.5"));
  // The bare string is dropped, but the line of amount 0 stays in the record; only the receipt
  // leaves it out.
  ASSERT_EQ(e.lines.size(), 2);
  // The numeric id becomes text and the title loses its spaces. The second line names no source
  // and so falls back to "promotion".
  EXPECT_EQ(e.lines[0], (OfferLine{"campaign", QString("7"), "Summer", dec("10.5")}));
  EXPECT_EQ(e.lines[1].source, QString("promotion"));
  ASSERT_EQ(e.freeItems.size(), 1);
  // Quantities are whole: 2.5 rounds up to 3.
  EXPECT_EQ(e.freeItems[0], (OfferFreeItem{"42", "Cookie", 3}));
  EXPECT_EQ(e.discountTotal, dec("20.5"));
  EXPECT_EQ(e.taxAmount, dec("15.08"));
  ASSERT_EQ(e.taxLines.size(), 1);
  EXPECT_EQ(e.taxLines[0].amount, dec("15.08"));
  EXPECT_EQ(e.deliveryFee, Decimal(12));
  EXPECT_EQ(e.deliveryDiscount, 2);
  EXPECT_EQ(e.deliveryTitle, QString("Free-ish delivery"));
  EXPECT_EQ(e.total, dec("115.58"));
  EXPECT_FALSE(e.blockedByCode);
  // Points are rounded to whole numbers too: 120.5 becomes 121 and 3.4 becomes 3.
  EXPECT_EQ(e.points, (OfferPoints{121, 3}));
  // A nudge is kept only if it has text to show, so the empty one and the one without "text" are
  // gone.
  ASSERT_EQ(e.nudges.size(), 1);
  EXPECT_EQ(e.nudges[0].text, QString("Add 10 more"));
  EXPECT_TRUE(e.hasEffect());

  const auto receipt = e.receiptLines();
  // Discount lines come first, then delivery, then free items. The delivery line carries the
  // discount of 2, not the fee of 12, and a free item costs 0 and is the only kind here with a
  // quantity above 1.
  ASSERT_EQ(receipt.size(), 3);
  EXPECT_EQ(receipt[0], (OfferReceiptLine{"Summer", std::nullopt, dec("10.5"), "campaign", 1}));
  EXPECT_EQ(receipt[1], (OfferReceiptLine{"Free-ish delivery", std::nullopt, 2, "delivery", 1}));
  EXPECT_EQ(receipt[2], (OfferReceiptLine{"Cookie", std::nullopt, 0, "free_item", 3}));

  // This is the part of the answer that the invoice takes over. It carries the totals and tax
  // lines on unchanged, so the amounts charged are the server's.
  const AppliedOffers applied = e.appliedTotals();
  EXPECT_EQ(applied.subtotal, dec("120.5"));
  EXPECT_EQ(applied.discountTotal, dec("20.5"));
  EXPECT_EQ(applied.taxAmount, dec("15.08"));
  EXPECT_EQ(applied.total, dec("115.58"));
  EXPECT_EQ(applied.taxLines, e.taxLines);
}

TEST(OfferEvaluation, MalformedPartsReadAsNothing)
{
  // Each key is present but of the wrong type, so this covers a different path from a missing key.
  // A bad part must cost only itself: it reads as zero, empty or unset and nothing throws.
  const auto e = OfferEvaluation::fromJson(Json::parse(R"({
    "enabled": "false", "subtotal": "abc", "lines": {"a": {"amount": 1}}, "free_items": "x",
    "discount_total": true, "tax": "15", "delivery": [1], "total": null,
    "blocked_by_code": "code", "points": 5, "nudges": {}
  })"));
  EXPECT_TRUE(e.enabled) << "only a JSON false switches offers off";
  EXPECT_EQ(e.subtotal, 0);
  EXPECT_TRUE(e.lines.isEmpty());
  EXPECT_TRUE(e.freeItems.isEmpty());
  EXPECT_EQ(e.discountTotal, 0);
  EXPECT_EQ(e.taxAmount, 0);
  EXPECT_TRUE(e.taxLines.isEmpty());
  EXPECT_FALSE(e.deliveryFee);
  EXPECT_EQ(e.deliveryDiscount, 0);
  EXPECT_FALSE(e.deliveryTitle);
  EXPECT_EQ(e.total, 0);
  EXPECT_FALSE(e.blockedByCode);
  EXPECT_FALSE(e.points);
  EXPECT_TRUE(e.nudges.isEmpty());
  EXPECT_FALSE(e.hasEffect());
  EXPECT_TRUE(e.receiptLines().isEmpty());

  EXPECT_TRUE(OfferEvaluation::fromJson(Json::object()).enabled) << "no \"enabled\": enabled";
  EXPECT_FALSE(OfferEvaluation::fromJson(Json{{"enabled", false}}).enabled);
  // When "data" is not an object the outer object is read instead, so an answer without the
  // wrapper still works.
  EXPECT_EQ(OfferEvaluation::fromJson(Json{{"data", "x"}, {"total", 5}}).total, 5) << "\"data\" not an object";
  EXPECT_EQ(OfferEvaluation::fromJson(Json::array()).total, 0);
}

TEST(OfferEvaluation, FreeItemQuantityStaysWithinOneTo999)
{
  // Rounding goes to the nearest whole number with halves up (2.5 gives 3, 1.49 gives 1), then the
  // result is held within 1 to 999. Unreadable text counts as 1.
  const std::vector<std::pair<Json, int>> cases = {
      {nullptr, 1}, {0, 1}, {-4, 1}, {"4", 4}, {2.5, 3}, {1.49, 1}, {5000, 999}, {1000000, 999}, {"x", 1},
  };
  for (const auto& [q, want] : cases) {
    Json item = {{"product_id", "p"}};
    // A null in the table means the key is left out altogether, not sent as null.
    if (!q.is_null()) item["quantity"] = q;
    EXPECT_EQ(OfferFreeItem::fromJson(item).quantity, want) << q.dump();
  }
}

TEST(OfferEvaluation, EffectAndBlockedCode)
{
  const auto blocked = OfferEvaluation::fromJson(
      Json::parse(R"({"blocked_by_code": {"id": "p1", "title": "Auto 10%", "amount": "10"}, "total": 90})"));
  ASSERT_TRUE(blocked.blockedByCode);
  // The displaced promotion is read by the same rules as a discount line, so a missing source
  // becomes "promotion" and the text "10" an amount.
  EXPECT_EQ(*blocked.blockedByCode, (OfferLine{"promotion", QString("p1"), "Auto 10%", 10}));
  EXPECT_FALSE(blocked.hasEffect()) << "a displaced promotion alone changes nothing";

  // Even an empty free item object counts as an effect, whereas delivery needs a discount above
  // zero.
  EXPECT_TRUE(OfferEvaluation::fromJson(Json::parse(R"({"free_items": [{}]})")).hasEffect());
  EXPECT_TRUE(OfferEvaluation::fromJson(Json::parse(R"({"delivery": {"discount": 0.5}})")).hasEffect());
  EXPECT_FALSE(OfferEvaluation::fromJson(Json::parse(R"({"delivery": {"discount": 0, "fee": 0}})")).hasEffect());
  // A line of amount 0 still counts as an effect but prints nothing.
  const auto zero = OfferEvaluation::fromJson(Json::parse(R"({"lines": [{"title": "x", "amount": 0}]})"));
  EXPECT_TRUE(zero.hasEffect());
  EXPECT_TRUE(zero.receiptLines().isEmpty());
}

}  // namespace

}  // namespace vel
