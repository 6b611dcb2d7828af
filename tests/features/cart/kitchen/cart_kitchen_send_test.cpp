// Sending the cart to the kitchen by hand against the fake back end: a new
// ticket placed once, new lines of an open order added held and the ticked
// ones fired, the warnings and failures, and the offline "Send all" question.
#include "kitchen_send_fixture.h"

namespace {

using Json = nlohmann::ordered_json;
using kitchen_test::kChef;

class CartKitchenSendTest : public kitchen_test::KitchenSendFixture {};

TEST_F(CartKitchenSendTest, NewTicketIsPlacedOnceWhenPressedTwiceAndTheFirstAnswerIsLost)
{
  cart->cart().products = {line("p-1"), line("p-2")};
  // The back end takes the next order but its answer never arrives, so the client cannot tell from
  // the call alone whether the ticket was placed.
  backend.seed()["place_order_lose_answers"] = 1;
  ASSERT_EQ(cart->badgerField(), QString());  // blank badge
  kitchen->send();
  // Dropped while sending() is true; a second run would place the same cart again.
  kitchen->send();  // a second press while the first runs
  ASSERT_TRUE(vtest::waitUntil([this] { return !kitchen->sending(); }));
  // The lost answer is read back by the ticket's client order id: placed
  // once, and never queued offline.
  const QString placePath = QStringLiteral("/api/store/order/place-order");
  const auto placed = backend.requestsTo(placePath, "POST");
  ASSERT_EQ(placed.size(), 1);
  // The key is the ticket's own client order id, which ties the request to the id used for the
  // read-back.
  EXPECT_EQ(placed[0].header("Idempotency-Key"), QByteArray(placed[0].json()["client_order_id"].get<std::string>().c_str()));
  EXPECT_EQ(ordersHeld(), 1);
  // The blank badge was filled in on the way: the body carries "1", and the cart's field shows the
  // same number afterwards.
  EXPECT_EQ(placed[0].json().value("badger_number", Json()), "1");
  EXPECT_FALSE(placed.front().json().contains("hold_kitchen"));  // every line ticked
  EXPECT_EQ(cart->badgerField(), QStringLiteral("1"));
  EXPECT_EQ(notices.back().text, kChef + QStringLiteral(" Sent to the kitchen"));
  // The cart now continues the placed order, so pressing again places nothing.
  EXPECT_EQ(cart->cart().serverOrderId, QStringLiteral("ord-1"));
  ASSERT_EQ(cart->cart().products.size(), 2u);
  for (const auto& l : cart->cart().products) EXPECT_TRUE(l.isServerLine);
  EXPECT_EQ(kitchen->pendingCount(), 0);
  EXPECT_FALSE(kitchen->buttonVisible());
  // Nothing is pending any more, so this press must not reach the back end at all, not even to
  // read; the count covers requests of every kind.
  const int requestsBefore = int(backend.requests().size());
  kitchen->send();
  EXPECT_FALSE(kitchen->sending());
  EXPECT_EQ(int(backend.requests().size()), requestsBefore);
  EXPECT_EQ(ordersHeld(), 1);
}

TEST_F(CartKitchenSendTest, NewTicketWithAnUntickedLineIsHeldAndTheTickedOneFired)
{
  cart->cart().products = {line("p-1"), line("p-2")};
  // Ticks are kept by a line's identity, not by its position, and lines start out ticked.
  sender->setTicked(cart->cart().products[1].identity(), false);
  sendAndWait();
  ASSERT_EQ(ordersHeld(), 1);
  const auto placed = backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST");
  ASSERT_EQ(placed.size(), 1);
  // One unticked line is enough to place the whole ticket held. The ticked lines are then released
  // by a fire request of their own, so the kitchen never gets the unticked one.
  EXPECT_EQ(placed.front().json().value("hold_kitchen", Json()), true);
  const auto fired = fires(QStringLiteral("ord-1"));
  ASSERT_EQ(fired.size(), 1);
  // The fire names the back end's item id, as text, and not the cart's line: only the first line's
  // 101 is in it.
  EXPECT_EQ(fired.front().json()["order_item_ids"], Json::array({"101"}));
  ASSERT_EQ(cart->cart().products.size(), 2u);
  EXPECT_EQ(kitchen->lineState(0), QStringLiteral("sent"));
  EXPECT_EQ(kitchen->lineState(1), QStringLiteral("held"));
  EXPECT_EQ(notices.back().text, kChef + QStringLiteral(" 1 sent — the rest is held"));
}

// The placed copy's lines are new and carry no tick: only the copied flag
// keeps the cart's unticked line off the kitchen's paper.
TEST_F(CartKitchenSendTest, APlacedCopyKeepsTheUntickedLineOffTheKitchenTicket)
{
  cart->cart().products = {line("p-1"), line("p-2")};
  sender->setTicked(cart->cart().products[1].identity(), false);
  const vel::SelectedOrderModel placed = vel::CartKitchenSend::placedCopy(sender.get(), cart->cart());
  ASSERT_EQ(placed.products.size(), 2u);
  // The copy's line has an identity of its own, so the tick stored for the cart's line cannot be
  // found through it.
  EXPECT_NE(placed.products[1].identity(), cart->cart().products[1].identity());
  EXPECT_FALSE(placed.products[0].offKitchenTicket);
  EXPECT_TRUE(placed.products[1].offKitchenTicket);
  EXPECT_TRUE(sender->printsOnKitchenTicket(vel::CartKitchenSend::refOf(placed.products[1])))
      << "the copy's own line reads as ticked";

  // With manual mode off there is no choice by line, so the tick that is still stored must not
  // mark anything.
  sender->setLocal(false);
  for (const auto& l : vel::CartKitchenSend::placedCopy(sender.get(), cart->cart()).products)
    EXPECT_FALSE(l.offKitchenTicket) << "every line prints when all go at once";
  // Without a sender there are no ticks to ask about, and the copy is made with no line marked.
  for (const auto& l : vel::CartKitchenSend::placedCopy(nullptr, cart->cart()).products)
    EXPECT_FALSE(l.offKitchenTicket);
}

TEST_F(CartKitchenSendTest, TableOrderAddsBothNewLinesHeldAndFiresTheTickedOne)
{
  openServerOrder(Json::array({{{"id", 500}, {"product_id", "p-9"}, {"kitchen_state", "sent"}, {"quantity", 1}}}),
                  {line("p-1"), line("p-2")});
  sender->setTicked(cart->cart().products[2].identity(), false);
  // The two counts differ on purpose: both new lines are pending, but the button counts only the
  // ticked one.
  EXPECT_EQ(kitchen->pendingCount(), 2);
  EXPECT_EQ(kitchen->buttonText(), QStringLiteral("Send to kitchen (1)"));
  sendAndWait();

  ASSERT_EQ(patches().size(), 1);
  const Json body = patches().front().json();
  // Both lines go in one request, held, so adding them prints nothing; what the kitchen gets is
  // decided by the fire that follows.
  EXPECT_EQ(body["hold_kitchen"], true);
  ASSERT_EQ(body["items"].size(), 2u);
  EXPECT_EQ(body["items"][0]["product_id"], "p-1");
  EXPECT_EQ(body["items"][1]["product_id"], "p-2");
  ASSERT_EQ(fires().size(), 1);
  const Json firedIds = fires().front().json()["order_item_ids"];
  // Two lines were added, but only the ticked one is fired.
  ASSERT_EQ(firedIds.size(), 1u);
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back().kind, QStringLiteral("success"));
  EXPECT_EQ(notices.back().text, kChef + QStringLiteral(" 1 sent to the kitchen"));
  // The cart is the order as the fire answered it.
  ASSERT_EQ(cart->cart().products.size(), 3u);
  EXPECT_EQ(kitchen->lineState(0), QStringLiteral("sent"));
  EXPECT_EQ(kitchen->lineState(1), QStringLiteral("sent"));
  EXPECT_EQ(kitchen->lineState(2), QStringLiteral("held"));
  // The unticked line is now on the order, held, and still counts as pending, so a later press can
  // fire it.
  EXPECT_EQ(kitchen->pendingCount(), 1);
  EXPECT_EQ(ordersHeld(), 1);
}

TEST_F(CartKitchenSendTest, ArabicNoticeCountsTheFiredLines)
{
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  openServerOrder(Json::array(), {line("p-1"), line("p-2")});
  sendAndWait();
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back().text, kChef + QStringLiteral(" اتبعت للمطبخ 2 صنف"));
  // The label ends with the time the sender noted for this line, in hours and minutes, so it is
  // built from that value and not from a fixed text.
  EXPECT_EQ(kitchen->lineLabel(0), QStringLiteral("اتبعت ✓ ") +
                                       sender->sentAt(cart->cart().products[0].identity())->toString(QStringLiteral("HH:mm")));
}

TEST_F(CartKitchenSendTest, OnlyTickedHeldLinesAreFiredWithoutAdding)
{
  // Both lines are already on the order, one sent and one held, so there is nothing new to add.
  openServerOrder(Json::array({{{"id", 500}, {"product_id", "p-9"}, {"kitchen_state", "sent"}},
                               {{"id", 501}, {"product_id", "p-8"}, {"kitchen_state", "held"}}}));
  EXPECT_EQ(kitchen->lineState(1), QStringLiteral("held"));
  EXPECT_TRUE(kitchen->lineTicked(1));
  sendAndWait();
  // With no new lines the add is skipped altogether and the held line goes straight to the fire.
  EXPECT_TRUE(patches().isEmpty());
  ASSERT_EQ(fires().size(), 1);
  EXPECT_EQ(fires().front().json()["order_item_ids"], Json::array({"501"}));
  EXPECT_EQ(notices.back().text, kChef + QStringLiteral(" 1 sent to the kitchen"));
  EXPECT_EQ(kitchen->pendingCount(), 0);
  // The kitchen screens get the fired line by the fire request's own key.
  ASSERT_EQ(ports->fired.size(), 1u);
  EXPECT_EQ(ports->fired[0].ids, QStringList{QStringLiteral("501")});
  // Sharing the key lets the two channels be matched as one and the same fire.
  EXPECT_EQ(ports->fired[0].key.toUtf8(), fires().front().header("idempotency-key"));
}

TEST_F(CartKitchenSendTest, NothingTickedWarnsAndSendsNothing)
{
  openServerOrder(Json::array({{{"id", 500}, {"product_id", "p-9"}, {"kitchen_state", "sent"}}}),
                  {line("p-1"), line("p-2")});
  for (int i : {1, 2}) kitchen->toggleLine(i);
  EXPECT_EQ(kitchen->tickedCount(), 0);
  EXPECT_EQ(kitchen->buttonText(), QStringLiteral("Tick a line for the kitchen"));
  EXPECT_EQ(kitchen->lineLabel(1), QStringLiteral("Held"));
  kitchen->send();  // disabled: nothing starts
  EXPECT_FALSE(kitchen->sending());
  // send() stops at the disabled button, so the warning is only reached by running the coroutine
  // directly.
  vtest::resultOf([this]() -> QCoro::Task<void> { co_await kitchen->sendCartToKitchen(); });
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, QStringLiteral("warning"));
  EXPECT_EQ(notices[0].text, QStringLiteral("Tick at least one line ") + kChef);
  EXPECT_TRUE(patches().isEmpty());
  EXPECT_TRUE(fires().isEmpty());
}

TEST_F(CartKitchenSendTest, AddFailureShowsTheServerMessageAndFiresNothing)
{
  openServerOrder(Json::array(), {line("p-1")});
  // An order the back end does not hold, so the add is refused and the server's own message is
  // shown.
  cart->cart().serverOrderId = QStringLiteral("ord-404");
  sendAndWait();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, QStringLiteral("error"));
  EXPECT_EQ(notices[0].text, QStringLiteral("Order not found"));
  EXPECT_TRUE(fires(QStringLiteral("ord-404")).isEmpty());
  // The line stays in the cart as a new one, so nothing the cashier entered is lost and it can be
  // sent again.
  ASSERT_EQ(cart->cart().products.size(), 1u);
  EXPECT_FALSE(cart->cart().products[0].isServerLine);
}

TEST_F(CartKitchenSendTest, AddRetriedAfterALostAnswerUsesTheSameKey)
{
  openServerOrder(Json::array({{{"id", 500}, {"product_id", "p-9"}, {"kitchen_state", "sent"}}}), {line("p-1")});
  // The first add is stored on the back end but its answer is lost, so to the client it looks like
  // a failure.
  backend.seed()["order_items_lose_answers"] = 1;
  sendAndWait();
  ASSERT_EQ(patches().size(), 1);
  EXPECT_EQ(notices.back().text, QStringLiteral("Could not add the lines. Try again."));
  // Without an answer there are no item ids to fire, so the run ends at the error.
  EXPECT_TRUE(fires().isEmpty());
  sendAndWait();
  ASSERT_EQ(patches().size(), 2);
  // The batch has not changed, so neither has its key. That lets the back end recognise the repeat
  // instead of adding the line twice.
  EXPECT_EQ(patches()[0].header("Idempotency-Key"), patches()[1].header("Idempotency-Key"));
  // Added once on the back end, and fired.
  EXPECT_EQ(backend.seed()["orders"][0]["items"].size(), 2u);
  EXPECT_EQ(fires().size(), 1);
  EXPECT_EQ(notices.back().text, kChef + QStringLiteral(" 1 sent to the kitchen"));

  // A changed batch of new lines gets a key of its own.
  cart->cart().products.push_back(line("p-3"));
  sendAndWait();
  ASSERT_EQ(patches().size(), 3);
  // Reusing the key for different lines could have the back end take them for the batch it already
  // holds, and p-3 would never be added.
  EXPECT_NE(patches()[2].header("Idempotency-Key"), patches()[1].header("Idempotency-Key"));
}

TEST_F(CartKitchenSendTest, OfflineOpenOrderSendsNothing)
{
  openServerOrder(Json::array(), {line("p-1")});
  // New lines of an order that is already open need the connection: there is a notice and no
  // request, and no offer to send them later.
  ports->isOnline = false;
  sendAndWait();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, QStringLiteral("offline"));
  EXPECT_EQ(notices[0].text, QStringLiteral("Internet needed to send the new lines"));
  EXPECT_TRUE(patches().isEmpty());
}

TEST_F(CartKitchenSendTest, OfflinePartialPlanAsksToSendAllAndDecliningLeavesTheCart)
{
  cart->cart().products = {line("p-1"), line("p-2")};
  // An unticked line makes this a partial plan, which needs the back end to hold and fire by line;
  // offline the only choice offered is to send everything.
  sender->setTicked(cart->cart().products[1].identity(), false);
  ports->isOnline = false;
  ports->confirmAnswer = false;
  sendAndWait();
  EXPECT_EQ(ports->confirmations, 1);
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST").isEmpty());
  // Declining leaves status, payment status, badge and tick as they were before the press, so the
  // cart can still be paid or sent as usual.
  EXPECT_EQ(cart->cart().status, QStringLiteral("pending"));
  EXPECT_EQ(cart->cart().paymentStatus, QStringLiteral("paid"));
  EXPECT_EQ(cart->badgerField(), QString());
  EXPECT_FALSE(kitchen->lineTicked(1));
}

TEST_F(CartKitchenSendTest, FailedPlacementPutsTheFieldsBack)
{
  cart->cart().products = {line("p-1")};
  cart->cart().badger = QStringLiteral("7");
  // A 422 is a definite refusal: the ticket was not placed, so the cart gets back the values it
  // had, the typed badge "7" included.
  backend.enqueue("POST", QStringLiteral("/api/store/order/place-order"),
                  vtest::FakeResponse::json(422, {{"code", "invalid_body"}, {"message", "The product is off"}}));
  sendAndWait();
  EXPECT_EQ(cart->cart().paymentStatus, QStringLiteral("paid"));
  EXPECT_EQ(cart->cart().badger, QStringLiteral("7"));
  // Still no server order, so the next press places a new ticket and does not try to add lines to
  // one that does not exist.
  EXPECT_FALSE(cart->cart().serverOrderId.has_value());
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back().kind, QStringLiteral("error"));
}

// An answer that cannot be read, and a read-back that does not find the
// ticket: the outcome is unknown, said so, and the cart keeps the body it
// sent, so the next press sends the same sale under the same key.
TEST_F(CartKitchenSendTest, AnUnknownOutcomeIsSaidSoAndTheKeyKept)
{
  cart->cart().products = {line("p-1")};
  cart->cart().badger = QStringLiteral("7");
  const QString placePath = QStringLiteral("/api/store/order/place-order");
  // A success status, but data is a text and not an order, so there is no order id to take over.
  // The back end stored nothing for this queued answer.
  backend.enqueue("POST", placePath, vtest::FakeResponse::json(200, {{"data", "weird"}}));
  sendAndWait();
  ASSERT_FALSE(notices.empty());
  // A warning and not an error, unlike the 422 above: the sale may have gone through, and saying
  // that it failed would be wrong.
  EXPECT_EQ(notices.back().kind, QStringLiteral("warning"));
  EXPECT_EQ(notices.back().text, vel::translate(QStringLiteral("cart.kitchen.outcomeUnknown")));
  EXPECT_EQ(cart->cart().status, QStringLiteral("pending"));
  EXPECT_FALSE(cart->cart().serverOrderId.has_value());

  // The queued answer is used up, so this press reaches the back end's own handling and places the
  // order as ord-1.
  sendAndWait();
  const auto placed = backend.requestsTo(placePath, "POST");
  ASSERT_EQ(placed.size(), 2);
  EXPECT_EQ(placed[0].header("Idempotency-Key"), placed[1].header("Idempotency-Key"));
  // The body has to match as well as the key; a repeat with other content would not be the same
  // sale.
  EXPECT_EQ(placed[0].body, placed[1].body);
  EXPECT_EQ(cart->cart().serverOrderId, QStringLiteral("ord-1"));
}

// The placed ticket becomes the cart's order: its applied offers stay (the
// sale is charged what they made it) and its lines keep what the cashier
// saw on them.
TEST_F(CartKitchenSendTest, AfterASendTheCartKeepsItsOffersAndItsLinesTheirTexts)
{
  vel::FakeClock clock;
  // The figures fit the two lines below: 10 + 18 = 28, less the deal of 3 is 25, plus 3.75 tax is
  // 28.75.
  offers.answer = Json::parse(R"({"enabled": true, "subtotal": 28,
    "lines": [{"source": "promotion", "id": 5, "title": "Deal", "amount": 3}],
    "discount_total": 3, "tax": {"amount": 3.75, "lines": []}, "total": 28.75})");
  auto latte = line("p-1", "10");
  latte.addonLabels = {QStringLiteral("Oat milk")};
  latte.addonsPrefix = QStringLiteral("With");
  latte.variantId = QStringLiteral("v-9");
  latte.variantSize = QStringLiteral("Large");
  latte.course = 2;
  auto cake = line("p-2", "18");
  // The cashier's price of 18 differs from the catalogue's 20, so the test can tell whether both
  // survive the send.
  cake.priceOverride = vel::Decimal(18);
  cake.priceReason = QStringLiteral("damaged");
  cake.catalogUnitPrice = QStringLiteral("20");
  cart->selectOrder(latte);
  cart->selectOrder(cake);
  // Asks for the offers at once, so the total is settled before the send and nothing depends on
  // the clock.
  ASSERT_TRUE(vtest::resultOf([this] { return cart->evaluateOffersNow(); }));
  ASSERT_TRUE(cart->pricing().hasAppliedOffers());
  // Kept from before the send, to be compared with the total of the placed order.
  const vel::Decimal charged = cart->invoice().getTotalPriceWithVetAndDiscount();
  EXPECT_EQ(charged, *vel::Decimal::parse("28.75"));

  sendAndWait();
  ASSERT_EQ(cart->cart().serverOrderId, QStringLiteral("ord-1"));
  EXPECT_TRUE(cart->pricing().hasAppliedOffers());
  EXPECT_EQ(cart->invoice().getTotalPriceWithVetAndDiscount(), charged);
  const auto& lines = cart->cart().products;
  ASSERT_EQ(lines.size(), 2u);
  // The line now comes from the order, yet it still has the add-on labels, size and course that
  // were set on the cart's line.
  EXPECT_TRUE(lines[0].isServerLine);
  EXPECT_EQ(lines[0].addonLabels, QStringList{QStringLiteral("Oat milk")});
  EXPECT_EQ(lines[0].variantSize, QStringLiteral("Large"));
  EXPECT_EQ(lines[0].course, 2);
  EXPECT_EQ(lines[0].note, QString()) << "the add-ons are not folded into the note";
  EXPECT_EQ(lines[1].priceOverride, std::optional<vel::Decimal>(vel::Decimal(18)));
  EXPECT_EQ(lines[1].catalogUnitPrice, QStringLiteral("20"));

  // A new line ends what the placed order's offers covered.
  cart->selectOrder(line("p-3", "5"));
  EXPECT_FALSE(cart->pricing().hasAppliedOffers());
}

TEST_F(CartKitchenSendTest, NothingWithoutManualMode)
{
  sender->setLocal(false);
  cart->cart().products = {line("p-1")};
  EXPECT_FALSE(kitchen->buttonVisible());
  EXPECT_FALSE(kitchen->chipVisible(0));
  // Run directly, past the hidden button: without manual mode the send itself does nothing and
  // gives no notice.
  vtest::resultOf([this]() -> QCoro::Task<void> { co_await kitchen->sendCartToKitchen(); });
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST").isEmpty());
}

}  // namespace
