// The manual cart discount and the line price override through CartPricing:
// the cashier's permission, the policy's limit, the manager approval and an
// approval that lapses as the cart changes.
#include "cart_pricing_fixture.h"

namespace cptest {
namespace {

// Runs the sheets' entry points on a cart with a 10 % limit and one approver. The submit helpers
// wait for the task and return its answer: no value means the change was applied, a text is a
// refusal to show, and an empty string means that the approval step ended without one.
class CartDiscountTest : public CartPricingTest {
 protected:
  void SetUp() override
  {
    // The base set-up goes first, so that the policy and the approver are added to what it has
    // prepared.
    CartPricingTest::SetUp();
    backend.seed()["offers"]["discount_policy"] = Json{{"threshold_pct", 10}};
    backend.seed()["offers"]["approvers"]["m1"] = Json{{"pin", "1234"}, {"name", "Mona"}};
  }
  std::optional<QString> submitDiscount(const char* mode, const char* value, std::optional<QString> reason)
  {
    const QString m = QString::fromLatin1(mode);
    const QString v = QString::fromLatin1(value);
    return vtest::resultOf([this, m, v, reason] { return pricing.submitManualDiscount(m, v, reason); });
  }
  std::optional<QString> submitPrice(int index, const char* price, std::optional<QString> reason)
  {
    const QString p = QString::fromUtf8(price);
    return vtest::resultOf([this, index, p, reason] { return pricing.submitLinePrice(index, p, reason); });
  }
  // Call this only after an approval has been requested, as last() needs a list that is not empty.
  Json lastApprovalBody() const
  {
    return backend.requestsTo(QStringLiteral("/api/store/discount-approvals")).last().json();
  }
  const QString regular = QStringLiteral("regular");
};

TEST_F(CartDiscountTest, TheSheetsChecksComeBeforeThePolicy)
{
  host.addLine("1", "100");
  EXPECT_EQ(submitDiscount("percent", "0", regular), translate(QStringLiteral("discountSheet.enterValue")));
  EXPECT_EQ(submitDiscount("percent", "abc", regular), translate(QStringLiteral("discountSheet.enterValue")));
  EXPECT_EQ(submitDiscount("percent", "100.5", regular), translate(QStringLiteral("discountSheet.percentMax")));
  EXPECT_EQ(submitDiscount("percent", "5", std::nullopt), translate(QStringLiteral("discountSheet.reasonRequired")));
  // The permission is checked after the entry itself and before the policy. Editing a price
  // directly meets the same check and leaves the line untouched.
  host.permitted = false;
  EXPECT_EQ(submitDiscount("percent", "5", regular), translate(QStringLiteral("discountSheet.noPermission")));
  EXPECT_EQ(pricing.editLinePrice(0, dec("1")), translate(QStringLiteral("discountSheet.noPermission")));
  EXPECT_EQ(host.draft.products[0].initialPrice, QStringLiteral("100"));
  // None of the refusals so far needed the server, so a wrong entry is answered even without a
  // connection.
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/discount-policy")).isEmpty());
  EXPECT_FALSE(host.draft.manualDiscountMode);

  host.permitted = true;
  // When the policy cannot be fetched, the limit is unknown. The discount is refused, not applied
  // unchecked, and the draft stays empty.
  backend.reply("GET", QStringLiteral("/api/store/discount-policy"), 500, Json{{"message", "down"}});
  EXPECT_EQ(submitDiscount("percent", "5", regular), translate(QStringLiteral("discountSheet.needsOnline")));
  EXPECT_FALSE(host.draft.manualDiscountMode);
}

TEST_F(CartDiscountTest, WithinTheLimitNoManagerIsAsked)
{
  host.addLine("1", "33.33");
  host.addLine("2", "33.33");
  host.addLine("3", "33.34");
  // Exactly 10 % is still within the limit of 10. The lines add up to 100, so the discount is 10:
  // the first two lines take 3.33 each and the last takes the remaining 3.34, which keeps the sum
  // exact.
  EXPECT_FALSE(submitDiscount("percent", "10", regular));
  EXPECT_EQ(prompt->asks, 0);
  EXPECT_EQ(host.draft.products[0].manualDiscount, dec("3.33"));
  EXPECT_EQ(host.draft.products[2].manualDiscount, dec("3.34"));
  EXPECT_EQ(host.draft.products[2].discountReason, regular);
  EXPECT_EQ(host.invoice().manualDiscount, dec("10"));
  EXPECT_EQ(host.states.back(), State::GetDiscount);
  EXPECT_FALSE(host.draft.discountApprovalToken);

  // A line added later shares in the discount.
  host.addLine("4", "100");
  // The discount is kept as a percentage and worked out again: 10 % of the new subtotal of 200 is
  // 20.
  EXPECT_EQ(host.invoice().manualDiscount, dec("20"));
  pricing.removeManualDiscount();
  EXPECT_EQ(host.invoice().manualDiscount, Decimal());
  EXPECT_EQ(host.draft.products[0].manualDiscount, Decimal());
}

TEST_F(CartDiscountTest, AnApprovalThatTheCartOutgrowsIsAskedAgain)
{
  for (const char* id : {"1", "2", "3", "4"}) host.addLine(id, "50");
  prompt->entry.pin = QStringLiteral("١٢٣٤");  // Arabic-Indic digits
  // 30 off 200 is 15 %: above the cashier's 10 %.
  EXPECT_FALSE(submitDiscount("amount", "30", regular));
  EXPECT_EQ(prompt->asks, 1);
  EXPECT_EQ(prompt->lastPermission, QStringLiteral("order_discount"));
  // The PIN typed in Arabic-Indic digits is sent as plain 1234, and the percentage is the one
  // worked out from the cart, not the amount that was entered.
  EXPECT_EQ(lastApprovalBody().dump(),
            R"({"supervisor_pin":"1234","approver_id":"m1","percent":15,"reason":"regular"})");
  EXPECT_EQ(host.draft.discountApprovalToken, QStringLiteral("approval-1"));
  EXPECT_EQ(host.draft.discountApproverName, QStringLiteral("Mona"));
  EXPECT_FALSE(pricing.state().approvalLapsed);

  // A shallower cut keeps the approval: 30 off 250 is 12 %.
  host.addLine("5", "50");
  EXPECT_EQ(host.draft.discountApprovalToken, QStringLiteral("approval-1"));
  host.removeLine(4);
  // Back at 200 the cut is 15 % again, equal to what was approved. Only a deeper cut ends the
  // approval.
  EXPECT_EQ(host.draft.discountApprovalToken, QStringLiteral("approval-1"));

  // 30 off 150 is 20 %: deeper than approved. The token is dropped, the
  // place-order body carries none, and payment waits for a new approval.
  host.removeLine(3);
  EXPECT_FALSE(host.draft.discountApprovalToken);
  EXPECT_FALSE(host.draft.toJson().contains("discount_approval_token"));
  EXPECT_TRUE(pricing.state().approvalLapsed);
  EXPECT_FALSE(pricing.readyToCharge());

  // The new request uses the cart as it is now, so it asks for 20 % and not for the 15 % approved
  // before. The new token replaces the dropped one and payment is open again.
  EXPECT_TRUE(vtest::resultOf([this] { return pricing.reapprove(); }));
  EXPECT_EQ(prompt->asks, 2);
  EXPECT_EQ(lastApprovalBody()["percent"], 20);
  EXPECT_EQ(host.draft.discountApprovalToken, QStringLiteral("approval-2"));
  EXPECT_FALSE(pricing.state().approvalLapsed);
}

TEST_F(CartDiscountTest, AWrongPinOrACancelAppliesNothing)
{
  host.addLine("1", "100");
  prompt->entry.pin = QStringLiteral("9999");
  // The reason for the refusal is shown in the prompt. The sheet gets an empty text, which differs
  // from no value: nothing was applied, but there is no further message to show.
  EXPECT_EQ(submitDiscount("percent", "20", regular), QString());
  EXPECT_EQ(prompt->lastError, QStringLiteral("Wrong PIN"));
  EXPECT_FALSE(host.draft.manualDiscountMode);
  prompt->cancel = true;
  EXPECT_EQ(submitDiscount("percent", "20", regular), QString());
  EXPECT_FALSE(host.draft.manualDiscountMode);
  EXPECT_EQ(host.invoice().manualDiscount, Decimal());
}

TEST_F(CartDiscountTest, APolicyWithoutAReadableLimitAlwaysAsks)
{
  // The limit is there but is not a number. Unlike a policy that cannot be fetched, this does not
  // refuse the discount: even 1 % goes to a manager.
  backend.seed()["offers"]["discount_policy"] = Json{{"threshold_pct", "n/a"}};
  host.addLine("1", "100");
  EXPECT_FALSE(submitDiscount("percent", "1", regular));
  EXPECT_EQ(prompt->asks, 1);
  EXPECT_EQ(host.draft.discountApprovalToken, QStringLiteral("approval-1"));
}

TEST_F(CartDiscountTest, PriceOverrideLimits)
{
  host.addLine("1", "20", 2);
  const QString damaged = QStringLiteral("damaged");

  EXPECT_EQ(submitPrice(0, "", damaged), translate(QStringLiteral("priceSheet.enterPrice")));
  EXPECT_EQ(submitPrice(0, "-1", damaged), translate(QStringLiteral("priceSheet.enterPrice")));
  EXPECT_EQ(submitPrice(0, "18", std::nullopt), translate(QStringLiteral("discountSheet.reasonRequired")));

  // 18.00 against 20.00 is a 10 % cut: within the limit.
  EXPECT_FALSE(submitPrice(0, "18", damaged));
  EXPECT_EQ(prompt->asks, 0);
  auto& line = host.draft.products[0];
  EXPECT_EQ(line.initialPrice, QStringLiteral("18.0"));
  // The entered price is for one unit, so the line comes to 2 × 18 = 36. The catalog price is
  // noted at the first override, for later cuts to be measured against.
  EXPECT_EQ(line.price, QStringLiteral("36.0"));
  EXPECT_EQ(line.catalogUnitPrice, QStringLiteral("20"));
  EXPECT_EQ(line.priceOverride, dec("18"));
  EXPECT_EQ(host.invoice().subtotal, dec("36"));
  EXPECT_EQ(host.states.back(), State::GetDiscount);

  // 17.99 goes beyond it; the first catalog price stays the reference.
  EXPECT_FALSE(submitPrice(0, "17,99", damaged));
  EXPECT_EQ(prompt->asks, 1);
  EXPECT_EQ(host.draft.products[0].catalogUnitPrice, QStringLiteral("20"));
  EXPECT_EQ(host.draft.products[0].initialPrice, QStringLiteral("17.99"));
  EXPECT_EQ(host.draft.discountApprovalToken, QStringLiteral("approval-1"));

  // A price above the catalog price cuts nothing.
  EXPECT_FALSE(submitPrice(0, "25", damaged));
  EXPECT_EQ(prompt->asks, 1);

  // Restoring puts the catalog price back and forgets it.
  EXPECT_FALSE(pricing.editLinePrice(0, std::nullopt));
  EXPECT_EQ(host.draft.products[0].initialPrice, QStringLiteral("20"));
  EXPECT_EQ(host.draft.products[0].price, QStringLiteral("40.0"));
  EXPECT_FALSE(host.draft.products[0].priceOverride);
  EXPECT_FALSE(host.draft.products[0].catalogUnitPrice);

  // A weighed line: quantity 1, 0.5 kg at 30 per kg.
  auto& weighed = host.addLine("2", "40");
  weighed.weight = dec("0.5");
  EXPECT_FALSE(pricing.editLinePrice(1, dec("30"), damaged));
  // The weight takes the place of the quantity here: 0.5 × 30 = 15.
  EXPECT_EQ(host.draft.products[1].price, QStringLiteral("15.0"));

  // An override beside a manual discount counts both: 10 % off a line cut
  // 5 % is 14.5 %.
  backend.seed()["offers"]["discount_policy"] = Json{{"threshold_pct", 14}};
  EXPECT_FALSE(pricing.editLinePrice(1, std::nullopt));
  // Without this, the token from the earlier override would still be on the draft, and the next
  // request would not start from an unapproved cart.
  host.draft.discountApprovalToken.reset();
  EXPECT_FALSE(pricing.applyManualDiscount(std::nullopt, QStringLiteral("percent"), regular, dec("10")));
  // The two cuts multiply: 0.95 × 0.90 = 0.855 leaves 14.5 % off, above the limit of 14 although
  // neither cut reaches it alone. The figure is that of the line itself, as the weighed line has
  // no override and would lower an average over the cart.
  EXPECT_FALSE(submitPrice(0, "19", damaged));
  EXPECT_EQ(prompt->asks, 2);
  EXPECT_EQ(lastApprovalBody()["percent"], 14.5);
}

}  // namespace
}  // namespace cptest
