// The cart's server offers through CartPricing: the debounce, the sequence,
// the time-out, the rest, answers for a cart that has changed, and the
// manual discount taken once beside an applied answer.
#include "cart_pricing_fixture.h"

namespace cptest {
namespace {

TEST_F(CartPricingTest, ChangesWithinTheDebounceSendOneRequestAfterTheLast)
{
  vtest::setOffersAnswer(backend, promoAnswer());
  host.addLine("1", "100");
  clock.advance(200);
  host.addLine("2", "50");
  clock.advance(200);
  host.addLine("3", "50");
  // By now the clock has moved 399 ms more than the debounce since the first line was added, so a
  // debounce that did not start again on each change would already have fired.
  clock.advance(CartPricing::kOffersDebounceMs - 1);
  EXPECT_EQ(evaluateRequests(), 0);
  EXPECT_FALSE(pricing.readyToCharge());

  ASSERT_TRUE(evaluateAfterDebounce(0));
  EXPECT_EQ(evaluateRequests(), 1);
  EXPECT_EQ(lastEvaluateBody()["products"].size(), 3u);
  EXPECT_TRUE(pricing.hasAppliedOffers());
  EXPECT_TRUE(pricing.readyToCharge());
  EXPECT_TRUE(host.draft.offersConfirmed());
  EXPECT_EQ(host.draft.offerLines.size(), 1u);
  // The server's figures replace the local ones: 200 less 20 is 180, and the answer's tax of 27
  // makes 207, where local prices would give 230.
  EXPECT_EQ(host.invoice().getTotalPriceWithVetAndDiscount(), dec("207"));
  EXPECT_EQ(host.states.back(), State::OffersUpdated);

  // A note is not sent, so the applied answer stays and nothing is asked.
  host.draft.products[0].note = QStringLiteral("no sugar");
  host.changed();
  EXPECT_TRUE(pricing.hasAppliedOffers());
  EXPECT_FALSE(pricing.offersTimerActive());
}

TEST_F(CartPricingTest, AnAnswerForAnOlderCartIsNotAppliedAndChargingWaits)
{
  // The answer must still be on its way when the second line is added; had it come sooner, it
  // would have matched the cart and been applied.
  vtest::setOffersAnswer(backend, promoAnswer(), 200, 300);
  host.addLine("1", "100");
  clock.advance(CartPricing::kOffersDebounceMs);
  ASSERT_TRUE(backend.waitForRequestsTo(kEvaluatePath, 1));
  EXPECT_FALSE(pricing.readyToCharge());

  // The cart changes while the answer for one line is on its way.
  host.addLine("2", "100");
  // Loading ends for the outdated answer too, although nothing of it is kept. The fake clock
  // stands still during this wait, so the debounce started by the second line is still pending,
  // and that is what charging waits for.
  ASSERT_TRUE(vtest::waitUntil([this] { return !pricing.state().offersLoading; }));
  EXPECT_FALSE(pricing.state().offerEvaluation);
  EXPECT_FALSE(host.invoice().appliedOffers);
  EXPECT_FALSE(host.draft.applyOffers);
  EXPECT_FALSE(pricing.readyToCharge());
  EXPECT_TRUE(pricing.offersTimerActive());
  // Meanwhile the total is the local one: 200 + 15 %.
  EXPECT_EQ(host.invoice().getTotalPriceWithVetAndDiscount(), dec("230"));

  ASSERT_TRUE(evaluateAfterDebounce(1));
  EXPECT_EQ(lastEvaluateBody()["products"].size(), 2u);
  EXPECT_TRUE(pricing.hasAppliedOffers());
  // An applied answer is kept with the text of the body it was asked with. Being equal to the body
  // built from the cart now is what shows that it belongs to this cart and not to the one-line
  // cart before.
  EXPECT_EQ(pricing.state().appliedOffersBody, QString::fromStdString(pricing.offersBody().dump()));
  EXPECT_TRUE(pricing.readyToCharge());
}

TEST_F(CartPricingTest, OnlyTheLatestRequestsAnswerCounts)
{
  vtest::setOffersAnswer(backend, promoAnswer(), 200, 200);
  host.addLine("1", "100");
  // Both calls skip the debounce and overlap, so the second overtakes the first while that one is
  // unanswered.
  auto first = vtest::start([this] { return pricing.evaluateOffersNow(); });
  auto second = vtest::start([this] { return pricing.evaluateOffersNow(); });
  ASSERT_TRUE(vtest::finish(first));
  ASSERT_TRUE(vtest::finish(second));
  // There are two layers here: the outer optional says that the task finished with a value, the
  // inner one is the outcome, which is empty for a request that a later one has overtaken.
  ASSERT_TRUE(first->value);
  EXPECT_FALSE(*first->value);
  ASSERT_TRUE(second->value && *second->value);
  EXPECT_TRUE((*second->value)->evaluation);
  EXPECT_TRUE(pricing.hasAppliedOffers());

  // An answer that arrives after the cart was emptied changes nothing.
  auto late = vtest::start([this] { return pricing.evaluateOffersNow(); });
  // Two requests came before, so the third shows that this one has left; emptying the cart earlier
  // would not test an answer in flight.
  ASSERT_TRUE(backend.waitForRequestsTo(kEvaluatePath, 3));
  host.removeLine(0);
  ASSERT_TRUE(vtest::finish(late));
  EXPECT_FALSE(*late->value);
  EXPECT_FALSE(pricing.state().offerEvaluation);
  EXPECT_FALSE(pricing.state().offersLoading);
}

TEST_F(CartPricingTest, AnswerThatNeverComesTimesOutAsOffline)
{
  vtest::setOffersAnswer(backend, promoAnswer(), 200, 20000);
  host.addLine("1", "100");
  clock.advance(CartPricing::kOffersDebounceMs);
  // The request has to arrive before the clock moves on, so that the time-out is measured with the
  // request really outstanding.
  ASSERT_TRUE(backend.waitForRequestsTo(kEvaluatePath, 1));
  ASSERT_TRUE(pricing.state().offersLoading);
  // Checks both sides of the limit: one millisecond short of it the cart is still loading, and the
  // next millisecond ends the wait.
  clock.advance(OffersRepo::kTimeoutMs - 1);
  EXPECT_TRUE(pricing.state().offersLoading);
  clock.advance(1);
  ASSERT_TRUE(vtest::waitUntil([this] { return !pricing.state().offersLoading; }));
  EXPECT_TRUE(pricing.state().offersOffline);
  EXPECT_FALSE(pricing.state().offerEvaluation);
  // Offline counts as an outcome and not as waiting, so the cart can be charged at local prices.
  EXPECT_TRUE(pricing.readyToCharge());
}

TEST_F(CartPricingTest, OffersSwitchedOffRestForTenMinutes)
{
  vtest::setOffersAnswer(backend, Json{{"enabled", false}});
  host.addLine("1", "100");
  ASSERT_TRUE(evaluateAfterDebounce(0));
  ASSERT_TRUE(pricing.state().offersOffUntil);
  // During the rest a change starts no timer, and charging does not wait for offers that will not
  // be asked for.
  host.addLine("2", "10");
  EXPECT_FALSE(pricing.offersTimerActive());
  EXPECT_TRUE(pricing.readyToCharge());

  // The clock has not moved since the answer came, so this lands exactly on the end of the rest,
  // which must already count as over for the third line to be scheduled.
  clock.advance(CartPricing::kOffersRestMs);
  vtest::setOffersAnswer(backend, promoAnswer());
  host.addLine("3", "10");
  ASSERT_TRUE(evaluateAfterDebounce(1));
  EXPECT_FALSE(pricing.state().offersOffUntil);
  EXPECT_TRUE(pricing.hasAppliedOffers());
}

// Both ways to a request are tried, the change hook and the direct call. The order id is set
// before the line is added, since the add itself would otherwise start the debounce.
TEST_F(CartPricingTest, ACartContinuingAServerOrderIsNeverEvaluated)
{
  host.draft.serverOrderId = QStringLiteral("o-9");
  host.addLine("1", "100");
  EXPECT_FALSE(pricing.offersTimerActive());
  auto now = vtest::resultOf([this] { return pricing.evaluateOffersNow(); });
  EXPECT_FALSE(now);
  EXPECT_EQ(evaluateRequests(), 0);
}

// 200 of lines, offers taking 20 of them (207 with 15 % VAT): a cashier's
// amount stays what was typed, a percent is of the 180 the offers left, and
// the invoice, the place-order shares and the offers request carry one figure.
TEST_F(CartPricingTest, AManualDiscountBesideAnAppliedAnswerIsOneFigure)
{
  struct Case {
    const char* mode;
    const char* value;
    const char* figure;
    const char* share;  // each of the two lines
    const char* total;  // 207 less the figure with its VAT
    int requests;       // a percent moves with the answer, so it is asked once more
  };
  // VAT goes with the discount: 20 takes 23 off 207 and leaves 184, 18 takes 20.7 and leaves
  // 186.3, and 180 takes all 207. The request counts follow the shares, which are part of the
  // body. Before the answer, 10 % of the local 200 gives shares of 10; after it, 10 % of 180 gives
  // 9, so the body differs and is sent again. The 500 goes from 100 to 90 a line in the same way,
  // while the typed 20 stays at 10.
  const Case cases[] = {
      {"amount", "20", "20", "10", "184", 1},
      {"percent", "10", "18", "9", "186.3", 2},
      {"amount", "500", "180", "90", "0", 2},  // capped at what the offers left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.value);
    // The cases share one fixture, so the log, offers, lines and discount are all reset. The log
    // has to be empty for r below to equal the number of requests already made.
    backend.clearRequests();
    pricing.resetOffers();
    host.draft.products.clear();
    host.draft.manualDiscountMode.reset();
    vtest::setOffersAnswer(backend, promoAnswer());
    host.addLine("1", "100");
    host.addLine("2", "100");
    // An empty result means that the discount was taken. It is set before the debounce fires, so
    // the first request already carries the shares.
    ASSERT_FALSE(pricing.applyManualDiscount(std::nullopt, QString::fromLatin1(c.mode), QStringLiteral("regular"),
                                             dec(c.value)));
    for (int r = 0; r < c.requests; ++r) ASSERT_TRUE(evaluateAfterDebounce(r));
    ASSERT_TRUE(pricing.hasAppliedOffers());
    EXPECT_FALSE(pricing.offersTimerActive()) << "the shares settled";

    EXPECT_EQ(host.invoice().manualDiscount, dec(c.figure));
    EXPECT_EQ(host.draft.manualDiscountTotal(), dec(c.figure));
    EXPECT_EQ(host.invoice().getTotalPriceWithVetAndDiscount(), dec(c.total));
    const Json order = host.draft.toJson();
    ASSERT_TRUE(host.draft.offersConfirmed());
    for (const Json& p : {order["products"][0], order["products"][1], lastEvaluateBody()["products"][0],
                          lastEvaluateBody()["products"][1]}) {
      // No share is -1, so a missing or unreadable field fails here and does not pass as zero.
      EXPECT_EQ(coerceDecimal(p["manual_discount"]).value_or(Decimal(-1)), dec(c.share)) << p.dump();
      EXPECT_EQ(p["discount_reason"], "regular");
    }
  }
}

// The shares of a percent discount follow the answer; a server whose offers
// follow the shares in turn is asked a bounded number of times.
TEST_F(CartPricingTest, SharesThatNeverSettleEndInLocalPrices)
{
  int n = 0;
  backend.on("POST", kEvaluatePath, [&n](const vtest::FakeRequest&) {
    ++n;  // every answer takes a little more off
    // Only the amount moves, to 21, 22 and so on. The percent is then of 179, 178 and so on, the
    // shares change with each answer, and the body never matches the one just answered.
    Json a = Json::parse(R"({"enabled": true, "subtotal": 200, "tax": {"amount": 27, "lines": []}, "total": 207})");
    a["lines"] = Json::array({Json{{"source", "promotion"}, {"id", 5}, {"title", "Deal"}, {"amount", 20 + n}}});
    a["discount_total"] = 20 + n;
    return vtest::FakeResponse::json(200, a);
  });
  host.addLine("1", "100");
  host.addLine("2", "100");
  ASSERT_FALSE(pricing.applyManualDiscount(std::nullopt, QStringLiteral("percent"), QStringLiteral("regular"),
                                           dec("10")));
  // The loop runs kMaxReshareAsks + 1 times: the first request and then the repeats that the
  // changed shares may cause.
  for (int r = 0; r <= CartPricing::kMaxReshareAsks; ++r) ASSERT_TRUE(evaluateAfterDebounce(r));
  EXPECT_FALSE(pricing.offersTimerActive());
  EXPECT_FALSE(pricing.hasAppliedOffers());
  EXPECT_EQ(host.invoice().manualDiscount, dec("20")) << "10 % of the local 200";
  // The local total, 180 with 15 % VAT, happens to equal the total in the answers, so this figure
  // alone cannot tell them apart; hasAppliedOffers() and the discount of 20 do.
  EXPECT_EQ(host.invoice().getTotalPriceWithVetAndDiscount(), dec("207"));
}

// The answer has no lines, only the promotion a code displaced. Its tax of 99 and total of 1 fit
// nothing in a cart of 100, so a total read from it would show at once; the local 115 must stand.
TEST_F(CartPricingTest, ADisplacedPromotionAloneHasNoEffectButIsHeld)
{
  vtest::setOffersAnswer(backend, Json::parse(R"({"enabled": true,
    "blocked_by_code": {"id": 3, "title": "Happy hour", "amount": 4}, "tax": {"amount": 99}, "total": 1})"));
  host.addLine("1", "100");
  ASSERT_TRUE(evaluateAfterDebounce(0));
  EXPECT_TRUE(pricing.state().offerEvaluation);
  EXPECT_FALSE(pricing.hasAppliedOffers());
  EXPECT_FALSE(host.invoice().appliedOffers);
  EXPECT_EQ(host.invoice().getTotalPriceWithVetAndDiscount(), dec("115"));
  // The draft's flag is set because an answer is held, even one without effect, whereas the
  // invoice's appliedOffers stays empty.
  EXPECT_TRUE(host.draft.applyOffers);
}

// The order of choice is a known code's own text, even when the server sent words as well, then
// the server's words trimmed, then the invalid text when those are blank or absent.
TEST(CartPricingTexts, ErrorsReadTheirKeyTheServersWordsOrTheInvalidText)
{
  vel::I18n::instance().setCurrentLanguage("en");
  const QString invalid = translate(QStringLiteral("offers.err_voucher_invalid"));
  EXPECT_EQ(CartPricing::localizedError(QStringLiteral("voucher_expired"), QStringLiteral("x")),
            translate(QStringLiteral("offers.err_voucher_expired")));
  EXPECT_EQ(CartPricing::localizedError(QStringLiteral("odd_code"), QStringLiteral("  Ask the manager  ")),
            QStringLiteral("Ask the manager"));
  EXPECT_EQ(CartPricing::localizedError(QStringLiteral("odd_code"), QStringLiteral("  ")), invalid);
  EXPECT_EQ(CartPricing::localizedError(std::nullopt, std::nullopt), invalid);
  // Were the text missing and its key given back, the comparisons above could still agree; this
  // shows that a real text is there.
  EXPECT_NE(invalid, QStringLiteral("offers.err_voucher_invalid"));
}

// An empty result means no refusal. The four empty cases each break one condition: a status
// outside 4xx, a blank code, no status at all, and a body that is not an object.
TEST(CartPricingTexts, EvaluateErrorsAreRefusalsOnlyFor4xxWithACode)
{
  EXPECT_TRUE(OffersRepoImpl::classifyEvaluateError(500, Json{{"code", "x"}}).isEmpty());
  EXPECT_TRUE(OffersRepoImpl::classifyEvaluateError(422, Json{{"code", ""}}).isEmpty());
  EXPECT_TRUE(OffersRepoImpl::classifyEvaluateError(std::nullopt, Json{{"code", "x"}}).isEmpty());
  EXPECT_TRUE(OffersRepoImpl::classifyEvaluateError(404, Json::array()).isEmpty());
  const auto refused = OffersRepoImpl::classifyEvaluateError(409, Json{{"code", "one_code_only"}, {"message", "m"}});
  EXPECT_EQ(refused.code, QStringLiteral("one_code_only"));
  EXPECT_EQ(refused.message, QStringLiteral("m"));
}

// The result is the text to show. Without a code the message is used, trimmed, and an empty body
// falls back to the invalid text.
TEST_F(CartPricingTest, AVoucherLookupRefusedWithoutACodeShowsItsMessage)
{
  backend.reply("GET", QStringLiteral("/api/store/vouchers/:code"), 409, Json{{"message", " Held at another till "}});
  host.addLine("1", "100");
  EXPECT_EQ(vtest::resultOf([this] { return pricing.applyVoucher(QStringLiteral("Z1")); }),
            QStringLiteral("Held at another till"));
  backend.reply("GET", QStringLiteral("/api/store/vouchers/:code"), 409, Json::object());
  EXPECT_EQ(vtest::resultOf([this] { return pricing.applyVoucher(QStringLiteral("Z1")); }),
            translate(QStringLiteral("offers.err_voucher_invalid")));
}

}  // namespace
}  // namespace cptest
