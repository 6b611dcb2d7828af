/*
 * Pins how an order is read from loose JSON, written back, and patched by sync messages. The
 * reader accepts several spellings of a value and drops parts of the wrong kind, so one bad field
 * does not lose the order. The difference between absent, null and empty runs through the tests,
 * since the writer and OrderSyncMerge act on it. The merge takes a cached order and a patch and
 * returns a new order, with a flag that asks for a refetch when the lines no longer agree. The
 * page reader, the status change body and the bounded memory of payment outcomes are covered as
 * well.
 */
#include <gtest/gtest.h>

#include "features/orders/data/models/order_page.h"
#include "features/orders/data/models/orders_record.h"
#include "features/orders/domain/order_sync_merge.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

Orders order(const char* json) { return Orders::fromJson(Json::parse(json)); }

// Compares amounts by their written digits, so a stray binary fraction or a trailing zero would
// show. A missing amount stays nullopt and is not confused with zero.
std::optional<QString> ordersRecordDec(const std::optional<Decimal>& d) {
  if (!d) return std::nullopt;
  return d->toString();
}

}  // namespace

TEST(OrdersRecord, LenientScalars) {
  EXPECT_EQ(order(R"({"order_number": "12"})").orderNumber, 12);
  // A fraction is cut, not rounded: 12.9 gives 12.
  EXPECT_EQ(order(R"({"order_number": 12.9})").orderNumber, 12);
  EXPECT_EQ(order(R"({"order_number": ""})").orderNumber, std::nullopt);
  EXPECT_EQ(order(R"({"order_number": true})").orderNumber, 1);
  EXPECT_EQ(order(R"({"order_number": "١٢"})").orderNumber, std::nullopt);  // ids are not typed digits
  // Money, unlike the order number above, may be typed in Arabic digits with the Arabic decimal
  // mark.
  EXPECT_EQ(ordersRecordDec(order(R"({"total_price": "١٢٫٥"})").totalPrice), "12.5");
  // A JSON number is held in binary, where 0.1 is not exact; the amount must still read as 0.1
  // with no tail.
  EXPECT_EQ(ordersRecordDec(order(R"({"total_price": 0.1, "sub_total": "33.3300"})").totalPrice), "0.1");
  // A missing refund total is zero and not nullopt, so it can be subtracted without a check.
  EXPECT_EQ(order(R"({})").refundedTotal, Decimal(0));
  EXPECT_EQ(order(R"({"client_order_id": "  "})").clientOrderId, std::nullopt);
  EXPECT_EQ(order(R"({"client_order_id": " k-1 "})").clientOrderId, QStringLiteral("k-1"));
  // A code sent as a number becomes text, and 7.0 loses its fraction so that it equals the code 7.
  EXPECT_EQ(order(R"({"cancel_reason_code": 7.0})").cancelReasonCode, QStringLiteral("7"));

  // The three flags follow different rules. The curbside flag takes true and the number 1 but not
  // the text "1"; is_demo takes 1 as number or text but not the text "true"; awaiting_payment also
  // reads words such as yes and keeps nullopt for null or a word it does not know. One shared
  // reader for all three would break some of these rows.
  const struct { const char* json; bool curbside; bool demo; std::optional<bool> awaiting; } flags[] = {
      {R"({"curbside": "1", "is_demo": "1", "awaiting_payment": "yes"})", false, true, true},
      {R"({"curbside": 1, "is_demo": 1, "awaiting_payment": "maybe"})", true, true, std::nullopt},
      {R"({"curbside": true, "is_demo": "true", "awaiting_payment": 0})", true, false, false},
      {R"({"awaiting_payment": null})", false, false, std::nullopt},
  };
  for (const auto& f : flags) {
    const Orders o = order(f.json);
    EXPECT_EQ(o.curbside, f.curbside) << f.json;
    EXPECT_EQ(o.isDemo, f.demo) << f.json;
    EXPECT_EQ(o.awaitingPayment, f.awaiting) << f.json;
  }
}

TEST(OrdersRecord, NestedParts) {
  // A null name falls back to name_ar, which is trimmed.
  EXPECT_EQ(order(R"({"table": {"name": null, "name_ar": "  طاولة ٤  "}})").tableName, QStringLiteral("طاولة ٤"));
  EXPECT_EQ(order(R"({"table": "T4"})").tableName, std::nullopt);

  // When a delivery object is present its status wins over the flat delivery_status.
  const Orders withObject = order(R"({"delivery": {"status": "assigned", "driver": {"name": "Ali"}},
                                      "delivery_status": "pending"})");
  EXPECT_EQ(withObject.deliveryStatus, QStringLiteral("assigned"));
  EXPECT_EQ(withObject.driverName, QStringLiteral("Ali"));
  EXPECT_EQ(order(R"({"delivery_status": "pending"})").deliveryStatus, QStringLiteral("pending"));
  // The object wins even when it has no status: the result is nullopt and not the flat pending.
  EXPECT_EQ(order(R"({"delivery": {"uuid": "d1"}, "delivery_status": "pending"})").deliveryStatus, std::nullopt);

  // Course numbers come out sorted and without duplicates: 3, "2", 3, "x" becomes 2, 3, with the
  // text number read and the unreadable one dropped.
  EXPECT_EQ(order(R"({"held_courses": [3, "2", 3, "x"]})").heldCourses, (std::vector<int>{2, 3}));

  // Null items mean the lines are unknown, while an object in place of the list gives a known but
  // empty list.
  EXPECT_EQ(order(R"({"items": null})").items, std::nullopt);
  ASSERT_TRUE(order(R"({"items": {}})").items);
  EXPECT_TRUE(order(R"({"items": {}})").items->empty());
  // An entry that is not an object is skipped and its neighbours are kept, so three entries give
  // two lines.
  EXPECT_EQ(order(R"({"items": [{"id": 1}, 5, {"id": 2}]})").items->size(), 2u);

  // A part of the wrong kind is left out; the order stays readable.
  const Orders odd = order(R"({"id": "o1", "payment": "cash", "customer": 5, "status": "placed"})");
  EXPECT_EQ(odd.payment, std::nullopt);
  EXPECT_EQ(odd.customer, std::nullopt);
  EXPECT_EQ(odd.status, QStringLiteral("placed"));
  EXPECT_EQ(order(R"({"payment": null})").payment, std::nullopt);
  EXPECT_TRUE(order(R"({"payment": {"method": "cash"}})").payment);
}

TEST(OrdersRecord, DerivedValues) {
  // The display number is trimmed and wins over the plain number, which is used only in its
  // absence.
  EXPECT_EQ(order(R"({"order_number_display": "  A-12 ", "order_number": 5})").orderNo(), QStringLiteral("A-12"));
  // Short numbers are padded to three digits, and 1234 below shows that longer ones are not cut.
  EXPECT_EQ(order(R"({"order_number": 5})").orderNo(), QStringLiteral("005"));
  EXPECT_EQ(order(R"({"order_number": 1234})").orderNo(), QStringLiteral("1234"));
  // With no number at all the id supplies one: the dashes go, the first three characters stay and
  // are put in capitals, so ab-cd-ef gives ABC.
  EXPECT_EQ(order(R"({"id": "ab-cd-ef"})").orderNo(), QStringLiteral("ABC"));
  EXPECT_EQ(order(R"({})").orderNo(), QStringLiteral("\u2014"));

  // The difference is -0.0004, and a refund limit must come out as 0 and not as a small negative.
  EXPECT_EQ(order(R"({"total_price": 100, "refunded_total": 100.0004})").refundableRemaining(), Decimal(0));
  // 10 less 3.3333 is 6.6667, which is rounded to three places.
  EXPECT_EQ(order(R"({"total_price": 10, "refunded_total": 3.3333})").refundableRemaining().toString(), "6.667");

  // In pos_review the order needs approval even though approved_at is set; once placed, the same
  // field settles it. The order type matters too: a placed qr_code order without approval needs
  // it, a take_away order does not.
  EXPECT_TRUE(order(R"({"order_type": "delivery", "status": "pos_review", "approved_at": "x"})").needsApproval());
  EXPECT_FALSE(order(R"({"order_type": "delivery", "status": "placed", "approved_at": "x"})").needsApproval());
  EXPECT_TRUE(order(R"({"order_type": "qr_code", "status": "placed"})").needsApproval());
  EXPECT_FALSE(order(R"({"order_type": "take_away", "status": "placed"})").needsApproval());

  // A capture time that cannot be read as a date gives way to created_at, which is passed on as it
  // is. A readable one is trimmed but not reformatted.
  EXPECT_EQ(order(R"({"captured_at": "soon", "created_at": "c"})").saleAt(), QStringLiteral("c"));
  EXPECT_EQ(order(R"({"captured_at": " 2024-03-01 10:00:00 ", "created_at": "c"})").saleAt(),
            QStringLiteral("2024-03-01 10:00:00"));

  EXPECT_TRUE(order(R"({"awaiting_payment": true, "status": "placed"})").awaitingPaymentConfirmation());
  // The awaiting flag alone is not enough: an order already paid, or a demo order, is not waiting
  // for confirmation.
  EXPECT_FALSE(order(R"({"awaiting_payment": true, "payment_status": "paid"})").awaitingPaymentConfirmation());
  EXPECT_FALSE(order(R"({"awaiting_payment": true, "is_demo": 1})").awaitingPaymentConfirmation());
  EXPECT_TRUE(order(R"({"status": "canceled", "cancel_reason_code": "payment_failed"})").canceledForFailedPayment());
  // The arrival time stays on a completed order, so the status has to be looked at as well.
  EXPECT_FALSE(order(R"({"customer_arrived_at": "t", "status": "completed"})").customerArrived());
}

TEST(OrdersRecord, WriterKeyOrderAndRoundTrip) {
  const Orders o = order(R"({"view": "list", "id": 9, "order_number": 3, "status": "placed", "total_price": "12.50",
                             "tax_lines": [{"type": "vat", "rate": 15, "amount": "1.63"}], "items": [],
                             "table": {"name": "T1"}})");
  // The writer's key order is part of what is checked, since ordered_json keeps insertion order
  // and the texts are compared whole. Most unset fields are written as null, the id turns from 9
  // into the text "9", and amounts sent as text are written as numbers, so "12.50" becomes 12.5.
  EXPECT_EQ(o.toJson().dump(),
            R"({"view":"list","id":"9","store_id":null,"branch_id":null,"order_type":null,"notes":null,)"
            R"("badger_number":null,"order_number":3,"pickup_time":null,"table_qr_code":null,"status":"placed",)"
            R"("payment_status":null,"awaiting_payment":null,"refunded_total":0,"cancel_reason_code":null,)"
            R"("discount":null,"discount_lines":[],"sub_total":null,"tax_amount":null,"tax_rate":null,)"
            R"("tax_lines":[{"type":"vat","rate":15,"amount":1.63}],"total_price":12.5,"promo":null,)"
            R"("payment_id":null,"created_at":null,"updated_at":null,"delivery_address":null,)"
            R"("delivery_lat":null,"delivery_lng":null,"items":[]})");
  // What the writer keeps reads back the same; the table name is not kept.
  const Orders back = Orders::fromJson(o.toJson());
  EXPECT_EQ(back.totalPrice, o.totalPrice);
  // The slim mark survives because the view key is written back.
  EXPECT_EQ(back.isSlim, true);
  EXPECT_EQ(back.tableName, std::nullopt);
}

// The keys written only when set, and the card payments as records: each
// writes the names it was sent, and the order reads back with the same ones.
TEST(OrdersRecord, OptionalKeysAndCardPaymentsReadBackTheSame) {
  // Blank, padded, numeric and wrong-kind values are mixed here, so the first read tidies them and
  // the later checks see only the tidied form.
  const Orders o = order(R"({"id": "o1", "client_order_id": " c1 ", "offline_slip_no": " ", "order_number_display": "A-7",
      "card_payments": [{"last4": "4242", "rrn": 12, "amount": "5"}, "junk", {}], "captured_at": "2026-01-02 10:00:00",
      "delivery_instructions": {"note": "ring"}, "delivery": {"status": "late"}, "delivery_status": "ignored",
      "payment": {"id": 4}, "customer": {"id": 3}})");
  // The text entry is dropped but the empty object counts as a card payment, so three entries
  // leave two.
  ASSERT_EQ(o.cardPayments.size(), 2u);
  EXPECT_EQ(o.cardPayments[0].referenceNumber(), "12");
  EXPECT_EQ(o.deliveryStatus, "late");
  const nlohmann::ordered_json j = o.toJson();
  // The rrn sent as a number is written as text, and the amount is not written back at all.
  EXPECT_EQ(j["card_payments"].dump(), R"([{"last4":"4242","rrn":"12"},{}])");
  EXPECT_EQ(j["client_order_id"], "c1");
  EXPECT_FALSE(j.contains("offline_slip_no"));
  EXPECT_EQ(j["order_number_display"], "A-7");
  EXPECT_EQ(j["captured_at"], "2026-01-02 10:00:00");
  EXPECT_EQ(j["delivery_instructions"].dump(), R"({"note":"ring"})");
  EXPECT_TRUE(j.contains("payment") && j.contains("customer"));
  EXPECT_FALSE(j.contains("items"));  // not sent: not written
  const Orders back = Orders::fromJson(j);
  EXPECT_EQ(back.cardPayments, o.cardPayments);
  // Writing, reading and writing again must give the same JSON, or a stored order would drift a
  // little at each save.
  EXPECT_EQ(back.toJson(), j);
  // Without a delivery object the flat status is the delivery's.
  EXPECT_EQ(order(R"({"delivery": "x", "delivery_status": "on_way"})").deliveryStatus, "on_way");
}

TEST(OrderPage, ReaderStatusBodyAndOutcomeMemory) {
  // A body without an orders key gives nullopt, while an empty list gives an empty list; callers
  // can tell an odd answer from a page with no orders.
  EXPECT_EQ(OrderModel::fromJson(Json::parse(R"({"status": 200})")).orders, std::nullopt);
  EXPECT_TRUE(OrderModel::fromJson(Json::parse(R"({"orders": []})")).orders->empty());
  // Counts sent as text are read as numbers, the entry "x" is skipped, and links of the wrong kind
  // are left out without losing the page.
  const OrderModel page = OrderModel::fromJson(
      Json::parse(R"({"count": "2", "orders": [{"id": 1}, "x", {"id": 2}], "meta": {"last_page": "3"}, "links": 4})"));
  EXPECT_EQ(page.orders->size(), 2u);
  EXPECT_EQ(page.count, 2);
  EXPECT_EQ(page.meta->lastPage, 3);
  EXPECT_EQ(page.links, std::nullopt);

  UpdateOrderStatusParams params{.orderId = QStringLiteral("o1"), .status = QStringLiteral("canceled")};
  // The order id is not part of the body, and optional fields that were not set are left out.
  EXPECT_EQ(params.toJson().dump(), R"({"status":"canceled"})");
  // False has been set on purpose and must be written; only an unset restock is omitted.
  params.restock = false;
  params.reason = QStringLiteral("customer left");
  EXPECT_EQ(params.toJson().dump(), R"({"status":"canceled","reason":"customer left","restock":false})");
  UpdateOrderStatusParams other = params;
  // The id counts for equality even though toJson leaves it out, so equal bodies do not make equal
  // requests.
  other.orderId = QStringLiteral("o2");
  EXPECT_NE(params, other);

  OrderPaymentOutcome memory;
  // Ids 0 to 200 are 201 notes for a memory that holds 200, so the last one pushes out id 0.
  for (int i = 0; i < 201; ++i)
    memory.noteFromResponse(QString::number(i), Json::parse(R"({"order": {"payment_status": "refunded"}})"));
  EXPECT_EQ(memory.size(), 200);
  EXPECT_EQ(memory.take(QStringLiteral("0")), std::nullopt);  // the oldest went
  memory.noteFromResponse(QStringLiteral("1"), Json::parse(R"({"order": {"payment_status": "paid"}})"));
  // After the second note for id 1 the memory still holds 200 entries. These 199 new ones push out
  // ids 2 to 200, and id 1 stays only because noting it again moved it to the end.
  for (int i = 0; i < 199; ++i)
    memory.noteFromResponse(QStringLiteral("n%1").arg(i), Json::parse(R"({"data": {"payment_status": "paid"}})"));
  EXPECT_EQ(memory.take(QStringLiteral("1")), QStringLiteral("paid"));  // moved to the newest on the second note
  // An outcome can be taken once; the first take removed it.
  EXPECT_EQ(memory.take(QStringLiteral("1")), std::nullopt);
  // With a null order the status is read from data instead.
  memory.noteFromResponse(QStringLiteral("x"), Json::parse(R"({"order": null, "data": {"payment_status": "voided"}})"));
  // A blank status is not noted, so the take below finds nothing.
  memory.noteFromResponse(QStringLiteral("y"), Json::parse(R"({"order": {"payment_status": "   "}})"));
  EXPECT_EQ(memory.take(QStringLiteral("x")), QStringLiteral("voided"));
  EXPECT_EQ(memory.take(QStringLiteral("y")), std::nullopt);
}

TEST(OrderSyncMerge, PatchRules) {
  // Every field that the patches touch has a value here, so a field that is kept can be told from
  // one that is cleared.
  const Orders cached = order(R"({"id": "o1", "status": "placed", "payment_status": "pending",
      "order_number_display": "A1", "badger_number": "7", "awaiting_payment": true, "cancel_reason_code": "x",
      "delivery_status": "assigned", "total_price": 10})");
  // What a blank or null means depends on the field. A blank status is ignored but a blank
  // payment_status clears; a null order_number_display keeps A1 but a null badger_number clears.
  // An absent key leaves the cached value, also inside delivery: without a status key assigned
  // stays, with a null one it goes. An unreadable total keeps 10.
  const struct { const char* patch; std::function<void(const Orders&)> check; } cases[] = {
      {R"({"status": ""})", [](const Orders& o) { EXPECT_EQ(o.status, QStringLiteral("placed")); }},
      {R"({"status": "ready"})", [](const Orders& o) { EXPECT_EQ(o.status, QStringLiteral("ready")); }},
      {R"({"payment_status": ""})", [](const Orders& o) { EXPECT_EQ(o.paymentStatus, std::nullopt); }},
      {R"({"order_number_display": null})", [](const Orders& o) { EXPECT_EQ(o.orderNumberDisplay, QStringLiteral("A1")); }},
      {R"({"badger_number": null})", [](const Orders& o) { EXPECT_EQ(o.badgerNumber, std::nullopt); }},
      {R"({})", [](const Orders& o) { EXPECT_EQ(o.awaitingPayment, true); }},
      {R"({"awaiting_payment": "maybe"})", [](const Orders& o) { EXPECT_EQ(o.awaitingPayment, std::nullopt); }},
      {R"({"cancel_reason_code": ""})", [](const Orders& o) { EXPECT_EQ(o.cancelReasonCode, QString()); }},
      {R"({"cancel_reason_code": null})", [](const Orders& o) { EXPECT_EQ(o.cancelReasonCode, std::nullopt); }},
      {R"({"total_price": "n/a"})", [](const Orders& o) { EXPECT_EQ(o.totalPrice, Decimal(10)); }},
      {R"({"delivery": {"uuid": "u"}})", [](const Orders& o) { EXPECT_EQ(o.deliveryStatus, QStringLiteral("assigned")); }},
      {R"({"delivery": {"status": null}})", [](const Orders& o) { EXPECT_EQ(o.deliveryStatus, std::nullopt); }},
      {R"({"delivery": "gone"})", [](const Orders& o) { EXPECT_EQ(o.deliveryStatus, QStringLiteral("assigned")); }},
      {R"({"delivery": {"pickup_code": "", "driver_name": "Sami"}})",
       [](const Orders& o) { EXPECT_EQ(o.driverName, QStringLiteral("Sami")); EXPECT_EQ(o.pickupCode, std::nullopt); }},
  };
  for (const auto& c : cases) {
    // Names the patch in the failure output, since the checks sit in lambdas shared by one loop.
    SCOPED_TRACE(c.patch);
    const auto r = OrderSyncMerge::merge(cached, Json::parse(c.patch));
    c.check(r.order);
    EXPECT_FALSE(r.needsRefetch);
  }

  const QDateTime first(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
  const auto arrived = OrderSyncMerge::merge(cached, Json::parse(R"({"customer_arrived": true})"), first);
  // The same arrival message a minute later must not move the time: customers' waiting is counted
  // from the first one, 10:00:00.
  const auto again = OrderSyncMerge::merge(arrived.order, Json::parse(R"({"customer_arrived": true})"), first.addSecs(60));
  EXPECT_EQ(again.order.customerArrivedAt, arrived.order.customerArrivedAt);
  EXPECT_TRUE(arrived.order.customerArrivedAt->startsWith(u"2024-03-01T10:00:00"));
  // A false flag clears the arrival time, so a later arrival can be noted afresh.
  EXPECT_EQ(OrderSyncMerge::merge(again.order, Json::parse(R"({"customer_arrived": 0})")).order.customerArrivedAt,
            std::nullopt);
}

TEST(OrderSyncMerge, LinesAskForARefetch) {
  const Orders cached = order(R"({"id": "o1", "items": [{"id": 1, "quantity": 2, "item_status": "new"},
                                                         {"id": 2, "quantity": 1}]})");
  // Lines are compared by id, number and quantity: a new id, a missing line or a quantity of "3"
  // against 2 asks for a refetch, while a changed item_status does not. An items_count is read
  // from text too and compared with the two cached lines. Items of the wrong kind are ignored,
  // which leaves the count to decide.
  const struct { const char* patch; bool refetch; } cases[] = {
      {R"({"items": [{"id": 1, "quantity": 2}, {"id": 3, "quantity": 1}]})", true},
      {R"({"items": [{"id": 1, "quantity": 2}]})", true},
      {R"({"items": [{"id": 1, "quantity": "3"}, {"id": 2}]})", true},
      {R"({"items": [{"id": 1, "quantity": 2, "item_status": "ready"}, {"id": 2, "quantity": 1}]})", false},
      {R"({"items_count": 2})", false},
      {R"({"items_count": "3"})", true},
      {R"({"items": "none", "items_count": 2})", false},
  };
  for (const auto& c : cases) EXPECT_EQ(OrderSyncMerge::merge(cached, Json::parse(c.patch)).needsRefetch, c.refetch) << c.patch;

  // A status that needs no refetch has to be merged into the cached line itself, with its quantity
  // kept.
  const auto statuses = OrderSyncMerge::merge(
      cached, Json::parse(R"({"items": [{"id": 1, "quantity": 2, "item_status": "ready"}, {"id": 2, "quantity": 1}]})"));
  EXPECT_EQ(statuses.order.items->at(0).itemStatus, QStringLiteral("ready"));
  EXPECT_EQ(statuses.order.items->at(0).quantity, 2);

  // The slim list form holds no lines: nothing to compare, no refetch.
  const Orders slim = order(R"({"id": "o1", "view": "list"})");
  EXPECT_FALSE(OrderSyncMerge::merge(slim, Json::parse(R"({"items": [{"id": 9}]})")).needsRefetch);
  // A count of 4 would differ from a known list, but the slim form has nothing to set it against.
  EXPECT_FALSE(OrderSyncMerge::merge(slim, Json::parse(R"({"items_count": 4})")).needsRefetch);

  const Orders copy = cached.copyWith({.paymentStatus = QStringLiteral("paid")});
  EXPECT_EQ(copy.paymentStatus, QStringLiteral("paid"));
  EXPECT_EQ(copy.items, cached.items);
  // In copyWith a nullopt means keep the old value, so it cannot be used to clear the status.
  EXPECT_EQ(cached.copyWith({.status = std::nullopt}).status, cached.status);
}

}  // namespace vel
