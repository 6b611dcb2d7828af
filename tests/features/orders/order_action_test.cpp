// The order actions against the fake back end: accepting an online order
// (and the payment it waits for), cancelling with the refund note and the
// card terminal's answer, the refusals that ask for a manager or for the
// delivery flow, and the orders they take out of the new-order alert.
#include <QSignalSpy>

#include "card_payments_rig.h"
#include "fake_payment_terminal.h"
#include "order_change_routes.h"
#include "orders_backend_fixture.h"
#include "order_items_routes.h"

#include "app_root/modules/orders_card_reversal.h"

#include "core/i18n/app_i18n.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/domain/order_use_cases.h"
#include "features/orders/presentation/edit/edit_items_sheet.h"
#include "features/orders/presentation/order_action_cubit.h"
#include "features/orders/presentation/order_details_entry.h"

namespace vel {
using orders_test::finish;

namespace {

using ActionJson = nlohmann::ordered_json;

// A terminal that answers every reversal the same, and counts them.
class ScriptedReversal final : public CardOrderReversal {
 public:
  explicit ScriptedReversal(CardReversalOutcome outcome) : outcome_(outcome) {}
  // Notes the call first and then answers with the fixed outcome, without waiting on anything. Of
  // the amount only its presence is kept.
  QCoro::Task<CardReversalOutcome> reverseForOrder(std::optional<Decimal> amount, QString orderId,
                                                   QString reference) override {
    asked.push_back({orderId, reference, amount.has_value()});
    co_return outcome_;
  }
  // One call as the cubit made it. withAmount is false when the cubit passed no amount.
  struct Asked {
    QString orderId, reference;
    bool withAmount;
  };
  // In the order of the calls; tests read it to see that a refused action did not reach the
  // terminal.
  std::vector<Asked> asked;

 private:
  CardReversalOutcome outcome_;
};

// Runs a real cubit, repository and remote data source over HTTP against the fake back end; only
// the card terminal is scripted. A test seeds or queues answers on the back end, calls the cubit
// through finish, then checks its state, the requests sent and the order the back end now holds.
class OrderActions : public orders_test::OrdersBackendFixture {
 protected:
  // The base fixture is set up before the seed is written. English is set because the tests
  // compare whole messages.
  void SetUp() override {
    OrdersBackendFixture::SetUp();
    seedOrders();
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  }
  // Replaces the whole orders list, so calling it again undoes what earlier actions changed. Tests
  // also reach into it by position: index 0 is o-cash and index 1 is o-card, so the order of the
  // entries matters.
  void seedOrders() {
    backend.seed()["orders"] = ActionJson::parse(R"([
      {"id": "o-cash", "order_number": 1, "order_type": "take_away", "status": "placed", "payment_status": "pending"},
      {"id": "o-card", "order_number": 2, "order_type": "delivery", "status": "pos_review", "payment_status": "paid",
       "method": "card"},
      {"id": "o-due", "order_number": 3, "order_type": "qr_code", "status": "pos_review", "payment_status": "paid",
       "method": "online", "refund_on_cancel": "refund_due"},
      {"id": "o-paying", "order_number": 4, "order_type": "qr_code", "status": "pos_review", "payment_status": "pending",
       "awaiting_payment": true},
      {"id": "o-road", "order_number": 5, "order_type": "delivery", "status": "out_for_delivery", "payment_status": "paid"}
    ])");
  }
  // Puts back the Arabic that the shared I18n instance has outside these tests, then lets the base
  // fixture close down.
  void TearDown() override {
    I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
    OrdersBackendFixture::TearDown();
  }

  // Builds a cubit whose terminal answers with the given outcome. Each call also replaces the
  // reversal member, so its list of calls starts empty and belongs to the newest cubit.
  std::unique_ptr<OrderActionCubit> actions(CardReversalOutcome terminal = CardReversalOutcome::notTerminal) {
    reversal = std::make_shared<ScriptedReversal>(terminal);
    // The data source and the cubit must be given the same outcome object: it is the one thing
    // besides the repository that both of them hold.
    auto repo = std::make_shared<OrdersRepositoryImpl>(
        std::make_shared<OrderRemoteDataSourceImpl>(prefs, HttpClientHandle(&http.client()), outcome));
    return std::make_unique<OrderActionCubit>(http, prefs, std::make_shared<UpdateOrderStatusUseCase>(repo), outcome,
                                              reversal);
  }
  // Returns a copy of the order as the back end holds it at this moment, so call it again after an
  // action to see the change. An unknown id gives a null value.
  ActionJson order(const char* id) const {
    for (const auto& o : backend.seed()["orders"])
      if (o["id"] == id) return o;
    return {};
  }

  // Made once for each test and shared by all cubits that actions() builds in it.
  std::shared_ptr<OrderPaymentOutcome> outcome = std::make_shared<OrderPaymentOutcome>();
  // Null until actions() has run.
  std::shared_ptr<ScriptedReversal> reversal;
};

// Follows one approval from end to end: the request, the back end's order, the states the cubit
// goes through and the signal that takes the order out of the alert.
TEST_F(OrderActions, ApprovingSendsThePrepTimeAndLeavesTheAlert) {
  auto cubit = actions();
  QSignalSpy dealt(cubit.get(), &OrderActionCubit::orderDealtWith);
  std::vector<OrderActionState::Status> seen;
  // Collects the status at each change, so that a skipped or repeated state shows up and not just
  // the last one.
  QObject::connect(cubit.get(), &CubitBase::stateChanged, [&] { seen.push_back(cubit->state().status); });
  ASSERT_EQ(finish(cubit->approveOrder(QStringLiteral("o-card"), 30)), true);
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/order/o-card/approve"), "POST");
  ASSERT_EQ(sent.size(), 1);
  // The dump is compared as text, so the body may hold the prep time and nothing else.
  EXPECT_EQ(sent[0].json().dump(), R"({"prep_time_minutes":30})");
  EXPECT_EQ(sent[0].header("Authorization"), QByteArray("Bearer demo-token-102"));
  EXPECT_EQ(order("o-card")["status"], "placed");
  // Exactly two changes: Loading before the request, Success after it.
  EXPECT_EQ(seen, (std::vector{OrderActionState::Status::Loading, OrderActionState::Status::Success}));
  EXPECT_EQ(cubit->state().newStatus, QStringLiteral("placed"));
  EXPECT_EQ(cubit->state().type, OrderActionType::approve);
  EXPECT_EQ(cubit->state().message, QStringLiteral("Order approved — sent to kitchen"));
  // The signal must come once and carry the order's id, since that is how a listener knows which
  // order to drop.
  ASSERT_EQ(dealt.count(), 1);
  EXPECT_EQ(dealt[0][0].toString(), QStringLiteral("o-card"));
}

TEST_F(OrderActions, AnApprovalHeldForTheOnlinePaymentSaysSoInTheTillsWords) {
  // A refusal's body, the till's language when it arrives, and the message the cubit must show for
  // it.
  struct Case {
    ActionJson body;
    QString language;
    QString message;
  };
  const QString paying = QStringLiteral("This order is not paid yet — the customer is still paying online. Accept it "
                                        "once the payment goes through; a failed payment cancels it on its own.");
  // Both payment codes give the till's own sentence, and the server's text is left aside. Another
  // code gives the general message, again without "server words". The last body is a list, where
  // no code can be looked up by key, and it must end in the general message too.
  const std::vector<Case> cases = {
      {{{"code", "payment_pending"}, {"message", "server words"}}, "en", paying},
      {{{"code", "payment_not_settled"}}, "en", paying},
      // Arabic, as the till speaks when it has no language of its own.
      {{{"code", "payment_pending"}}, "ar",
       QStringLiteral("الطلب لسه ما اتدفعش — العميل لسه بيدفع أونلاين. اقبله بعد ما الدفع يخلص، ولو الدفع فشل الطلب "
                      "هيتلغى لوحده.")},
      {{{"code", "other"}, {"message", "server words"}}, "en", QStringLiteral("Something went wrong. Please try again.")},
      {ActionJson::array({"payment_pending"}), "en", QStringLiteral("Something went wrong. Please try again.")},
  };
  // One cubit serves all the cases, so the language has to be read at each refusal and not once
  // when the cubit is built.
  auto cubit = actions();
  QSignalSpy dealt(cubit.get(), &OrderActionCubit::orderDealtWith);
  for (const auto& c : cases) {
    I18n::instance().setCurrentLanguage(c.language);
    // The queued 422 answers the approval that follows, whatever the seeded order would have
    // allowed.
    backend.enqueue("POST", QStringLiteral("/api/store/order/o-card/approve"), vtest::FakeResponse::json(422, c.body));
    EXPECT_EQ(finish(cubit->approveOrder(QStringLiteral("o-card"), 15)), false);
    EXPECT_EQ(cubit->state().status, OrderActionState::Status::Failure);
    EXPECT_EQ(cubit->state().message, c.message) << c.body.dump();
  }
  // The fake back end itself holds back an order still paying.
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  // Nothing is queued here: the answer comes from the back end's own handling of o-paying, which
  // is seeded with awaiting_payment.
  EXPECT_EQ(finish(cubit->approveOrder(QStringLiteral("o-paying"), 15)), false);
  EXPECT_EQ(cubit->state().message, paying);
  // Six refusals in all, five queued and one from the back end, and none may take an order out of
  // the alert.
  EXPECT_EQ(dealt.count(), 0);
}

TEST_F(OrderActions, ACancelEndsInTheRefundNoteAndTheTerminalsAnswer) {
  // The terminal's outcome and the payment status left after the cancel choose the message
  // together.
  struct Case {
    const char* id;
    CardReversalOutcome terminal;
    std::optional<QString> paymentAfter;
    QString message;
  };
  const QString refunded = QStringLiteral("Order cancelled — the customer's money was refunded.");
  const QString due = QStringLiteral("Order cancelled, but the customer's money is not back yet (refund due). Return "
                                     "it and confirm it under «Refunds due» in the store dashboard.");
  const QString notBack = QStringLiteral("Recorded, but the terminal has not returned the money yet — finish it from "
                                         "the card tab → «Retry»");
  // The two parts are independent. With the payment still "pending" there is no refund note, so a
  // terminal that did its work speaks alone, and with notTerminal only the plain success is left.
  // "refunded" or "refund_due" brings its note, and an unknown or declined reversal adds the retry
  // sentence. When both apply, as for o-due, the refund note comes first and the terminal's
  // sentence follows on a new line.
  const std::vector<Case> cases = {
      {"o-cash", CardReversalOutcome::notTerminal, QStringLiteral("pending"), QStringLiteral("Order cancelled successfully")},
      {"o-cash", CardReversalOutcome::done, QStringLiteral("pending"),
       QStringLiteral("Done — the money went back to the card on the terminal")},
      {"o-cash", CardReversalOutcome::unknown, QStringLiteral("pending"), notBack},
      {"o-road", CardReversalOutcome::notTerminal, QStringLiteral("refunded"), refunded},
      {"o-due", CardReversalOutcome::declined, QStringLiteral("refund_due"), due + QLatin1Char('\n') + notBack},
  };
  for (const auto& c : cases) {
    seedOrders();  // every case on a fresh order
    // A new cubit also means a new scripted terminal, which is why exactly one reversal is
    // expected in each case below.
    auto cubit = actions(c.terminal);
    QSignalSpy dealt(cubit.get(), &OrderActionCubit::orderDealtWith);
    // Only the o-due cancel carries a manager's PIN and approver; the other cases pass none and
    // must still go through.
    const bool managed = QString::fromLatin1(c.id) == u"o-due";
    const auto pin = managed ? std::optional<QString>(QStringLiteral("2468")) : std::nullopt;
    const auto approver = managed ? std::optional<QString>(QStringLiteral("101")) : std::nullopt;
    ASSERT_EQ(finish(cubit->cancelOrder(QString::fromLatin1(c.id), QStringLiteral("Too busy"), pin, approver, false)), true)
        << c.id << " " << cubit->state().message.toStdString();
    EXPECT_EQ(cubit->state().message, c.message) << c.id;
    EXPECT_EQ(cubit->state().newStatus, QStringLiteral("canceled"));
    // The status after the cancel stays readable on the cubit, so the caller can tell refunded
    // money from money still due.
    EXPECT_EQ(cubit->lastCancelPaymentStatus(), c.paymentAfter) << c.id;
    EXPECT_EQ(dealt.count(), 1);
    ASSERT_EQ(reversal->asked.size(), 1u);
    // The reference is built from the order's id, for example "cancel-o-due", so the same order
    // gives the same reference again.
    EXPECT_EQ(reversal->asked[0].reference, QStringLiteral("cancel-") + QString::fromLatin1(c.id));
    EXPECT_FALSE(reversal->asked[0].withAmount);  // the whole charged amount
    // Empties the request log before the next case, which may cancel the same order again.
    backend.clearRequests();
  }
}

// A refused cancel must leave everything as it was: no reversal on the terminal, no signal, and
// the order still waiting for review.
TEST_F(OrderActions, ACancelWithoutTheManagersPinAsksForOne) {
  auto cubit = actions(CardReversalOutcome::done);
  // A remembered status of an earlier cancel is not this one's.
  ASSERT_EQ(finish(cubit->cancelOrder(QStringLiteral("o-cash"), QStringLiteral("x"))), true);
  // Makes sure there is a remembered status at all; otherwise the nullopt expected after the
  // refusal would prove nothing.
  ASSERT_TRUE(cubit->lastCancelPaymentStatus());
  // Attached after the first cancel has succeeded, so the zero expected at the end covers just the
  // two refused ones.
  QSignalSpy dealt(cubit.get(), &OrderActionCubit::orderDealtWith);
  EXPECT_EQ(finish(cubit->cancelOrder(QStringLiteral("o-card"), QStringLiteral("Too busy"))), false);
  // This flag is what tells the caller to ask for a manager and try again, apart from the failure
  // itself.
  EXPECT_TRUE(cubit->state().needsSupervisor);
  EXPECT_EQ(cubit->state().status, OrderActionState::Status::Failure);
  EXPECT_EQ(cubit->lastCancelPaymentStatus(), std::nullopt);
  EXPECT_EQ(reversal->asked.size(), 1u);  // only the first cancel's
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/order/o-card"), "PUT");
  ASSERT_EQ(sent.size(), 1);
  // Without a manager the body has no PIN, approver or restock key at all, rather than empty ones.
  EXPECT_EQ(sent[0].json().dump(), R"({"status":"canceled","reason":"Too busy"})");

  // A wrong PIN is the server's words (in the language the till asks in,
  // Arabic here), without the manager flag.
  EXPECT_EQ(finish(cubit->cancelOrder(QStringLiteral("o-card"), QStringLiteral("Too busy"), QStringLiteral("0000"),
                                      QStringLiteral("101"), true)),
            false);
  EXPECT_FALSE(cubit->state().needsSupervisor);
  EXPECT_EQ(cubit->state().message, QStringLiteral("الرقم السري للمدير غلط."));
  // The log still holds the first refused request, so this attempt is the second entry.
  const auto again = backend.requestsTo(QStringLiteral("/api/store/order/o-card"), "PUT");
  ASSERT_EQ(again.size(), 2);
  // Now the PIN, the approver and the restock choice are added after the reason; the text
  // comparison fixes their order as well.
  EXPECT_EQ(again[1].json().dump(),
            R"({"status":"canceled","reason":"Too busy","supervisor_pin":"0000","approver_id":"101","restock":true})");
  // Neither refusal may drop the order from the alert, as it still has to be dealt with.
  EXPECT_EQ(dealt.count(), 0);
  EXPECT_EQ(order("o-card")["status"], "pos_review");
}

// The delivery flow is guarded twice, by the status the till passes in and by the status the back
// end holds. Both refusals are checked here, then an ordinary takeaway order is completed.
TEST_F(OrderActions, CompletingADeliveryOnItsWayIsLeftToTheDriver) {
  auto cubit = actions();
  // Refused by the till itself: no request.
  EXPECT_EQ(finish(cubit->completeOrder(QStringLiteral("o-road"), QStringLiteral("out_for_delivery"),
                                        QStringLiteral("delivery"))),
            false);
  EXPECT_EQ(cubit->state().message, QStringLiteral("Wait for the driver to deliver before completing this order"));
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/order/o-road"), "PUT").isEmpty());
  // The till's copy was older: the back end refuses with the delivery flow.
  EXPECT_EQ(finish(cubit->completeOrder(QStringLiteral("o-road"), QStringLiteral("delivered"),
                                        QStringLiteral("delivery"))),
            false);
  // The caller said "delivered", which gets past the till's own check, while the back end's order
  // is still out for delivery.
  EXPECT_EQ(cubit->state().message, QStringLiteral("A delivery order finishes when the driver hands it over, not "
                                                   "from the till. Follow it in Delivery."));
  // A manager's PIN would not help here, so the cubit must not ask for one.
  EXPECT_FALSE(cubit->state().needsSupervisor);
  ASSERT_EQ(finish(cubit->completeOrder(QStringLiteral("o-cash"), QStringLiteral("placed"), QStringLiteral("take_away"))),
            true);
  EXPECT_EQ(cubit->state().message, QStringLiteral("Order completed successfully"));
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/order/o-cash"), "PUT");
  ASSERT_EQ(sent.size(), 1);
  // No payment status was passed to this call, so the order is completed as paid.
  EXPECT_EQ(sent[0].json().dump(), R"({"status":"completed","payment_status":"paid"})");
}

// Completing marks an order paid only when it still needed paying: one
// whose lines were partly given back stays "partially_refunded".
TEST_F(OrderActions, CompletingKeepsAPaymentStatusThatIsSettledAlready) {
  // One cubit completes the same order six times; what differs is the payment status the caller
  // says it had before.
  auto cubit = actions();
  // The status before and the one that must be sent. None, "pending" and "unpaid" become "paid";
  // the other three are sent back as they came.
  const std::pair<std::optional<QString>, const char*> cases[] = {
      {std::nullopt, "paid"},
      {QStringLiteral("pending"), "paid"},
      {QStringLiteral("unpaid"), "paid"},
      {QStringLiteral("paid"), "paid"},
      {QStringLiteral("partially_refunded"), "partially_refunded"},
      {QStringLiteral("refunded"), "refunded"},
  };
  for (const auto& [before, after] : cases) {
    SCOPED_TRACE(before.value_or(QStringLiteral("(none)")).toStdString());
    // Without this the log would grow with each pass and the single request expected below would
    // hold for the first one only.
    backend.clearRequests();
    ASSERT_TRUE(finish(cubit->completeOrder(QStringLiteral("o-cash"), QStringLiteral("served"), QStringLiteral("take_away"),
                                            before)));
    const auto sent = backend.requestsTo(QStringLiteral("/api/store/order/o-cash"), "PUT");
    ASSERT_EQ(sent.size(), 1);
    // A missing key reads as null here, so it shows as a failed comparison and does not throw.
    EXPECT_EQ(sent[0].json().value("payment_status", ActionJson()), after);
  }
}

// The item edit reads every refusal as the sheet needs it, and never falls
// over on a body of the wrong kind.
TEST_F(OrderActions, AnItemEditReadsEachAnswerTheBackEndGives)
{
  // One answer of the back end and all that the cubit must make of it.
  struct Case {
    const char* what;
    vtest::FakeResponse answer;
    bool ok;
    bool conflict;
    bool needsSupervisor;
    // Left empty where the wording is not fixed; the loop then only asks that some message is
    // there.
    QString message;
    std::optional<QStringList> voidIds;  // a void approval pending, with these lines
    QString permission;
  };
  // The text is looked up by its key, so the case follows the wording when that changes.
  const QString changed = I18n::instance().text(QStringLiteral("orders.action.changedElsewhere"));
  // A 409 is a conflict only with the code "order_changed". A void refusal without a proper list
  // still asks for approval, with no lines and the permission "order_void"; with one, 7 and "8"
  // both become text and " order_refund " loses its spaces. A PIN error sets the manager flag and
  // joins the field's text to the message, "Wrong PIN: bad". A 200 counts as saved even when it
  // holds no order that can be read.
  const Case cases[] = {
      {"stale copy", vtest::FakeResponse::json(409, {{"code", "order_changed"}, {"message", "Changed"}}), false, true,
       false, changed, std::nullopt, {}},
      {"a 409 with another code", vtest::FakeResponse::json(409, {{"code", "locked"}, {"message", "The kitchen has it"}}),
       false, false, false, QStringLiteral("The kitchen has it"), std::nullopt, {}},
      {"void ids not a list", vtest::FakeResponse::json(422, {{"code", "void_approval_required"}, {"void_item_ids", "7"},
                                                               {"message", "Needs a manager"}}),
       false, false, false, QStringLiteral("Needs a manager"), QStringList(), QStringLiteral("order_void")},
      {"void with its permission", vtest::FakeResponse::json(403, {{"code", "void_approval_required"},
                                                                    {"void_item_ids", {7, "8"}},
                                                                    {"required_permission", " order_refund "}}),
       false, false, false, QString(), QStringList{QStringLiteral("7"), QStringLiteral("8")}, QStringLiteral("order_refund")},
      {"a wrong PIN", vtest::FakeResponse::json(422, {{"message", "Wrong PIN"}, {"errors", {{"supervisor_pin", {"bad"}}}}}),
       false, false, true, QStringLiteral("Wrong PIN: bad"), std::nullopt, {}},
      {"the answer lost", orders_test::brokenAnswer(), false, false, false, QString(), std::nullopt, {}},
      {"no order in the answer", vtest::FakeResponse::json(200, {{"message", "ok"}}), true, false, false,
       I18n::instance().text(QStringLiteral("orders.action.modified")), std::nullopt, {}},
      {"an order not an object", vtest::FakeResponse::json(200, {{"order", {1, 2}}}), true, false, false,
       I18n::instance().text(QStringLiteral("orders.action.modified")), std::nullopt, {}},
  };
  auto cubit = actions();
  const QString path = QStringLiteral("/api/store/order/o-cash/items");
  for (const Case& c : cases) {
    // The answer is queued for this PATCH, so the order's seeded lines play no part in what comes
    // back.
    backend.enqueue("PATCH", path, c.answer);
    UpdateOrderItemsParams params;
    params.orderId = QStringLiteral("o-cash");
    params.removeItemIds << QStringLiteral("7");
    const std::optional<bool> ok = finish(cubit->updateItems(params, QString()));
    // Checks that the call came to an end with a value. Whether the edit was accepted is the value
    // inside, compared on the next line.
    ASSERT_TRUE(ok) << c.what;
    EXPECT_EQ(*ok, c.ok) << c.what;
    const OrderActionState st = cubit->state();
    EXPECT_EQ(st.conflict, c.conflict) << c.what;
    EXPECT_EQ(st.needsSupervisor, c.needsSupervisor) << c.what;
    if (!c.message.isEmpty()) EXPECT_EQ(st.message, c.message) << c.what;
    else EXPECT_FALSE(st.message.isEmpty()) << c.what;
    // None of these answers brings a usable order, the two successful ones included, so the cubit
    // must not hand on a half-read or an older one.
    EXPECT_TRUE(st.updatedOrder.is_null()) << c.what;
    // The pending approval is reset between edits: the lost answer comes right after cases without
    // one and must not show the ids of the void cases before them.
    EXPECT_EQ(cubit->voidApprovalRequired().has_value(), c.voidIds.has_value()) << c.what;
    // Guards the two reads below, so that a missing approval is reported by the check above and
    // does not break the test.
    if (c.voidIds && cubit->voidApprovalRequired()) {
      EXPECT_EQ(cubit->voidApprovalRequired()->voidItemIds, *c.voidIds) << c.what;
      EXPECT_EQ(cubit->voidApprovalRequired()->requiredPermission, c.permission) << c.what;
    }
  }
  // An empty key is sent as a fresh UUID v4, each time another.
  const auto sent = backend.requestsTo(path, "PATCH");
  ASSERT_GE(sent.size(), 2);
  // A UUID in text is 32 hex digits and 4 hyphens, 36 characters.
  EXPECT_EQ(sent[0].header("Idempotency-Key").size(), 36);
  EXPECT_NE(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
}

// The stamp the edit was made on decides. Sent with 07:00 while the back end holds 08:00 it is
// refused; the same items with 08:00 are accepted.
TEST_F(OrderActions, AnEditOnAStaleCopyIsRefusedAsAConflictAndTheFreshStampGoesThrough)
{
  // Adds the back end's handling of item edits. Here the refusal comes from comparing stamps, not
  // from a queued answer.
  vtest::installOrderItemsRoutes(backend);
  backend.seed()["orders"][0]["updated_at"] = "2026-01-01T08:00:00Z";
  backend.seed()["orders"][0]["items"] = ActionJson::parse(R"([{"id": 7, "quantity": 1, "item_status": "pending"}])");
  auto cubit = actions();
  UpdateOrderItemsParams params;
  params.orderId = QStringLiteral("o-cash");
  params.items = ActionJson::parse(R"([{"product_id": "p-1", "quantity": 1}])");
  params.expectedUpdatedAt = QStringLiteral("2026-01-01T07:00:00Z");
  EXPECT_EQ(finish(cubit->updateItems(params, QStringLiteral("edit-1"))), false);
  EXPECT_TRUE(cubit->state().conflict);
  EXPECT_EQ(order("o-cash")["items"].size(), 1u);
  params.expectedUpdatedAt = QStringLiteral("2026-01-01T08:00:00Z");
  // The second try goes out under a key of its own, as its body differs from the first by the
  // stamp.
  EXPECT_EQ(finish(cubit->updateItems(params, QStringLiteral("edit-2"))), true);
  // The conflict flag of the earlier refusal must be gone once an edit succeeds.
  EXPECT_FALSE(cubit->state().conflict);
  EXPECT_EQ(order("o-cash")["items"].size(), 2u);
}

// The order as the back end holds it now, as the dialog's entry fetches it.
class BackendEntry final : public OrderDetailsPorts {
 public:
  // Keeps a reference only, so the back end must outlive the entry.
  explicit BackendEntry(vtest::FakeBackend& backend) : backend_(backend) {}
  // Reads the seed at each call, so a reload sees changes made since the sheet was opened. The
  // call is counted before anything can fail, which lets a test tell a failed reload from one that
  // was not tried.
  QCoro::Task<std::optional<Orders>> fetchOrder(QString id) override {
    ++fetched;
    if (failFetch) co_return std::nullopt;
    for (const auto& o : backend_.seed()["orders"])
      if (o["id"] == id.toStdString()) co_return Orders::fromJson(o);
    co_return std::nullopt;
  }
  // The sheet needs an entry with all of these ports; the copy button, printing and warnings play
  // no part in the tests, so they do nothing.
  QCoro::Task<bool> loadKitchenCopyButton() override { co_return false; }
  QCoro::Task<void> printFromList(QPointer<QQuickItem>, Orders, std::optional<QString>) override { co_return; }
  void warn(QPointer<QQuickItem>, const QString&) override {}
  int fetched = 0;
  // Set to true, it makes a reload come back empty, as when the order cannot be fetched.
  bool failFetch = false;

 private:
  vtest::FakeBackend& backend_;
};

// A manager who always declines: the answer is false and the verifier is not called.
class NoVoidApprovals final : public ManagerApprovalPrompt {
 public:
  QCoro::Task<bool> ask(ManagerApprovalRequest, Verifier) override { co_return false; }
};

// What "Add product" offers, and the weight its weight entry answers.
class ActionsEditCatalog final : public EditItemsCatalog {
 public:
  // The list is copied into the function that hands out products, so the offered rows stay the
  // same when a test changes the catalog afterwards. An index outside it throws.
  EditProductList addableProducts() override {
    const std::vector<std::shared_ptr<Products>> list = products;
    return EditProductList{int(list.size()), [list](int i) { return list.at(std::size_t(i)); }};
  }
  // Notes which product was asked about, then answers with the weight set by the test.
  QCoro::Task<std::optional<Decimal>> askWeight(QPointer<QQuickItem>, std::shared_ptr<Products> product,
                                                QString) override {
    weighed << product->id.value_or(QString());
    co_return weight;
  }
  std::vector<std::shared_ptr<Products>> products;
  // Empty stands for an entry that was dismissed.
  std::optional<Decimal> weight;
  QStringList weighed;
};

// An edit made on an old copy goes through the whole recovery: refused, reload failed, reloaded,
// re-applied and sent again. The point is that the user's changes live on where the fresh order
// allows them, and nowhere else.
TEST_F(OrderActions, AStaleEditReloadsTheOrderAndReappliesWhatMayStillChange)
{
  vtest::installOrderItemsRoutes(backend);
  // A reference into the seed lives only until the back end adds a member.
  {
    ActionJson& held = backend.seed()["orders"][0];
    held["updated_at"] = "2026-01-01T08:00:00Z";
    held["items"] = ActionJson::parse(R"([{"id": 7, "quantity": 1, "item_status": "pending"},
        {"id": 8, "quantity": 1, "item_status": "ready"}])");
  }
  // The sheet opens on the copy the till had before another device's
  // change: line 8 was not in the kitchen yet, and there was a line 9.
  ActionJson stale = backend.seed()["orders"][0];
  // This is a copy of the seeded order, so making it older does not touch what the back end holds.
  stale["updated_at"] = "2026-01-01T07:00:00Z";
  stale["items"][1]["item_status"] = "pending";
  stale["items"].push_back(ActionJson::parse(R"({"id": 9, "quantity": 1, "item_status": "pending"})"));
  auto cubit = actions();
  BackendEntry entry{backend};
  NoVoidApprovals approvals;
  ActionsEditCatalog catalog;
  // The sheet works through the cubit, entry, approvals and catalog passed here, so they are
  // declared before it and outlive it.
  EditItemsSheet sheet{EditItemsSheetParts{*cubit, entry, approvals, nullptr, catalog}, Orders::fromJson(stale)};
  // The edit touches a line that stays editable (7), one that is ready by now (8) and one that no
  // longer exists (9), so each way of re-applying it is met once.
  sheet.increase(QStringLiteral("7"));
  sheet.increase(QStringLiteral("8"));
  sheet.toggleRemove(QStringLiteral("9"));
  // A note is cut at 500 characters: 501 go in and 500 stay.
  sheet.setNote(QStringLiteral("7"), QString(501, QLatin1Char('x')));
  EXPECT_EQ(sheet.editLines()[0].note.size(), 500);
  sheet.setNote(QStringLiteral("7"), QStringLiteral("  "));  // spaces only: no note change
  // Kept to show later that the edit gets a new key once it stands on a fresh copy.
  const QString firstKey = sheet.idempotencyKey();

  // Refused for the stale stamp, failed to reload: the edit is kept.
  entry.failFetch = true;
  // One save does two things here: the PATCH is refused for the 07:00 stamp, then the sheet tries
  // to fetch the order, which fails.
  vtest::resultOf([&] { return sheet.saveEdits(); });
  // The sheet remembers that it still owes a reload, so it does not send the old stamp again; it
  // must also be free for another Save.
  EXPECT_TRUE(sheet.reloadPending());
  EXPECT_FALSE(sheet.saving());
  EXPECT_EQ(sheet.editLines()[0].quantity, 2);
  // The next Save only reloads; the edit is re-applied where it may go.
  entry.failFetch = false;
  vtest::resultOf([&] { return sheet.saveEdits(); });
  // One failed fetch from the first save and one good fetch from the second.
  EXPECT_EQ(entry.fetched, 2);
  EXPECT_FALSE(sheet.reloadPending());
  // The fresh order may still be edited, so the sheet only asks for another look.
  EXPECT_FALSE(sheet.blocked());
  EXPECT_EQ(sheet.banner(), QStringLiteral("This order was changed on another device — review your edit and send it again"));
  ASSERT_EQ(sheet.editLines().size(), 2u);
  EXPECT_EQ(sheet.editLines()[0].quantity, 2);  // still editable: kept
  EXPECT_EQ(sheet.editLines()[1].quantity, 1);  // now ready: dropped
  // The lines and the stamp have changed, so this is another edit and must not pass under the key
  // of the refused one.
  EXPECT_NE(sheet.idempotencyKey(), firstKey);
  const QString path = QStringLiteral("/api/store/order/o-cash/items");
  // Still the one refused PATCH: the second Save did not send an edit that the user had not seen
  // on the fresh order.
  EXPECT_EQ(backend.requestsTo(path, "PATCH").size(), 1);

  vtest::resultOf([&] { return sheet.saveEdits(); });
  const auto sent = backend.requestsTo(path, "PATCH");
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[1].json().dump(),
            R"({"items":[{"id":"7","quantity":2}],"expected_updated_at":"2026-01-01T08:00:00Z"})");
  EXPECT_EQ(order("o-cash")["items"][0]["quantity"], 2);
  // The result is set only after a save that went through; it is the order to show from now on.
  ASSERT_TRUE(sheet.result());
  EXPECT_EQ(sheet.result()->id, QStringLiteral("o-cash"));

  // An order that can no longer be edited blocks the sheet after its reload.
  backend.seed()["orders"][0]["status"] = "ready";
  ActionJson older = backend.seed()["orders"][0];
  // The old stamp gets the edit refused, and the old status "placed" lets the sheet open on an
  // order that is "ready" by now.
  older["updated_at"] = "2026-01-01T06:00:00Z";
  older["status"] = "placed";
  EditItemsSheet late{EditItemsSheetParts{*cubit, entry, approvals, nullptr, catalog}, Orders::fromJson(older)};
  late.increase(QStringLiteral("7"));
  // The reload works this time, so one save is enough to be refused, fetch the order and find that
  // it can no longer be edited.
  vtest::resultOf([&] { return late.saveEdits(); });
  EXPECT_TRUE(late.blocked());
  EXPECT_EQ(late.banner(), QStringLiteral("This order was changed on another device and can no longer be edited."));
}

// The key belongs to the content of the edit. Repeating a save whose answer was lost must reuse
// it, so that both requests can be known as one edit.
TEST_F(OrderActions, TheSameEditKeepsItsKeyAndNothingChangedSendsNothing)
{
  vtest::installOrderItemsRoutes(backend);
  backend.seed()["orders"][0]["items"] = ActionJson::parse(R"([{"id": 7, "quantity": 2, "note": "hot"}])");
  auto cubit = actions();
  BackendEntry entry{backend};
  NoVoidApprovals approvals;
  ActionsEditCatalog catalog;
  // Both sheets below open on this same copy.
  const Orders o = Orders::fromJson(backend.seed()["orders"][0]);
  {
    EditItemsSheet sheet{EditItemsSheetParts{*cubit, entry, approvals, nullptr, catalog}, o};
    // The quantity goes 2 to 3 and back to 2, and " hot " is the stored "hot" once trimmed, so the
    // sheet ends where it began.
    sheet.increase(QStringLiteral("7"));
    sheet.decrease(QStringLiteral("7"));
    sheet.setNote(QStringLiteral("7"), QStringLiteral(" hot "));
    vtest::resultOf([&] { return sheet.saveEdits(); });
    // With nothing to send the save gives no result and makes no request.
    EXPECT_FALSE(sheet.result());
    EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/order/o-cash/items"), "PATCH").isEmpty());
  }
  // A lost answer, then the same edit again: one key.
  backend.enqueue("PATCH", QStringLiteral("/api/store/order/o-cash/items"), orders_test::brokenAnswer());
  EditItemsSheet sheet{EditItemsSheetParts{*cubit, entry, approvals, nullptr, catalog}, o};
  // Clearing the note is a real change, unlike the blank note set where there was none.
  sheet.setNote(QStringLiteral("7"), QString());
  vtest::resultOf([&] { return sheet.saveEdits(); });
  EXPECT_FALSE(sheet.result());
  vtest::resultOf([&] { return sheet.saveEdits(); });
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/order/o-cash/items"), "PATCH");
  // The failed save left the edit in the sheet, so the second Save sent it again without any new
  // input.
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
  EXPECT_EQ(sent[1].json()["items"][0]["note"], "");  // a cleared note is sent empty
}

TEST_F(OrderActions, ThePickerListsWhatMatchesAndOnlyWhatMayBeSoldIsChosen)
{
  ActionsEditCatalog catalog;
  // Four kinds of row: one that may be sold, one out of stock, one without an id, and one whose
  // name does not match the search.
  catalog.products = {
      std::make_shared<Products>(Products::fromJson(ActionJson::parse(R"({"id": "5", "name": "Latte"})"))),
      std::make_shared<Products>(Products::fromJson(
          ActionJson::parse(R"({"id": "7", "name": "Iced latte", "is_available": false, "availability": {"status": "out_of_stock"}})"))),
      std::make_shared<Products>(Products::fromJson(ActionJson::parse(R"({"name": "Latte without id"})"))),
      std::make_shared<Products>(Products::fromJson(ActionJson::parse(R"({"id": "1", "name": "Espresso"})"))),
  };
  EditProductPicker picker{catalog.addableProducts(), false};
  EXPECT_EQ(picker.rows()->rowCount(), 4);
  // The search ignores case: "LATTE" finds "Latte", "Iced latte" and "Latte without id", and
  // leaves out "Espresso".
  picker.setSearch(QStringLiteral("LATTE"));
  auto* rows = picker.rows();
  ASSERT_EQ(rows->rowCount(), 3);
  // Finds the role's number from its name, the way a QML delegate sees it, and reads that value
  // from the row.
  const auto role = [&](int row, const char* name) {
    return rows->data(rows->index(row, 0), rows->roleNames().key(name));
  };
  EXPECT_EQ(role(0, "name").toString(), QStringLiteral("Latte"));
  EXPECT_TRUE(role(0, "enabled").toBool());
  // A product that cannot be sold stays in the list with the reason, so that the user sees why it
  // cannot be picked.
  EXPECT_EQ(role(1, "subtitle").toString(), QStringLiteral("Out of stock"));
  EXPECT_FALSE(role(1, "enabled").toBool());
  EXPECT_FALSE(role(2, "enabled").toBool());  // no id: nothing to send
  // The picker checks the choice itself and does not rely on the row being disabled: keys of
  // disabled rows give no product.
  EXPECT_TRUE(picker.productOf(role(0, "key").toString()));
  EXPECT_FALSE(picker.productOf(role(1, "key").toString()));
  EXPECT_FALSE(picker.productOf(role(2, "key").toString()));
  EXPECT_FALSE(picker.productOf(QStringLiteral("1")));  // not listed under this search
  EXPECT_EQ(role(0, "key").toString(), QStringLiteral("5"));
}

// A removed line comes back through its notice's Undo, an added product in
// its place; once the sheet is closed the Undo does nothing.
TEST_F(OrderActions, TheRemovalNoticesUndoBringsTheLineBackWhileTheSheetIsOpen)
{
  // The two lines are added to this copy only. The sheet is built from it, and nothing in this
  // test is saved to the back end.
  ActionJson shown = backend.seed()["orders"][0];
  shown["items"] = ActionJson::parse(R"([{"id": 7, "quantity": 1}, {"id": 8, "quantity": 1}])");
  auto cubit = actions();
  BackendEntry entry{backend};
  NoVoidApprovals approvals;
  ActionsEditCatalog catalog;
  // Name and id are the same text, so the loop below can choose a product by its name.
  for (const char* name : {"Latte", "Tea"})
    catalog.products.push_back(std::make_shared<Products>(
        Products::fromJson(ActionJson{{"id", std::string(name)}, {"name", std::string(name)}})));
  EditItemsSheet sheet{EditItemsSheetParts{*cubit, entry, approvals, nullptr, catalog}, Orders::fromJson(shown)};
  for (const char* name : {"Latte", "Tea"}) {
    sheet.addProduct();
    ASSERT_TRUE(sheet.productPicker());
    // The picker must be open for a choice, and it is opened anew for each product.
    vtest::resultOf([&] { return sheet.chooseProduct(QString::fromLatin1(name), nullptr); });
  }
  ASSERT_EQ(sheet.addedLines().size(), 2u);
  QStringList noticed;
  // Joins the notice's text, its Undo label and the line's key, so that one comparison covers all
  // three.
  QObject::connect(&sheet, &EditItemsSheet::removalNoticed,
                   [&](const QString& text, const QString& undo, const QString& key) { noticed << text + "|" + undo + "|" + key; });
  // An added line has no id from the back end; the sheet's own key is used for it in all calls.
  const QString latte = sheet.addedLines()[0].key;
  sheet.toggleRemove(latte);
  sheet.toggleRemove(QStringLiteral("7"));
  EXPECT_EQ(noticed, (QStringList{"Line removed|Undo|" + latte, QStringLiteral("Line removed|Undo|7")}));
  ASSERT_EQ(sheet.addedLines().size(), 1u);
  EXPECT_EQ(sheet.lines()->rowCount(), 3);
  sheet.undoRemove(latte);
  // A second Undo for the same line must not add it twice; the size of 2 below would become 3.
  sheet.undoRemove(latte);  // once is enough
  sheet.undoRemove(QStringLiteral("7"));
  ASSERT_EQ(sheet.addedLines().size(), 2u);
  EXPECT_EQ(sheet.addedLines()[0].key, latte) << "back in its place";
  // Two lines of the order and the two added ones.
  EXPECT_EQ(sheet.lines()->rowCount(), 4);
  const auto struck = [&](int row) { return sheet.lines()->data(sheet.lines()->index(row, 0), sheet.lines()->roleNames().key("removed")).toBool(); };
  EXPECT_FALSE(struck(0));
  sheet.toggleRemove(QStringLiteral("8"));
  // Closing the sheet ends the time for Undo, though its notice may still be on screen.
  sheet.cancel();
  sheet.undoRemove(QStringLiteral("8"));
  EXPECT_TRUE(struck(1)) << "closed: the Undo came too late";
}

// Added products have no line on the back end yet, so a reload cannot bring them back; the sheet
// has to carry them over itself. The prices are then worked out by the back end from its own
// products.
TEST_F(OrderActions, AddedProductsRideInTheEditAndAreRepricedAndKeptThroughAReload)
{
  vtest::installOrderItemsRoutes(backend);
  backend.seed()["products"] = ActionJson::parse(R"([{"id": "5", "name": "Latte", "price": "12.00"},
      {"id": "4", "name": "Dates", "price": "32.00", "sell_by": "weight", "price_unit": "kg"}])");
  {
    // The reference is used inside this block only, as the seed may move its members when one is
    // added.
    ActionJson& held = backend.seed()["orders"][0];
    held["updated_at"] = "2026-01-01T08:00:00Z";
    held["total_price"] = "9.00";
    held["items"] = ActionJson::parse(R"([{"id": 7, "quantity": 1, "price": "9.00", "total_price": "9.00"}])");
  }
  ActionJson stale = backend.seed()["orders"][0];
  // One hour behind the back end, so that the first save is refused and reloads.
  stale["updated_at"] = "2026-01-01T07:00:00Z";
  auto cubit = actions();
  BackendEntry entry{backend};
  NoVoidApprovals approvals;
  ActionsEditCatalog catalog;
  for (const auto& p : backend.seed()["products"])
    catalog.products.push_back(std::make_shared<Products>(Products::fromJson(p)));
  EditItemsSheet sheet{EditItemsSheetParts{*cubit, entry, approvals, nullptr, catalog}, Orders::fromJson(stale)};
  // Adds a product as a user would: opens the picker, searches until one row is left and chooses
  // it. A fatal check in a lambda leaves just the lambda, so the calls are wrapped in
  // ASSERT_NO_FATAL_FAILURE to stop the test too.
  const auto pick = [&](const char* name) {
    sheet.addProduct();
    ASSERT_TRUE(sheet.productPicker());
    sheet.productPicker()->setSearch(QString::fromLatin1(name));
    auto* rows = sheet.productPicker()->rows();
    ASSERT_EQ(rows->rowCount(), 1);
    const QString key = rows->data(rows->index(0, 0), rows->roleNames().key("key")).toString();
    vtest::resultOf([&] { return sheet.chooseProduct(key, nullptr); });
    // The picker closes after the choice, also when the weight entry was dismissed.
    EXPECT_FALSE(sheet.productPicker());
  };
  ASSERT_NO_FATAL_FAILURE(pick("latte"));
  // The weight entry dismissed adds nothing; a weight adds the line with it.
  ASSERT_NO_FATAL_FAILURE(pick("dates"));
  // Only the latte: the catalog had no weight to give yet.
  EXPECT_EQ(sheet.addedLines().size(), 1u);
  catalog.weight = Decimal::parse("0.5");
  ASSERT_NO_FATAL_FAILURE(pick("dates"));
  // Asked once for each try with the dates and not for the latte, which is not sold by weight.
  EXPECT_EQ(catalog.weighed, (QStringList{QStringLiteral("4"), QStringLiteral("4")}));
  ASSERT_EQ(sheet.addedLines().size(), 2u);
  const QString latte = sheet.addedLines()[0].key;
  // An added line is changed through the same calls as a line of the order, with the sheet's key
  // in place of an id.
  sheet.increase(latte);
  sheet.setNote(latte, QStringLiteral(" no sugar "));
  auto* rows = sheet.lines();
  // One line of the order first, then the two added ones in the order they were picked.
  ASSERT_EQ(rows->rowCount(), 3);
  EXPECT_EQ(rows->data(rows->index(1, 0), rows->roleNames().key("subtitle")).toString(),
            QStringLiteral("New line · no sugar"));

  // Refused for the stale stamp: reloaded, the added products stay.
  vtest::resultOf([&] { return sheet.saveEdits(); });
  EXPECT_FALSE(sheet.result());
  // The reload replaced the order's lines and left both added products in place.
  EXPECT_EQ(sheet.addedLines().size(), 2u);
  vtest::resultOf([&] { return sheet.saveEdits(); });
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/order/o-cash/items"), "PATCH");
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[1].json().dump(), R"({"items":[{"product_id":"5","quantity":2,"note":"no sugar"},)"
                                   R"({"product_id":"4","quantity":1,"weight":0.5}],)"
                                   R"("expected_updated_at":"2026-01-01T08:00:00Z"})");
  ASSERT_TRUE(sheet.result());
  // 9 + two lattes at 12 + half a kilo of dates at 32 a kilo.
  EXPECT_EQ(sheet.result()->totalPrice, Decimal::parse("49.00"));
  const ActionJson items = order("o-cash")["items"];
  ASSERT_EQ(items.size(), 3u);
  // Two lattes at 12.00 make 24.00, and 0.5 kg at 32.00 a kilo makes 16.00.
  EXPECT_EQ(items[1]["total_price"], "24.00");
  EXPECT_EQ(items[2]["total_price"], "16.00");
  // The sheet sent just the product's id, so the name was filled in by the back end.
  EXPECT_EQ(items[2]["product"]["name"], "Dates");
}

// A card-paid order refunded in two lines, with the till's reversal over
// its card payments: each line goes back on the terminal for its own
// amount, under its own key.
TEST_F(OrderActions, ACardOrderRefundedInTwoLinesGivesEachLineBackOnTheTerminal)
{
  // Adds the back end's handling of the refund requests made below.
  vtest::installOrderChangeRoutes(backend);
  {
    // Index 1 is o-card. The lines add up to the amount charged: 12 + 18 = 30.
    ActionJson& card = backend.seed()["orders"][1];
    card["total_price"] = "30.00";
    card["items"] = ActionJson::parse(R"([{"id": "l-1", "quantity": 1, "total_price": "12.00"},
        {"id": "l-2", "quantity": 1, "total_price": "18.00"}])");
  }
  auto terminal = std::make_shared<vtest::FakePaymentTerminal>();
  // The rig holds the card controller and its ledger. It is declared before the cubit, whose
  // reversal works on that controller, and so outlives it.
  vtest::CardPaymentsRig rig(prefs, terminal);
  CardPaymentController& cards = rig.cards;
  // The references of the later refunds are built from the reference of this sale.
  const QString saleRef = vtest::resultOf([&] { return cards.charge(Decimal(30), QStringLiteral("SAR")); })->ref;
  // Ties the charge to o-card. The refunds below name just the order, so the reversal needs this
  // link to find the payment.
  vtest::resultOf([&] {
    return cards.onOrderPlaced(QStringLiteral("c-card"), QStringLiteral("credit"), QStringLiteral("o-card"));
  });
  auto repo = std::make_shared<OrdersRepositoryImpl>(
      std::make_shared<OrderRemoteDataSourceImpl>(prefs, HttpClientHandle(&http.client()), outcome));
  // Built by hand and not with actions(), because this test needs the till's own reversal in place
  // of the scripted one.
  OrderActionCubit cubit{http, prefs, std::make_shared<UpdateOrderStatusUseCase>(repo), outcome,
                         makeTillCardOrderReversal(cards)};
  const QString done = QStringLiteral("Done — the money went back to the card on the terminal");
  // The line to give back, the key of its request and its amount.
  const struct {
    const char* line;
    const char* key;
    int amount;
  } lines[] = {{"l-1", "key-1", 12}, {"l-2", "key-2", 18}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.line);
    // Each pass names its line, amount and key, so the two refunds are separate requests on one
    // order.
    EXPECT_EQ(finish(cubit.refundOrder(QStringLiteral("o-card"), QStringLiteral("103"), QString::fromLatin1(l.key),
                                       VoidReasonCode::customerCancel, QDateTime::currentDateTime(), Decimal(l.amount),
                                       QStringLiteral("1357"), std::nullopt, QString::fromLatin1(l.line),
                                       RefundType::partialLineItem)),
              true);
    EXPECT_EQ(cubit.state().message, done);
  }
  // Checked as fatal, since the entries are read by index below.
  ASSERT_EQ(terminal->reversals.size(), 2);
  for (int i = 0; i < 2; ++i) {
    // Both go out as refunds of part of the sale, 12 and then 18, and not as a reversal of the
    // whole 30.
    EXPECT_EQ(terminal->reversals[i].kind, QStringLiteral("refund"));
    EXPECT_EQ(terminal->reversals[i].amount, Decimal(lines[i].amount));
  }
  // Each line is a refund of its own on the terminal.
  EXPECT_EQ(terminal->reversals[0].ref, saleRef + QStringLiteral("-refund-1"));
  // The second refund gets "refund2" in its reference. With the first one's reference it could not
  // be told apart from a repeat of it.
  EXPECT_EQ(terminal->reversals[1].ref, saleRef + QStringLiteral("-refund2-1"));
  // The till's ledger and the back end must agree: 12 + 18 = 30 was returned, the whole sale.
  EXPECT_EQ(rig.ledger.forOrder(QStringLiteral("o-card"))->reversedAmount(), Decimal(30));
  EXPECT_EQ(order("o-card")["refunded_total"], 30.0);
}

}  // namespace
}  // namespace vel
