// What the hub tickets for the kitchen screens: a placed or offline sale,
// the lines fired later, and the statuses sent on to the back end with
// where the outbox stops.
#include "lan_hub_rig.h"

namespace {

using FeedJson = nlohmann::ordered_json;

// The identity grows with each call for as long as the process runs, so two lines built here
// differ even when name and product are the same. The ref starts out as not on the server order; a
// test that wants a server line flips isServerLine itself.
vel::LanPlacedLine feedLine(const QString& name, const QString& productId = QStringLiteral("p-1"))
{
  vel::LanPlacedLine l;
  static quint64 identity = 90'000;
  l.ref = {++identity, false, productId};
  l.name = name;
  return l;
}

// The default client id is fixed, so two calls without an argument build the same sale as far as
// the hub can tell, and a second one adds no ticket. A test that needs several tickets has to pass
// ids of its own.
vel::LanPlacedOrder feedSale(const QString& clientId = QStringLiteral("0c5b1f2a-1111-4222-8333-944455556666"))
{
  vel::LanPlacedOrder o;
  o.clientOrderId = clientId;
  o.orderType = QStringLiteral("take_away");
  o.lines = {feedLine(QStringLiteral("Latte"))};
  return o;
}

class LanHubFeed : public vtest::LanHubRig {
 protected:
  // Counts from sequence 0, so tickets made earlier in the same test are included. A check for
  // zero therefore covers all calls so far, not just the latest.
  qint64 count() { return hub->tickets().since(0).size(); }
  // Needs at least one ticket, since taking the last entry of an empty list is undefined. Where a
  // ticket might be missing, assert on count() first so that the test stops there.
  vel::LanTicket last() { return hub->tickets().since(0).last(); }
};

}  // namespace

TEST_F(LanHubFeed, APlacedSaleIsTicketedInTheWireFormWithItsNumberTableAndLines)
{
  // No Arabic name is given, only the second one. The wire still fills table_name_ar, with
  // "Terrace 7", so a screen reading that field does not get a blank.
  hub->noteTable(QStringLiteral("t-7"), std::nullopt, QStringLiteral("Terrace 7"));
  vel::LanPlacedOrder sale = feedSale();
  // The blanks around the table id, both notes, the server id and the number are deliberate: the
  // wire form below has them all trimmed, and the untrimmed id still has to find the table noted
  // as "t-7".
  sale.tableId = QStringLiteral(" t-7 ");
  sale.orderType = QStringLiteral("table");
  sale.notes = QStringLiteral("  no rush ");
  vel::LanPlacedLine& l = sale.lines.front();
  l.quantity = 2;
  l.addonLabels = {QStringLiteral("Oat milk")};
  l.note = QStringLiteral(" hot ");
  l.variantSize = QStringLiteral("Large");
  vel::LanPlacedLine weighed = feedLine(QStringLiteral("Cheese"), QStringLiteral("p-2"));
  weighed.weight = vel::Decimal::parse(QStringLiteral("0.25"));
  weighed.weightUnit = QStringLiteral("kg");
  sale.lines.push_back(weighed);
  hub->recordPlaced(sale, std::nullopt, false, QStringLiteral(" 501 "), QStringLiteral(" A-17 "));
  ASSERT_EQ(count(), 1);
  const FeedJson wire = last().toWire();
  EXPECT_EQ(wire["number"], "A-17");
  EXPECT_EQ(wire["type"], "table");
  EXPECT_EQ(wire["table"], "Terrace 7");
  EXPECT_EQ(wire["table_id"], "t-7");
  EXPECT_EQ(wire["table_name_ar"], "Terrace 7");
  EXPECT_EQ(wire["server_order_id"], "501");
  EXPECT_EQ(wire["note"], "no rush");
  EXPECT_EQ(wire["status"], "placed");
  EXPECT_EQ(wire["offline"], false);
  EXPECT_FALSE(wire.contains("addon"));
  // Comparing the dumped text pins the order of the keys as well as their values, which works
  // because ordered_json keeps insertion order. It also shows which keys are optional: size
  // appears just for the line with a variant, weight and weight_unit just for the weighed one,
  // while modifiers and note stay even when empty.
  EXPECT_EQ(wire["lines"].dump(),
            R"([{"name":"Latte","qty":2,"modifiers":["Oat milk"],"note":"hot","size":"Large"},)"
            R"({"name":"Cheese","qty":1,"modifiers":[],"note":"","weight":0.25,"weight_unit":"kg"}])");
  // The same sale again adds nothing.
  hub->recordPlaced(sale, std::nullopt, false, QStringLiteral("501"), QStringLiteral("A-17"));
  EXPECT_EQ(count(), 1);
}

// The caller's number wins over the badge, and the badge over the client id; a blank value counts
// as missing, so "c-5" falls through both. The client id is cut by length, not at its hyphen:
// "0c5b1f2a-1111-…" gives its first eight characters, "0c5b1f2a", while "c-5" stays whole.
TEST_F(LanHubFeed, TheNumberComesFromTheCallerTheBadgeOrTheClientId)
{
  struct Case {
    const char* clientId;
    std::optional<QString> badge;
    std::optional<QString> orderNo;
    const char* number;
  };
  const Case cases[] = {
      {"ab12", std::nullopt, std::nullopt, "ab12"},
      {"0c5b1f2a-1111-4222-8333-944455556666", std::nullopt, std::nullopt, "0c5b1f2a"},
      {"c-3", QStringLiteral(" 42 "), std::nullopt, "42"},
      {"c-4", QStringLiteral("42"), QStringLiteral("1007"), "1007"},
      {"c-5", QStringLiteral("  "), QStringLiteral(" "), "c-5"},
  };
  // Each case has its own client id. With a repeated id the hub would add nothing and last() would
  // still show the ticket of the case before.
  for (const Case& c : cases) {
    vel::LanPlacedOrder sale = feedSale(QString::fromLatin1(c.clientId));
    sale.badger = c.badge;
    hub->recordPlaced(sale, std::nullopt, false, std::nullopt, c.orderNo);
    EXPECT_EQ(last().number, QString::fromLatin1(c.number)) << c.clientId;
  }
}

TEST_F(LanHubFeed, NothingIsTicketedWhenTheKitchenIsOffOrTheSaleIsNotTheKitchens)
{
  // The hub is shared by all the cases, so one stray ticket makes the later ones fail too. The
  // first failure names the real culprit.
  const auto noTicket = [&](const char* what, const vel::LanPlacedOrder& sale) {
    hub->recordPlaced(sale, std::nullopt);
    EXPECT_EQ(count(), 0) << what;
  };
  ports.kitchen = false;
  noTicket("kitchen off", feedSale());
  // Switched back on so that the cases below are refused for their own reason and not because the
  // kitchen is off.
  ports.kitchen = true;
  vel::LanPlacedOrder held = feedSale();
  held.heldForApproval = true;
  noTicket("held for approval", held);
  for (const char* closed : {"completed", "canceled"}) {
    vel::LanPlacedOrder s = feedSale();
    s.status = QString::fromLatin1(closed);
    noTicket(closed, s);
  }
  vel::LanPlacedOrder noId = feedSale(QStringLiteral("  "));
  noTicket("no client id", noId);
  // Every line on the server order already, or served at the counter.
  vel::LanPlacedOrder known = feedSale();
  known.lines.front().ref.isServerLine = true;
  // Routes product p-c to the counter. The sale then holds one server line and one counter line,
  // each left out for a different reason, and with no line remaining there is no ticket at all,
  // not an empty one.
  kitchen.productRoutes()->note(QStringLiteral("p-c"), FeedJson("counter"));
  known.lines.push_back(feedLine(QStringLiteral("Water"), QStringLiteral("p-c")));
  noTicket("server and counter lines", known);
  // Outside the signed-in period, or switched off.
  hub->endSession();
  noTicket("signed out", feedSale());
  // The session is opened again so that the switch is the one thing that keeps the next sale from
  // being ticketed.
  hub->startSession();
  hub->setEnabled(false);
  noTicket("link off", feedSale());
}

TEST_F(LanHubFeed, InManualSendOnlyTickedLinesGoAndAnOfflineSaleWithAnUntickedOneWaits)
{
  (void)prefs.putString(vel::KitchenSend::kModeKey, QStringLiteral("manual"));
  kitchen.setLocal(true);
  ASSERT_TRUE(kitchen.isManual());
  vel::LanPlacedOrder sale = feedSale();
  sale.lines = {feedLine(QStringLiteral("Burger")), feedLine(QStringLiteral("Fries"), QStringLiteral("p-2"))};
  vel::KitchenFirePlan plan;
  // Burger is ticked and Fries is not. The same plan is used for both calls below, which differ in
  // the offline flag and the server order id.
  plan.freshEntries = {{QStringLiteral("p-1"), true}, {QStringLiteral("p-2"), false}};
  hub->recordPlaced(sale, plan, true);
  EXPECT_EQ(count(), 0) << "held for the kitchen as a whole";
  // The refused offline call must leave no trace of this client id. If it had been remembered,
  // this call would pass for a repeat and the Burger would never reach the kitchen.
  hub->recordPlaced(sale, plan, false, QStringLiteral("77"));
  ASSERT_EQ(count(), 1);
  ASSERT_EQ(last().lines.size(), 1u);
  EXPECT_EQ(last().lines[0]["name"], "Burger");
}

TEST_F(LanHubFeed, ASaleContinuingAServerOrderIsAnAddOnOfThatOrder)
{
  vel::LanPlacedOrder round = feedSale(QStringLiteral("round-2"));
  round.continuing = true;
  round.serverOrderId = QStringLiteral(" 640 ");
  hub->recordPlaced(round, std::nullopt);
  ASSERT_EQ(count(), 1);
  EXPECT_TRUE(last().addon);
  EXPECT_EQ(last().serverOrderId, QStringLiteral("640"));
}

TEST_F(LanHubFeed, FiredLinesAreAnAddOnTicketOnceByTheirKey)
{
  hub->noteTable(QStringLiteral("t-2"), QStringLiteral("طاولة ٢"), QStringLiteral("Table 2"));
  // The items cover the shapes the hub has to read: ids as number or text, a label from
  // product.name or line_label_ar, and option names under name, name_ar or option_name, with the
  // blank one dropped. The order number 1042 is preferred to the badge B9, and table_qr_code is
  // looked up among the noted tables.
  const FeedJson order = FeedJson::parse(R"({
    "id": 880, "order_number": 1042, "badger_number": "B9", "order_type": "table", "table_qr_code": "t-2",
    "items": [
      {"id": 11, "quantity": 2, "product": {"name": "Soup"}, "note": " warm ",
       "options": [{"name": " Bread "}, {"name_ar": "ليمون"}, {"option_name": "Pepper"}, {"name": " "}]},
      {"id": "12", "line_label_ar": "سلطة", "weight": "0.5"},
      {"id": 13, "product": {"name": "Cake"}}
    ]})");
  // Ids the order does not hold fire nothing.
  hub->recordFired(QStringLiteral("880"), {QStringLiteral("99")}, order, QStringLiteral("k-0"));
  hub->recordFired(QStringLiteral("880"), {QStringLiteral("11")}, std::nullopt, QStringLiteral("k-0"));
  hub->recordFired(QStringLiteral("880"), {QStringLiteral("11")}, order, QStringLiteral(" "));
  EXPECT_EQ(count(), 0);

  hub->recordFired(QStringLiteral("880"), {QStringLiteral("11"), QStringLiteral("12")}, order, QStringLiteral(" k-1 "));
  // The key decides, not the lines: item 13 has not been fired before, yet it adds nothing because
  // "k-1" is spent once trimmed. A later round of the same order needs a new key.
  hub->recordFired(QStringLiteral("880"), {QStringLiteral("13")}, order, QStringLiteral("k-1"));
  ASSERT_EQ(count(), 1);
  const FeedJson wire = last().toWire();
  EXPECT_EQ(wire["client_order_id"], "fire:k-1");
  EXPECT_EQ(wire["number"], "1042");
  EXPECT_EQ(wire["type"], "table");
  EXPECT_EQ(wire["table"], "طاولة ٢");
  EXPECT_EQ(wire["table_name_en"], "Table 2");
  EXPECT_EQ(wire["server_order_id"], "880");
  EXPECT_EQ(wire["addon"], true);
  // The cake of the repeated fire is absent. The weight stays the text "0.5" that the order
  // carried, whereas a placed sale's Decimal goes out as a number.
  EXPECT_EQ(wire["lines"].dump(),
            R"([{"name":"Soup","qty":2,"modifiers":["Bread","ليمون","Pepper"],"note":"warm"},)"
            R"({"name":"سلطة","qty":1,"modifiers":[],"note":"","weight":"0.5"}])");
}

TEST_F(LanHubFeed, AnOfflineSalesStatusWaitsForItsUploadThenGoesOut)
{
  hub->recordPlaced(feedSale(QStringLiteral("off-1")), std::nullopt, true);
  ASSERT_EQ(count(), 1);
  EXPECT_TRUE(last().offline);
  // The screen gets its 200 although nothing can be sent on yet: the status is kept in the outbox
  // until the sale has a back-end id.
  ASSERT_EQ(post({{"client_order_id", "off-1"}, {"status", "ready"}}).status, 200);
  EXPECT_TRUE(ports.posts.empty()) << "no back-end id yet";
  EXPECT_EQ(hub->tickets().outbox().size(), 1);
  // Screens ask for what is newer than a sequence they hold. The ticket must move to a higher one
  // when its id arrives, or a screen that already has it would not see the change.
  const qint64 before = last().seq;
  hub->noteSynced(QStringLiteral(" off-1 "), QStringLiteral(" 915 "));
  ASSERT_TRUE(vtest::waitUntil([&] { return hub->tickets().outbox().isEmpty(); }));
  ASSERT_EQ(ports.posts.size(), 1u);
  EXPECT_EQ(ports.posts[0], std::make_pair(QStringLiteral("915"), QStringLiteral("ready")));
  // The screens see the ticket again, now with its back-end id.
  EXPECT_GT(last().seq, before);
  EXPECT_EQ(last().serverOrderId, QStringLiteral("915"));
}

// Oldest first: a refusal below 500 (but 401 and 429) is dropped and the
// flush goes on; anything that may pass stops it with the rest kept.
TEST_F(LanHubFeed, TheFlushDropsRefusalsAndStopsAtWhatMayPass)
{
  struct Case {
    const char* what;
    vel::LanStatusPost first;
    int postsMade;
    int left;
  };
  const Case cases[] = {
      {"422 dropped", {false, 422}, 3, 0},
      {"401 stops", {false, 401}, 1, 3},
      {"429 stops", {false, 429}, 1, 3},
      {"500 stops", {false, 500}, 1, 3},
      {"no answer stops", {false, std::nullopt}, 1, 3},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Tickets of earlier cases stay in the hub, so the prefix "c1-", "c2-" and so on keeps the
    // client ids apart.
    const QString p = QStringLiteral("c%1-").arg(++n);
    ticket(p + QStringLiteral("a"), QStringLiteral("1"));
    ticket(p + QStringLiteral("wait"));  // no back-end id: passed over, kept
    ticket(p + QStringLiteral("b"), QStringLiteral("2"));
    ticket(p + QStringLiteral("c"), QStringLiteral("3"));
    for (const char* id : {"a", "wait", "b", "c"})
      ASSERT_TRUE(hub->tickets().setStatus(p + QString::fromLatin1(id), QStringLiteral("ready"), vel::Clock::now()));
    ports.posts.clear();
    // One answer is scripted, for the first send; later sends are accepted. With 422, a is dropped
    // and b and c go out: 3 posts, 0 left. With 401, the run ends at a, so a, b and c are left.
    // The total of 4 then includes the ticket without an id.
    ports.answers = {c.first};
    hub->flushOutbox();
    ASSERT_TRUE(vtest::waitUntil([&] { return !hub->flushing(); }));
    EXPECT_EQ(int(ports.posts.size()), c.postsMade) << c.what;
    EXPECT_EQ(hub->tickets().outbox().size(), c.left + 1) << c.what;  // + the one waiting for its id
    // The next case starts from an empty outbox.
    for (const auto& e : hub->tickets().outbox()) hub->tickets().removeFromOutbox(e);
  }
}

TEST_F(LanHubFeed, AStatusPostedDuringAFlushIsSentByOneMoreRun)
{
  ticket(QStringLiteral("a"), QStringLiteral("1"));
  ticket(QStringLiteral("b"), QStringLiteral("2"));
  ports.hold = true;
  ASSERT_EQ(post({{"client_order_id", "a"}, {"status", "preparing"}}).status, 200);
  ASSERT_TRUE(hub->flushing());
  ASSERT_EQ(ports.posts.size(), 1u);
  // Posted while the first send waits.
  ASSERT_EQ(post({{"client_order_id", "b"}, {"status", "ready"}}).status, 200);
  // Released before the gate opens, so that the send of the second run does not wait on a gate
  // that nobody opens again.
  ports.hold = false;
  emit ports.gate.opened();
  ASSERT_TRUE(vtest::waitUntil([&] { return !hub->flushing(); }));
  ASSERT_EQ(ports.posts.size(), 2u);
  EXPECT_EQ(ports.posts[1], std::make_pair(QStringLiteral("2"), QStringLiteral("ready")));
  EXPECT_TRUE(hub->tickets().outbox().isEmpty());
}
