// Voiding a line already on the server order: the PATCH of the order's
// items, the manager approval the back end may ask for, the kept units, and
// the idempotency key that a resend of the same body keeps.
#include "server_line_fixture.h"
#include "memory_prefs.h"
#include "test_support.h"
#include "core/helpers/cache_helper.h"

namespace server_line_test {
namespace {

// Builds one scripted attempt. The reason and the note are given apart here but are sent as one
// text: customerCancel with "went cold" becomes "customer_cancel: went cold".
vel::ManagerApprovalResult approvalBy(const char* approver, const char* pin,
                                      std::optional<vel::VoidReasonCode> reason, std::optional<QString> note = {}) {
  vel::ManagerApprovalResult r;
  r.approverId = QString::fromLatin1(approver);
  r.pin = QString::fromLatin1(pin);
  r.reasonCode = reason;
  r.note = note;
  return r;
}

// Item 7002 is seeded as not sent to the kitchen, so the back end takes the first PATCH and the
// prompt is not asked.
TEST_F(ServerLineFixture, ALineTheKitchenHasNotSeenIsVoidedWithoutApproval) {
  cart.lines.push_back(serverLine("7002", 2));
  // The identity is read before the call, because the void empties cart.lines and back() on an
  // empty vector is undefined.
  const quint64 id = cart.lines.back().identity();

  EXPECT_TRUE(reduce(id, 0));

  ASSERT_EQ(patches().size(), 1);
  const vtest::FakeRequest req = patches().front();
  // The id travels as text, as the line holds it, although the seeded order has it as the number
  // 7002.
  EXPECT_EQ(req.json(), Json({{"items", Json::array()}, {"remove_item_ids", Json::array({"7002"})}}));
  EXPECT_EQ(req.header("Authorization"), "Bearer demo-token-102");
  EXPECT_EQ(req.header("Accept"), "application/json");
  EXPECT_FALSE(req.header("Idempotency-Key").isEmpty());
  EXPECT_EQ(cart.dropped, QStringList{QStringLiteral("7002")});
  EXPECT_TRUE(cart.lines.empty());
  EXPECT_TRUE(cart.added.empty());
  EXPECT_TRUE(cart.errors.isEmpty());
  EXPECT_TRUE(approval.asked.empty());
  // One of the two seeded items is left, so the void reached the stored order and not just the
  // cart.
  EXPECT_EQ(serverItems().size(), 1u);
  // The orders screen's action state does not keep the void's result.
  EXPECT_EQ(actions.state(), vel::OrderActionState{});
}

// This void takes three requests and one ask. The first PATCH has no approval and is answered by
// asking for one, the second carries the PIN 0000 and is refused, and the third carries 1357 and
// is taken.
TEST_F(ServerLineFixture, ALineInTheKitchenIsVoidedOnceAManagerApproves) {
  // The texts compared below are English, so the language is set in the I18n instance and in the
  // prefs before the void starts.
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  vtest::setLanguage(prefs, QStringLiteral("en"));
  cart.lines.push_back(serverLine("7001", 2, "Flat white"));
  const quint64 id = cart.lines.back().identity();
  approval.attempts = {approvalBy("103", "0000", vel::VoidReasonCode::wrongItem),
                       approvalBy("103", "1357", vel::VoidReasonCode::customerCancel, QStringLiteral("went cold"))};

  EXPECT_TRUE(reduce(id, 0));

  ASSERT_EQ(approval.asked.size(), 1u);
  const auto& asked = approval.asked.front();
  EXPECT_EQ(asked.permission, QStringLiteral("order_void"));
  EXPECT_TRUE(asked.requireReason);
  EXPECT_EQ(asked.title, QStringLiteral("Void a line sent to the kitchen"));
  // The first part explains why a manager is needed, and the line's name and quantity are added
  // below it, so the manager sees what is being voided.
  EXPECT_EQ(asked.message, QStringLiteral("This item was sent to the kitchen: a manager must approve\nFlat white × 2"));
  // The wrong PIN is shown in the dialog, which stays open for the next try.
  ASSERT_EQ(approval.answers.size(), 2u);
  EXPECT_EQ(approval.answers[0], QStringLiteral("Wrong manager PIN"));
  // No value means accepted, and the prompt ends on it.
  EXPECT_EQ(approval.answers[1], std::nullopt);

  const auto sent = patches();
  ASSERT_EQ(sent.size(), 3);
  // The removal is the same as in the first request; the approver, the PIN and the joined reason
  // are added to it.
  EXPECT_EQ(sent[2].json(), Json({{"items", Json::array()},
                                  {"remove_item_ids", Json::array({"7001"})},
                                  {"approver_id", "103"},
                                  {"supervisor_pin", "1357"},
                                  {"void_reason", "customer_cancel: went cold"}}));
  // Each body has a key of its own: the approval resend is a new request.
  EXPECT_NE(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
  EXPECT_NE(sent[1].header("Idempotency-Key"), sent[2].header("Idempotency-Key"));
  EXPECT_EQ(cart.dropped, QStringList{QStringLiteral("7001")});
  EXPECT_TRUE(cart.errors.isEmpty());
  // The reason is kept with the void in the stored order, so it got further than the request.
  EXPECT_EQ(backend.seed()["orders"][0]["voids"][0]["void_reason"], "customer_cancel: went cold");
  EXPECT_EQ(actions.state(), vel::OrderActionState{});
}

// The script is empty, so the prompt returns false at once, as for "Back". Cancelling is a choice
// and not a failure: reduce gives false, but no error is shown. The one PATCH is the first try,
// which made the back end ask, and it voided nothing.
TEST_F(ServerLineFixture, ACancelledApprovalLeavesTheLineWithoutANotice) {
  cart.lines.push_back(serverLine("7001", 1));
  const quint64 id = cart.lines.back().identity();

  EXPECT_FALSE(reduce(id, 0));

  EXPECT_EQ(approval.asked.size(), 1u);
  EXPECT_EQ(patches().size(), 1);
  EXPECT_EQ(cart.lines.size(), 1u);
  EXPECT_TRUE(cart.dropped.isEmpty());
  EXPECT_TRUE(cart.errors.isEmpty());
  EXPECT_EQ(serverItems().size(), 2u);
  EXPECT_EQ(actions.state(), vel::OrderActionState{});
}

TEST_F(ServerLineFixture, AnApprovalRequestWithoutPermissionOrMessageAsksForOrderVoid) {
  // With this flag the approval request lacks what the prompt needs, so the flow has to fall back
  // on order_void and on its own text.
  backend.seed()["order_items_omit_permission"] = true;
  for (const char* lang : {"ar", "en"}) {
    vel::I18n::instance().setCurrentLanguage(QString::fromLatin1(lang));
    // The prompt lives through both turns, so its record is cleared to make asked[0] the ask of
    // the current language.
    approval.asked.clear();
    cart.lines = {serverLine("7001", 3, "Mocha")};
    // No attempt is scripted, so the void is cancelled and 7001 stays on the order; the second
    // turn can therefore ask for the same item again.
    EXPECT_FALSE(reduce(cart.lines.back().identity(), 0));
    ASSERT_EQ(approval.asked.size(), 1u) << lang;
    EXPECT_EQ(approval.asked[0].permission, QStringLiteral("order_void"));
    EXPECT_EQ(approval.asked[0].message, vel::serverLineVoidApprovalText() + QStringLiteral("\nMocha × 3")) << lang;
    EXPECT_EQ(approval.asked[0].title, vel::serverLineVoidTitle());
  }
  // The record still holds the last turn, which is English. The checks in the loop compare against
  // the app's own functions and would also pass on an untranslated key, so one text is compared
  // with a literal.
  EXPECT_TRUE(approval.asked[0].message.startsWith(QStringLiteral("This line was sent to the kitchen")));
}

TEST_F(ServerLineFixture, AFailedVoidShowsANoticeAndTheRetryReusesTheKey) {
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  // The order is changed but the app does not learn of it, so it has to treat the void as failed:
  // the line stays in the cart and a notice is shown.
  backend.seed()["order_items_lose_answers"] = 1;  // taken, answer lost
  cart.lines.push_back(serverLine("7002", 1));
  const quint64 id = cart.lines.back().identity();

  EXPECT_FALSE(reduce(id, 0));
  EXPECT_EQ(cart.lines.size(), 1u);
  EXPECT_TRUE(cart.dropped.isEmpty());
  ASSERT_EQ(cart.errors.size(), 1);
  EXPECT_FALSE(cart.errors[0].isEmpty());

  // The cashier presses delete again: the same body under the same key, so
  // the back end answers the first void instead of voiding again.
  EXPECT_TRUE(reduce(id, 0));
  const auto sent = patches();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
  EXPECT_EQ(backend.idempotentReplays(), 1);
  // A second entry here would mean that the retry had been taken as a new void.
  EXPECT_EQ(backend.seed()["orders"][0]["voids"].size(), 1u);
  EXPECT_EQ(cart.dropped, QStringList{QStringLiteral("7002")});
}

TEST_F(ServerLineFixture, TheServersRefusalOrTheFixedTextIsTheNotice) {
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  struct Case {
    vtest::FakeResponse answer;
    QString notice;
  };
  // The first answer's message is shown as it came. In the second, the code order_changed brings
  // up the app's own text, and the server's "changed" is not shown.
  const std::vector<Case> cases = {
      {vtest::FakeResponse::json(422, {{"code", "order_closed"}, {"message", "The order is closed"}}),
       QStringLiteral("The order is closed")},
      {vtest::FakeResponse::json(409, {{"code", "order_changed"}, {"message", "changed"}}),
       QStringLiteral("This order was changed on another device — review your edit and send it again")},
  };
  for (const auto& c : cases) {
    cart.errors.clear();
    // A fresh line for each case, as the check below expects exactly one line to be left after the
    // refusal.
    cart.lines = {serverLine("7002", 1)};
    // Queued before the call, so that it answers the next PATCH in place of the order route.
    backend.enqueue("PATCH", QStringLiteral("/api/store/order/500/items"), c.answer);
    EXPECT_FALSE(reduce(cart.lines.back().identity(), 0));
    EXPECT_EQ(cart.errors, QStringList{c.notice});
    EXPECT_EQ(cart.lines.size(), 1u);
  }
  // Neither case above ends in this fallback text, so its wording is checked directly.
  EXPECT_EQ(vel::serverLineVoidFailedText(), QStringLiteral("Could not remove the line from the order — try again."));
}

TEST_F(ServerLineFixture, KeptUnitsComeBackAsANewLocalLine) {
  cart.lines.push_back(serverLine("7002", 3));
  // A copy and not a reference, because the void takes the line out of the vector and the checks
  // below still compare with it.
  const auto original = cart.lines.back();

  // A server line is not lowered in place. Keeping 1 of 3 voids the whole item on the server and
  // puts one unit back as a local line.
  EXPECT_TRUE(reduce(original.identity(), 1));

  EXPECT_EQ(cart.dropped, QStringList{QStringLiteral("7002")});
  ASSERT_EQ(cart.added.size(), 1u);
  const auto& kept = cart.added[0];
  // The kept units are a line of their own: a new identity and no server item id, so nothing ties
  // them to the voided item.
  EXPECT_NE(kept.identity(), original.identity());
  EXPECT_FALSE(kept.isServerLine);
  EXPECT_FALSE(kept.serverItemId.has_value());
  EXPECT_EQ(kept.quantity, 1);
  // The price follows the kept quantity: 1 × 12.5, where the original line stood at 37.5.
  EXPECT_EQ(kept.price, QStringLiteral("12.5"));
  EXPECT_EQ(kept.name, original.name);
  EXPECT_EQ(kept.productId, original.productId);
  EXPECT_EQ(cart.lines.size(), 1u);
}

TEST_F(ServerLineFixture, NothingToVoidOnTheServerRemovesTheLineInTheCart) {
  struct Case {
    const char* itemId;
    QString orderId;
  };
  // In the first case the line has an item id but the cart has no server order; in the second
  // there is an order but the line has no item id. Either gap leaves nothing to send a PATCH for.
  for (const Case& c : {Case{"7002", QString()}, Case{nullptr, QStringLiteral("500")}}) {
    // Assigning a new value clears the records but keeps the same object, the one that flow was
    // given in the fixture.
    cart = RecordingCart{};
    cart.orderId = c.orderId;
    cart.lines.push_back(serverLine(c.itemId, 3));
    const quint64 id = cart.lines.back().identity();
    EXPECT_TRUE(reduce(id, 2));
    // The line is taken out by its identity, through removeLine and not dropServerLine, since that
    // call needs a server item id.
    EXPECT_EQ(cart.removed, std::vector<quint64>{id});
    ASSERT_EQ(cart.added.size(), 1u);
    EXPECT_EQ(cart.added[0].quantity, 2);
    // Keeping 2 of 3 units gives 2 × 12.5 = 25.
    EXPECT_EQ(cart.added[0].price, QStringLiteral("25"));
    EXPECT_FALSE(cart.added[0].isServerLine);
  }
  EXPECT_TRUE(patches().isEmpty());
}

TEST_F(ServerLineFixture, AGoneLineOrNothingToLowerChangesNothing) {
  cart.lines.push_back(serverLine("7002", 2));
  // The cart holds one line, so an identity 1000 higher matches nothing and the lookup comes back
  // empty.
  EXPECT_FALSE(reduce(cart.lines.back().identity() + 1000, 0));
  // The line has 2 units and 2 are to be kept, so there is nothing to take away and no request is
  // made.
  EXPECT_FALSE(reduce(cart.lines.back().identity(), 2));
  EXPECT_TRUE(patches().isEmpty());
  EXPECT_EQ(cart.lines.size(), 1u);
}

TEST(ServerLineKeys, TheSameBodyKeepsItsKeyAndAnotherBodyGetsANewOne) {
  RecordingCart cart;
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};  // never started: keys are made without a request
  vel::OrderActionCubit actions{http, prefs, nullptr, std::make_shared<vel::OrderPaymentOutcome>(), nullptr};
  ScriptedApproval approval;
  vel::ServerLineVoid flow(cart, actions, approval);
  const Json a = {{"items", Json::array()}, {"remove_item_ids", {"1"}}};
  const Json b = {{"items", Json::array()}, {"remove_item_ids", {"1"}}, {"approver_id", "9"}};
  // The key depends on the order and the body together. An unchanged resend keeps it, so the back
  // end can recognise the repeat, while an added approver or another order gives a new key and
  // counts as a new request.
  const QString key = flow.keyFor(QStringLiteral("5"), a);
  EXPECT_EQ(flow.keyFor(QStringLiteral("5"), a), key);
  EXPECT_NE(flow.keyFor(QStringLiteral("5"), b), key);
  EXPECT_NE(flow.keyFor(QStringLiteral("6"), a), key);
}

}  // namespace
}  // namespace server_line_test

namespace server_line_test {
namespace {

// Calls the cubit directly and not through the void flow, because the flow leaves the state at its
// default when it ends and here the state itself is checked after each call.
TEST_F(ServerLineFixture, TheActionHolderPublishesTheEditItsConflictAndItsReset) {
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  vel::UpdateOrderItemsParams p;
  p.orderId = QStringLiteral("500");
  p.removeItemIds = {QStringLiteral("7002")};
  EXPECT_TRUE(vtest::resultOf([&] { return actions.updateItems(p, QString()); }));
  EXPECT_EQ(actions.state().status, vel::OrderActionState::Status::Success);
  EXPECT_EQ(actions.state().type, vel::OrderActionType::modify);
  EXPECT_EQ(actions.state().message, QStringLiteral("Order updated"));
  EXPECT_EQ(actions.state().updatedOrder["id"], 500);
  // An empty key is replaced by a new one.
  EXPECT_EQ(patches().back().header("Idempotency-Key").size(), 36);

  const QString path = QStringLiteral("/api/store/order/500/items");
  // The edit above already took 7002 off the order. The queued answers stand in for the route, so
  // the same parameters can be sent again to see how each refusal is published.
  backend.enqueue("PATCH", path, vtest::FakeResponse::json(409, {{"code", "order_changed"}, {"message", "x"}}));
  EXPECT_FALSE(vtest::resultOf([&] { return actions.updateItems(p, QStringLiteral("k1")); }));
  EXPECT_TRUE(actions.state().conflict);
  EXPECT_EQ(actions.state().status, vel::OrderActionState::Status::Failure);
  // A conflict is a failure of its own and does not count as a request for a manager.
  EXPECT_FALSE(actions.voidApprovalRequired());

  // It is the supervisor_pin entry under errors that sets needsSupervisor. The conflict flag of
  // the failure before is gone afterwards, so each result replaces the last one.
  backend.enqueue("PATCH", path, vtest::FakeResponse::json(422, {{"message", "PIN"}, {"errors", {{"supervisor_pin", {"required"}}}}}));
  EXPECT_FALSE(vtest::resultOf([&] { return actions.updateItems(p, QStringLiteral("k2")); }));
  EXPECT_TRUE(actions.state().needsSupervisor);
  EXPECT_FALSE(actions.state().conflict);

  // No answer is queued this time: 7001 is in the kitchen, so the order route itself asks for
  // approval and names the items that need it.
  p.removeItemIds = {QStringLiteral("7001")};
  EXPECT_FALSE(vtest::resultOf([&] { return actions.updateItems(p, QStringLiteral("k3")); }));
  ASSERT_TRUE(actions.voidApprovalRequired());
  EXPECT_EQ(actions.voidApprovalRequired()->voidItemIds, QStringList{QStringLiteral("7001")});
  // The pending approval request has to go together with the state; otherwise it would still be
  // there for the next edit.
  actions.reset();
  EXPECT_EQ(actions.state(), vel::OrderActionState{});
  EXPECT_FALSE(actions.voidApprovalRequired());
}

}  // namespace
}  // namespace server_line_test
