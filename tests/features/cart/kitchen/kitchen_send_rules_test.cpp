// The kitchen send's line states, ticks, labels, plan and matching, and the
// settings refresh throttle.
#include <QtTest/QSignalSpy>

#include "core/kitchen_send/kitchen_send_notifier.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/kitchen_send/product_routes.h"
#include "core/time/clock.h"
#include "kitchen_send_fixture.h"

namespace {

using Json = nlohmann::ordered_json;
using vel::KitchenLineRef;
using vel::KitchenLineState;
using vel::KitchenSend;

class KitchenSendRulesTest : public kitchen_test::KitchenSendFixture {};

TEST_F(KitchenSendRulesTest, StatesTicksAndCopies)
{
  sender->productRoutes()->note(QStringLiteral("p-counter"), Json("counter"));
  const auto fresh = line("p-1");
  const auto counter = line("p-counter");
  const KitchenLineRef freshRef = kitchen->refOf(fresh), counterRef = kitchen->refOf(counter);
  EXPECT_EQ(sender->stateOf(freshRef), KitchenLineState::fresh);
  EXPECT_EQ(sender->stateOf(counterRef), KitchenLineState::counter);
  EXPECT_FALSE(sender->isPending(counterRef));
  EXPECT_FALSE(sender->isTicked(counterRef));
  EXPECT_TRUE(sender->isTicked(freshRef));

  QSignalSpy ticks(&sender->notifier(), &vel::KitchenSendNotifier::tickRevisionChanged);
  sender->setTicked(fresh.identity(), false);
  EXPECT_EQ(ticks.count(), 1);
  EXPECT_FALSE(sender->isTicked(freshRef));
  EXPECT_TRUE(sender->isTicked(kitchen->refOf(fresh.copy())));  // a copy starts over
}

TEST_F(KitchenSendRulesTest, HeldReadsAsSentWhenManualIsNotInForce)
{
  auto server = line("p-1");
  server.isServerLine = true;
  sender->rememberServerLine(server.identity(), std::nullopt, QStringLiteral("held"), QStringLiteral("9"));
  const auto ref = kitchen->refOf(server);
  EXPECT_EQ(sender->stateOf(ref), KitchenLineState::held);
  caps->applyFrom(Json{{"capabilities", {{"kds", false}}}});
  EXPECT_FALSE(sender->isManual());
  EXPECT_FALSE(sender->notifier().manual());
  EXPECT_EQ(sender->stateOf(ref), KitchenLineState::sent);
  EXPECT_FALSE(sender->planFor({ref}).has_value());
  // A server line without a record was already sent.
  auto unknown = line("p-2");
  unknown.isServerLine = true;
  EXPECT_EQ(sender->stateOf(kitchen->refOf(unknown)), KitchenLineState::sent);
}

TEST_F(KitchenSendRulesTest, Labels)
{
  const QDateTime fivePastNine(QDate(2026, 3, 1), QTime(9, 5));
  EXPECT_EQ(KitchenSend::labelFor(KitchenLineState::sent, false, fivePastNine), QStringLiteral("Sent ✓ 09:05"));
  EXPECT_EQ(KitchenSend::labelFor(KitchenLineState::sent, false), QStringLiteral("Sent ✓"));
  EXPECT_EQ(KitchenSend::labelFor(KitchenLineState::held, true), QStringLiteral("مستني"));
  EXPECT_EQ(KitchenSend::labelFor(KitchenLineState::counter, false), QStringLiteral("Counter"));
  EXPECT_EQ(KitchenSend::labelFor(KitchenLineState::fresh, false), QStringLiteral("Kitchen"));
}

TEST_F(KitchenSendRulesTest, MatchingClaimsHeldCopiesInCartOrder)
{
  vel::KitchenFirePlan plan;
  plan.freshEntries = {{QStringLiteral("p-1"), false}, {QStringLiteral("p-1"), true}, {QStringLiteral("p-2"), true}};
  plan.heldTicked = {QStringLiteral("5")};
  plan.knownServerIds = {QStringLiteral("7")};
  const Json order = {{"items", Json::array({{{"id", 7}, {"product_id", "p-2"}, {"kitchen_state", "held"}},
                                             {{"id", 10}, {"product_id", "p-1"}, {"kitchen_state", "held"}},
                                             {{"id", 11}, {"product_id", "p-1"}, {"kitchen_state", "held"}},
                                             {{"id", 12}, {"product_id", "p-2"}, {"kitchen_state", "sent"}}})}};
  // The unticked first p-1 uses up item 10; the known held item 7 is never
  // matched, and the sent item 12 is not a candidate.
  EXPECT_EQ(KitchenSend::matchFreshIds(order, plan), (QStringList{"5", "11"}));
  EXPECT_EQ(KitchenSend::matchFreshIds(std::nullopt, plan), QStringList{"5"});
  EXPECT_TRUE(plan.partial());
  EXPECT_EQ(plan.tickedFresh(), 2);
}

TEST_F(KitchenSendRulesTest, FireWithNothingMakesNoRequest)
{
  const auto r = vtest::resultOf([this]() { return sender->fire(QStringLiteral("ord-77"), {}); });
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.code, QStringLiteral("nothing_to_fire"));
  EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(KitchenSendRulesTest, SettingsRefreshAtMostEveryFiveMinutes)
{
  vel::FakeClock clock;
  const QString path = QStringLiteral("/api/store/kitchen-send/settings");
  backend.seed()["kitchen_send_mode"] = "auto";
  vtest::resultOf([this]() { return sender->refresh(); });
  EXPECT_EQ(backend.requestsTo(path, "GET").size(), 1);
  EXPECT_FALSE(sender->storedManual());
  EXPECT_EQ(prefs.getDataString(KitchenSend::kModeKey), QStringLiteral("auto"));
  clock.advance(299'000);
  vtest::resultOf([this]() { return sender->refresh(); });
  EXPECT_EQ(backend.requestsTo(path, "GET").size(), 1);
  vtest::resultOf([this]() { return sender->refresh(true); });
  EXPECT_EQ(backend.requestsTo(path, "GET").size(), 2);
  clock.advance(301'000);
  backend.seed()["kitchen_send_mode"] = "MANUAL";  // another case changes nothing
  vtest::resultOf([this]() { return sender->refresh(); });
  EXPECT_EQ(backend.requestsTo(path, "GET").size(), 3);
  EXPECT_FALSE(sender->storedManual());
}

}  // namespace
