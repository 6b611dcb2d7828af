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

// Each case gets its own fixture with "manual" stored before the sender is made, so manual mode is
// the starting point unless a case changes the stored mode or the capabilities.
class KitchenSendRulesTest : public kitchen_test::KitchenSendFixture {};

TEST_F(KitchenSendRulesTest, StatesTicksAndCopies)
{
  // The route is noted before the states are read; it alone makes p-counter differ from p-1, as
  // both lines come from the same helper.
  sender->productRoutes()->note(QStringLiteral("p-counter"), Json("counter"));
  const auto fresh = line("p-1");
  const auto counter = line("p-counter");
  const KitchenLineRef freshRef = kitchen->refOf(fresh), counterRef = kitchen->refOf(counter);
  EXPECT_EQ(sender->stateOf(freshRef), KitchenLineState::fresh);
  EXPECT_EQ(sender->stateOf(counterRef), KitchenLineState::counter);
  // A counter line is neither pending nor ticked, so it has no part in what is sent to the
  // kitchen, whereas a new kitchen line is ticked without anyone touching it.
  EXPECT_FALSE(sender->isPending(counterRef));
  EXPECT_FALSE(sender->isTicked(counterRef));
  EXPECT_TRUE(sender->isTicked(freshRef));

  QSignalSpy ticks(&sender->notifier(), &vel::KitchenSendNotifier::tickRevisionChanged);
  // The tick is kept by the sender under the line's identity and not in the line. That is why
  // freshRef, made earlier, reads the change, while the copy, which the old identity's tick
  // doesn't reach, is ticked again.
  sender->setTicked(fresh.identity(), false);
  EXPECT_EQ(ticks.count(), 1);
  EXPECT_FALSE(sender->isTicked(freshRef));
  EXPECT_TRUE(sender->isTicked(kitchen->refOf(fresh.copy())));  // a copy starts over
}

TEST_F(KitchenSendRulesTest, HeldReadsAsSentWhenManualIsNotInForce)
{
  auto server = line("p-1");
  server.isServerLine = true;
  // The record is filed under the line's identity, so the ref made from the same line finds it and
  // reads as held.
  sender->rememberServerLine(server.identity(), std::nullopt, QStringLiteral("held"), QStringLiteral("9"));
  const auto ref = kitchen->refOf(server);
  EXPECT_EQ(sender->stateOf(ref), KitchenLineState::held);
  // Turning the kds capability off takes manual mode out of force without touching the stored
  // mode, and both the sender and its notifier have to report it.
  caps->applyFrom(Json{{"capabilities", {{"kds", false}}}});
  EXPECT_FALSE(sender->isManual());
  EXPECT_FALSE(sender->notifier().manual());
  // The ref is the same one that read as held above: the state is worked out on each read from the
  // mode in force. With nothing held any more, there is no plan to make for it.
  EXPECT_EQ(sender->stateOf(ref), KitchenLineState::sent);
  EXPECT_FALSE(sender->planFor({ref}).has_value());
  // A server line without a record was already sent.
  auto unknown = line("p-2");
  // A server line must not fall back to fresh when its record is absent, or it could be sent to
  // the kitchen a second time.
  unknown.isServerLine = true;
  EXPECT_EQ(sender->stateOf(kitchen->refOf(unknown)), KitchenLineState::sent);
}

TEST_F(KitchenSendRulesTest, Labels)
{
  // Hour and minute are both single digits here, to show that each is padded to two: 9:05 reads
  // 09:05. Without a time, the label ends at the tick mark.
  const QDateTime fivePastNine(QDate(2026, 3, 1), QTime(9, 5));
  EXPECT_EQ(KitchenSend::labelFor(KitchenLineState::sent, false, fivePastNine), QStringLiteral("Sent ✓ 09:05"));
  EXPECT_EQ(KitchenSend::labelFor(KitchenLineState::sent, false), QStringLiteral("Sent ✓"));
  // The second argument picks the Arabic wording.
  EXPECT_EQ(KitchenSend::labelFor(KitchenLineState::held, true), QStringLiteral("مستني"));
  EXPECT_EQ(KitchenSend::labelFor(KitchenLineState::counter, false), QStringLiteral("Counter"));
  EXPECT_EQ(KitchenSend::labelFor(KitchenLineState::fresh, false), QStringLiteral("Kitchen"));
}

TEST_F(KitchenSendRulesTest, MatchingClaimsHeldCopiesInCartOrder)
{
  vel::KitchenFirePlan plan;
  // The entries are product id and ticked, in cart order. The unticked one has to be listed too,
  // because it claims a server item just as a ticked one does.
  plan.freshEntries = {{QStringLiteral("p-1"), false}, {QStringLiteral("p-1"), true}, {QStringLiteral("p-2"), true}};
  plan.heldTicked = {QStringLiteral("5")};
  plan.knownServerIds = {QStringLiteral("7")};
  // Traced: the result starts with the ticked held id 5. The first p-1 claims 10 but is unticked,
  // so 10 is left out; the second p-1 claims 11, which is added. The ticked p-2 finds no item left
  // to claim and adds nothing. The ids are numbers here and text in the plan, so they are compared
  // as text.
  const Json order = {{"items", Json::array({{{"id", 7}, {"product_id", "p-2"}, {"kitchen_state", "held"}},
                                             {{"id", 10}, {"product_id", "p-1"}, {"kitchen_state", "held"}},
                                             {{"id", 11}, {"product_id", "p-1"}, {"kitchen_state", "held"}},
                                             {{"id", 12}, {"product_id", "p-2"}, {"kitchen_state", "sent"}}})}};
  // The unticked first p-1 uses up item 10; the known held item 7 is never
  // matched, and the sent item 12 is not a candidate.
  EXPECT_EQ(KitchenSend::matchFreshIds(order, plan), (QStringList{"5", "11"}));
  // Without an order there is nothing to match new lines against, so just the held ids already
  // known can be fired.
  EXPECT_EQ(KitchenSend::matchFreshIds(std::nullopt, plan), QStringList{"5"});
  // One unticked entry is enough to make the plan partial.
  EXPECT_TRUE(plan.partial());
  // The second p-1 and the p-2 count; the ticked held id 5 is not a fresh entry and stays out of
  // this number.
  EXPECT_EQ(plan.tickedFresh(), 2);
}

TEST_F(KitchenSendRulesTest, FireWithNothingMakesNoRequest)
{
  // An empty id list counts as success with a code of its own, so a caller needn't check for it
  // first.
  const auto r = vtest::resultOf([this]() { return sender->fire(QStringLiteral("ord-77"), {}); });
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.code, QStringLiteral("nothing_to_fire"));
  EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(KitchenSendRulesTest, SettingsRefreshAtMostEveryFiveMinutes)
{
  // The clock is never handed to the sender, yet advancing it steers the throttle, so it has to
  // exist before the first refresh sets the start of the five minutes.
  vel::FakeClock clock;
  const QString path = QStringLiteral("/api/store/kitchen-send/settings");
  // The stored mode is manual, so reading auto afterwards shows that the answer was both taken up
  // and written to the preferences.
  backend.seed()["kitchen_send_mode"] = "auto";
  vtest::resultOf([this]() { return sender->refresh(); });
  EXPECT_EQ(backend.requestsTo(path, "GET").size(), 1);
  EXPECT_FALSE(sender->storedManual());
  EXPECT_EQ(prefs.getDataString(KitchenSend::kModeKey), QStringLiteral("auto"));
  // One millisecond short of 300,000, so this refresh makes no request and the count stays at 1.
  clock.advance(299'999);
  vtest::resultOf([this]() { return sender->refresh(); });
  EXPECT_EQ(backend.requestsTo(path, "GET").size(), 1);
  // Passing true skips the throttle, so the request goes out though the five minutes aren't over.
  vtest::resultOf([this]() { return sender->refresh(true); });
  EXPECT_EQ(backend.requestsTo(path, "GET").size(), 2);
  clock.advance(300'000);  // five minutes to the millisecond are enough
  // The third request proves the answer was fetched; the mode stays auto because the value is
  // compared with its case.
  backend.seed()["kitchen_send_mode"] = "MANUAL";  // another case changes nothing
  vtest::resultOf([this]() { return sender->refresh(); });
  EXPECT_EQ(backend.requestsTo(path, "GET").size(), 3);
  EXPECT_FALSE(sender->storedManual());
}

// A sale kept offline: the body asks the back end to hold its kitchen lines
// only when one was unticked, and the notice's detail says which way it goes.
TEST_F(KitchenSendRulesTest, AnOfflineSaleIsHeldOnlyWithAnUntickedLineAndSaysSo)
{
  // An empty plan and no plan at all are different inputs with the same outcome: nothing to hold
  // and no notice.
  const vel::KitchenFirePlan noneFresh;
  vel::KitchenFirePlan allTicked;
  allTicked.freshEntries = {{QStringLiteral("p-1"), true}, {QStringLiteral("p-2"), true}};
  vel::KitchenFirePlan oneUnticked = allTicked;
  // Only p-2 loses its tick; a single unticked line is enough to hold the whole sale's kitchen
  // lines.
  oneUnticked.freshEntries[1].ticked = false;
  const QString chef = QString::fromUtf8("👨‍🍳");
  // An empty en or ar means that no notice is expected.
  const struct {
    const char* what;
    std::optional<vel::KitchenFirePlan> plan;
    bool held;
    std::optional<QString> en, ar;
  } cases[] = {
      {"sent at once", std::nullopt, false, std::nullopt, std::nullopt},
      {"nothing new", noneFresh, false, std::nullopt, std::nullopt},
      {"all ticked", allTicked, false, chef + QStringLiteral(" Goes to the kitchen as soon as the internet is back"),
       chef + QString::fromUtf8(" هيتبعت للمطبخ أول ما النت يرجع")},
      {"one unticked", oneUnticked, true, QStringLiteral("Saved and held ") + chef + QStringLiteral(" — send it from Orders once online"),
       QString::fromUtf8("الطلب اتحفظ ومستني ") + chef + QString::fromUtf8(" — ابعته للمطبخ من الطلبات بعد ما النت يرجع")},
  };
  for (const auto& c : cases) {
    // The body starts without hold_kitchen, and the check below reads a missing key as false, so
    // leaving the key out and writing false both pass.
    nlohmann::ordered_json body{{"client_order_id", "c-1"}};
    KitchenSend::decorateOffline(body, c.plan);
    EXPECT_EQ(body.value("hold_kitchen", nlohmann::ordered_json(false)), c.held) << c.what;
    EXPECT_EQ(KitchenSend::offlineNotice(c.plan, false), c.en) << c.what;
    EXPECT_EQ(KitchenSend::offlineNotice(c.plan, true), c.ar) << c.what;
  }
}

// Settings answers the till cannot read leave the mode in force; a fire
// answered without its ids is done, with no line named fired.
TEST_F(KitchenSendRulesTest, OddSettingsAnswersKeepTheModeAndAFireWithoutIdsNamesNone)
{
  const QString path = QStringLiteral("/api/store/kitchen-send/settings");
  // A normal answer first, so that manual is known to be in force before the odd ones. It is also
  // the first of the six requests counted at the end.
  vtest::resultOf([this]() { return sender->refresh(true); });
  ASSERT_TRUE(sender->storedManual());
  // A readable answer has a text mode inside a data object. These break that in turn: a number,
  // the mode outside data, data as plain text, an array at the top, and a null mode.
  const Json odd[] = {Json{{"data", {{"kitchen_send_mode", 1}}}}, Json{{"kitchen_send_mode", "auto"}},
                      Json{{"data", "auto"}}, Json::array({"auto"}), Json{{"data", {{"kitchen_send_mode", nullptr}}}}};
  for (const Json& answer : odd) {
    // Each queued answer serves one request, and the refresh is forced, as the throttle would
    // otherwise leave the answer in the queue.
    backend.enqueue("GET", path, vtest::FakeResponse::json(200, answer));
    vtest::resultOf([this]() { return sender->refresh(true); });
    EXPECT_TRUE(sender->storedManual()) << answer.dump();
    EXPECT_EQ(prefs.getDataString(KitchenSend::kModeKey), QStringLiteral("manual")) << answer.dump();
  }
  // One normal refresh and five odd ones make six; a smaller number would mean that some odd
  // answer was never asked for.
  EXPECT_EQ(backend.requestsTo(path, "GET").size(), 6);

  // The answer has a message but no ids. The result must not fill in the requested 21, since the
  // back end never said that it was fired.
  backend.enqueue("POST", QStringLiteral("/api/store/order/ord-5/kitchen/fire"),
                  vtest::FakeResponse::json(200, {{"message", "fired"}}));
  const auto fired = vtest::resultOf([this]() { return sender->fire(QStringLiteral("ord-5"), {QStringLiteral("21")}); });
  EXPECT_TRUE(fired.ok);
  EXPECT_TRUE(fired.firedIds.isEmpty());
  EXPECT_FALSE(fired.order);
}

TEST_F(KitchenSendRulesTest, AFireKeepsItsKeyUntilItIsAnswered)
{
  backend.seed()["orders"] = Json::parse(R"([{"id": "ord-5", "items": [
      {"id": "21", "product_id": "p-1", "kitchen_state": "held"},
      {"id": "22", "product_id": "p-2", "kitchen_state": "held"}]}])");
  // Makes the back end lose one answer after doing the work, so the till cannot tell whether 21
  // was fired.
  backend.seed()["kitchen_fire_lose_answers"] = 1;
  const QString path = QStringLiteral("/api/store/order/ord-5/kitchen/fire");
  const auto fire = [this](QStringList ids) {
    return vtest::resultOf([this, ids]() { return sender->fire(QStringLiteral("ord-5"), ids); });
  };
  // A lost answer reads as offline, not as a refusal, and its key is kept for the same order and
  // ids.
  const auto lost = fire({QStringLiteral("21")});
  EXPECT_FALSE(lost.ok);
  EXPECT_TRUE(lost.offline);
  // The retry is the same write: the back end fired 21 once and says so.
  const auto retried = fire({QStringLiteral("21")});
  EXPECT_TRUE(retried.ok);
  EXPECT_EQ(retried.firedIds, QStringList{"21"});
  const auto sent = backend.requestsTo(path, "POST");
  ASSERT_EQ(sent.size(), 2);
  // The same key in both headers lets the back end recognise the retry and answer for the first
  // fire instead of firing again.
  EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
  EXPECT_EQ(lost.key, retried.key);

  // Once answered, the next fire of the same ids is a new request; other ids
  // are one too, even while a lost one waits.
  const auto again = fire({QStringLiteral("21")});
  // The answered retry gave up the key, so the same ids now count as a new wish and get a new one.
  EXPECT_NE(again.key, retried.key);
  backend.seed()["kitchen_fire_lose_answers"] = 1;
  const auto lostOther = fire({QStringLiteral("22")});
  EXPECT_TRUE(lostOther.offline);
  // The lost key belongs to {22} alone. Reusing it for {21, 22} would present a different request
  // as a retry of the old one.
  const auto changed = fire({QStringLiteral("21"), QStringLiteral("22")});
  EXPECT_NE(changed.key, lostOther.key);
  EXPECT_TRUE(changed.ok);
}

TEST_F(KitchenSendRulesTest, SwitchingTheModeStoresItOnlyWhenTheBackEndAgrees)
{
  // The preference is set before this second sender is made, so it starts from auto and the manual
  // read below can only come from setManual().
  prefs.putString(KitchenSend::kModeKey, QStringLiteral("auto"));
  KitchenSend fresh(http, prefs, caps.get());
  const auto set = [&](bool manual, std::optional<QString> pin = std::nullopt) {
    return vtest::resultOf([&fresh, manual, pin]() {
      return fresh.setManual(manual, false, QStringLiteral("m-1"), pin);
    });
  };
  // An empty result means done: no error text and no approval wanted. The mode is stored only on
  // this outcome.
  EXPECT_EQ(set(true), vel::KitchenModeResult{});
  EXPECT_TRUE(fresh.storedManual());
  EXPECT_EQ(prefs.getDataString(KitchenSend::kModeKey), QStringLiteral("manual"));
  const auto puts = backend.requestsTo(QStringLiteral("/api/store/kitchen-send/settings"), "PUT");
  ASSERT_EQ(puts.size(), 1);
  // The approver m-1 is passed on every call here, but is left out of the body as long as no PIN
  // goes with it.
  EXPECT_EQ(puts[0].json(), (Json{{"kitchen_send_mode", "manual"}}));  // no approver without a PIN

  // A store that asks a manager: approval first, then the change with it.
  backend.seed()["kitchen_send_needs_approval"] = true;
  backend.seed()["approvers"] = Json::array({{{"id", "m-1"}, {"is_owner", false}, {"supervisor_pin", "1234"},
                                              {"permissions", Json::array({"store_settings_manage"})}}});
  // The first field is the error and the second asks for approval. Being asked for a manager is
  // not an error, so the caller can ask for the PIN and call again.
  EXPECT_EQ(set(false), (vel::KitchenModeResult{std::nullopt, true}));
  EXPECT_TRUE(fresh.storedManual());
  EXPECT_EQ(set(false, QStringLiteral("")), (vel::KitchenModeResult{std::nullopt, true}));  // an empty PIN is none
  // The back end checks the PIN that comes with the change.
  const vel::KitchenModeResult wrong = set(false, QStringLiteral("9999"));
  // A refused PIN is the reverse: an error to show, with no new request for approval, and the mode
  // stays as it was.
  EXPECT_TRUE(wrong.error.has_value());
  EXPECT_FALSE(wrong.needsApproval);
  EXPECT_TRUE(fresh.storedManual());
  EXPECT_EQ(set(false, QStringLiteral("1234")), vel::KitchenModeResult{});
  EXPECT_FALSE(fresh.storedManual());
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/kitchen-send/settings"), "PUT").last().json(),
            (Json{{"kitchen_send_mode", "auto"}, {"approver_id", "m-1"}, {"supervisor_pin", "1234"}}));
}

TEST_F(KitchenSendRulesTest, EachRefusedModeChangeIsWordedByTheFirstRuleThatMatches)
{
  const QString saveFailed = QStringLiteral("Could not save. Try again.");
  const QString account =
      QStringLiteral("The signed-in account can't change this. Sign in as the owner or a branch manager.");
  struct Case {
    const char* name;
    Json refusal;
    bool pin;
    vel::KitchenModeResult expected;
  };
  const auto error = [](QString text) { return vel::KitchenModeResult{std::move(text), false}; };
  // Order matters where a refusal fits several rules: kds_disabled wins over the manager_approval
  // beside it, and is read from "error" as well as "code". Asking for approval once a PIN was
  // given gives the account text, as asking again would lead nowhere. A blank message counts as
  // none, so "wrong PIN" gets the stock wording, while "PIN locked" keeps its own. A 503 ignores
  // the server's words, but a 500 shows them if the body has a message.
  const std::vector<Case> cases = {
      {"lost", {{"lose", true}}, false, error(QStringLiteral("You need internet to change this setting."))},
      {"delivery", {{"status", 422}, {"body", {{"code", "delivery_disabled"}}}}, true,
       error(QStringLiteral("Delivery is off for this branch."))},
      {"kds as error", {{"status", 403}, {"body", {{"error", "kds_disabled"}, {"manager_approval", true}}}}, false,
       error(QStringLiteral("The kitchen screen is off for this branch."))},
      {"locked", {{"status", 403}, {"body", {{"code", "capability_locked"}}}}, false,
       error(QStringLiteral("This setting is locked by the company admin."))},
      {"approval", {{"status", 403}, {"body", {{"manager_approval", true}}}}, false, {std::nullopt, true}},
      {"approval with a PIN", {{"status", 403}, {"body", {{"manager_approval", true}}}}, true, error(account)},
      {"missing permission",
       {{"status", 403}, {"body", {{"code", "approver_not_authorized"}, {"required_permission", "settings"}}}}, true,
       error(QStringLiteral("gate: settings"))},
      {"wrong PIN", {{"status", 422}, {"body", {{"code", "invalid_supervisor_pin"}, {"message", "  "}}}}, true,
       error(QStringLiteral("The manager PIN was refused. Try again."))},
      {"PIN locked", {{"status", 423}, {"body", {{"code", "supervisor_pin_locked"}, {"message", "Locked 5 min"}}}}, true,
       error(QStringLiteral("Locked 5 min"))},
      {"too many", {{"status", 429}, {"body", "slow down"}}, true,
       error(QStringLiteral("The manager PIN was refused. Try again."))},
      {"422 without a PIN", {{"status", 422}, {"body", {{"message", "Mode refused"}}}}, false,
       error(QStringLiteral("Mode refused"))},
      {"setting up", {{"status", 503}, {"body", {{"message", "Maintenance"}}}}, false,
       error(QStringLiteral("This feature is still being set up. Try again shortly."))},
      {"server", {{"status", 500}, {"body", "<html>"}}, false, error(saveFailed)},
      {"server words", {{"status", 500}, {"body", {{"message", "Branch busy"}}}}, false,
       error(QStringLiteral("Branch busy"))},
  };
  // Stands for the caller's own check of an approver refusal. It answers only when the body names
  // a permission; an empty answer hands the refusal on to the other rules, which is how the
  // remaining rows still get their wording.
  const vel::KitchenApproverCheck gate = [](const Json& body, bool) -> std::optional<QString> {
    if (!body.is_object() || !body.contains("required_permission")) return std::nullopt;
    return QStringLiteral("gate: ") + QString::fromStdString(body["required_permission"].get<std::string>());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Qt sends a request again once when a kept-alive connection drops.
    const Json queued = c.refusal.value("lose", false) ? Json::array({c.refusal, c.refusal}) : Json::array({c.refusal});
    // The refusals are set anew for each case, so an unused one can't leak into the next.
    backend.seed()["kitchen_send_refusals"] = queued;
    const bool pin = c.pin;
    const auto r = vtest::resultOf([this, pin, gate]() {
      const std::optional<QString> given = pin ? std::optional<QString>(QStringLiteral("1234")) : std::nullopt;
      // Each case asks for auto while manual is stored, so a mode changed by mistake would show in
      // the check below.
      return sender->setManual(false, false, QStringLiteral("m-1"), given, gate);
    });
    EXPECT_EQ(r, c.expected);
    EXPECT_TRUE(sender->storedManual());  // never changed by a failure
  }
  // A 403 with an empty body and no PIN matches none of the special rules and ends at the account
  // text, here in Arabic through the second argument.
  backend.seed()["kitchen_send_refusals"] = Json::array({{{"status", 403}, {"body", Json::object()}}});
  const auto ar = vtest::resultOf([this]() { return sender->setManual(false, true); });
  EXPECT_EQ(ar.error, QString::fromUtf8("الحساب المفتوح على الجهاز مش مسموح له يغيّر الإعداد ده. ادخل بحساب المالك أو مدير الفرع."));
}

}  // namespace
