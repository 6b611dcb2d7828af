/*
 * Pins down the JSON that a cart draft produces: the place-order body, the body that asks for
 * offers, and the payload for a sale synced later. Comparing dumped ordered JSON fixes the key
 * order and the number form as well as the values. Most golden tests start from one full delivery
 * draft, whose offers signature is the dump of its own offers body; once the two differ, the offer
 * keys leave the order. Table tests change one thing on a small draft and look at one key. The
 * buyer's completeness rule is tested last, since it decides whether the buyer keys are sent.
 */
#include "features/sale/cart_draft.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// The parse result is dereferenced directly, so the text passed in must be a readable decimal.
Decimal D(const char* t) { return *Decimal::parse(t); }

// Both prices are the same, so a line counts as having no adjustment until a test sets a discount
// or an override.
SelectOrderProductModel line(const char* id, qint64 qty = 1)
{
  SelectOrderProductModel l;
  l.productId = QString::fromUtf8(id);
  l.name = QStringLiteral("Item");
  l.price = QStringLiteral("10");
  l.initialPrice = QStringLiteral("10");
  l.quantity = qty;
  return l;
}

// Meets each rule of isComplete(): a VAT number of 15 digits that starts and ends with 3, a
// building number of four digits and a numeric postal code. The blanks around the name show that
// the output is trimmed. The crn is left unset because a buyer is complete without it.
ZatcaBuyer completeBuyer()
{
  ZatcaBuyer b;
  b.name = QStringLiteral(" Acme Trading ");
  b.vatNumber = QStringLiteral("300000000000003");
  b.street = QStringLiteral("King Fahd Rd");
  b.buildingNumber = QStringLiteral("1234");
  b.district = QStringLiteral("Olaya");
  b.city = QStringLiteral("Riyadh");
  b.postalCode = QStringLiteral("12345");
  return b;
}

// A delivery draft with every field filled.
SelectedOrderModel fullDelivery()
{
  SelectedOrderModel d({line("1", 2), line("2")});
  d.products[0].note = QStringLiteral(" hot ");
  // Halfway between two cents: at two places it becomes 1.01. As a binary double, 1.005 is
  // slightly less than that and would round to 1.0, so the value has to stay a Decimal until it is
  // rounded.
  d.products[1].manualDiscount = D("1.005");
  d.products[1].discountReason = QStringLiteral("regular");
  // Only the batch payload uses this price, rounded to three places: 10.0004 becomes 10.0.
  d.products[1].catalogUnitPrice = QStringLiteral("10.0004");
  d.customerId = QStringLiteral("c9");
  d.customerName = QStringLiteral("Sara");
  d.method = QStringLiteral("credit");
  d.notes = QStringLiteral("ring twice");
  d.paymentNotes = QStringLiteral("  paid at door ");
  d.badger = QStringLiteral("17");
  d.status = QStringLiteral("completed");
  d.orderType = QStringLiteral("delivery");
  d.paymentStatus = QStringLiteral("paid");
  // Sent in the place-order body but not in the batch payload.
  d.clientOrderId = QStringLiteral("7f1c2a4e-0000-4000-8000-000000000001");
  d.tableId = QStringLiteral("t5");
  d.deliveryAddress = QStringLiteral(" 12 Palm St ");
  d.deliveryLat = 24.7136;
  d.deliveryLng = 46.6753;
  d.deliveryPhone = QStringLiteral(" 0500000000 ");
  d.deliveryContactName = QStringLiteral("Sara");
  d.deliveryNotes = QStringLiteral("gate 2");
  // The padded text is read as a number: the order bodies write 15 and the offers body writes
  // 15.0.
  d.deliveryFee = QStringLiteral(" 15 ");
  d.isCod = false;
  d.couponCode = QStringLiteral(" SAVE10 ");
  d.discountApprovalToken = QStringLiteral("tok");
  d.zatcaBuyer = completeBuyer();
  d.cardPayment = Json{{"provider", "manual"}, {"last4", "4242"}};
  // Has no effect on the golden bodies, because the status is already completed.
  d.holdForApproval = true;
  d.voucherCode = QStringLiteral(" V1 ");
  d.applyOffers = true;
  // This has to stay the last assignment. The signature is the text of the offers body, so a later
  // change to a field in that body, such as the order type, the fee, the coupon or a line, would
  // leave the offers unconfirmed.
  d.offersSignature = QString::fromStdString(d.offersEvaluateBody(d.voucherCode).dump());
  return d;
}

}  // namespace

TEST(CartDraft, NewDraftBodies)
{
  const SelectedOrderModel d;
  // The place-order body writes null for missing notes, badger and customer, while the other two
  // bodies below leave such keys out.
  EXPECT_EQ(d.toJson().dump(),
            R"({"method":"credit","notes":null,"status":"pending","badger_number":null,"order_type":"take_away",)"
            R"("customer_id":null,"paymentStatus":"paid","products":[]})");
  EXPECT_EQ(d.offersEvaluateBody(std::nullopt).dump(), R"({"order_type":"take_away","products":[]})");
  // The cashier is absent and the shift is blank, and neither gives a key. The 40 milliseconds are
  // padded to .040.
  EXPECT_EQ(d.toBatchSyncPayload(QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7, 40), Qt::UTC), std::nullopt, QStringLiteral("  "))
                .dump(),
            R"({"captured_at":"2026-03-01T09:05:07.040Z","order_type":"take_away","method":"credit",)"
            R"("paymentStatus":"paid","status":"pending","products":[]})");
}

TEST(CartDraft, PlaceOrderBodyGolden)
{
  const SelectedOrderModel d = fullDelivery();
  // Checked first because a signature that does not match would drop "apply_offers" and
  // "voucher_code", and the long comparison below would hide the cause.
  ASSERT_TRUE(d.offersConfirmed());
  // Some keys differ from the field names: the table id goes out as "table_qr_code" and the coupon
  // as "code". Text is trimmed, a line without a note still sends an empty one, and the catalog
  // price stays out because this body is not the offline one.
  EXPECT_EQ(d.toJson().dump(),
            R"({"method":"credit","notes":"ring twice","payment_notes":"paid at door","status":"completed",)"
            R"("badger_number":"17","order_type":"delivery","customer_id":"c9","paymentStatus":"paid",)"
            R"("table_qr_code":"t5","code":"SAVE10","apply_offers":true,"voucher_code":"V1",)"
            R"("delivery_address":"12 Palm St","delivery_lat":24.7136,"delivery_lng":46.6753,)"
            R"("delivery_phone":"0500000000","delivery_contact_name":"Sara","delivery_notes":"gate 2",)"
            R"("delivery_fee":15,"is_cod":false,"client_order_id":"7f1c2a4e-0000-4000-8000-000000000001",)"
            R"("discount_approval_token":"tok","buyer_name":"Acme Trading","buyer_vat_number":"300000000000003",)"
            R"("buyer_street":"King Fahd Rd","buyer_building_number":"1234","buyer_district":"Olaya",)"
            R"("buyer_city":"Riyadh","buyer_postal_code":"12345","card_payment":{"provider":"manual","last4":"4242"},)"
            R"("products":[{"product_id":"1","quantity":2,"note":"hot"},)"
            R"({"product_id":"2","quantity":1,"note":"","manual_discount":1.01,"discount_reason":"regular"}]})");
  // Unchanged content encodes to the same text.
  EXPECT_EQ(d.toJson().dump(), fullDelivery().toJson().dump());
}

TEST(CartDraft, OffersEvaluateBodyGolden)
{
  const SelectedOrderModel d = fullDelivery();
  // The voucher comes from the argument, so V2 is sent although the draft holds V1. Lines carry no
  // note here, which is why editing a note does not undo confirmed offers.
  EXPECT_EQ(d.offersEvaluateBody(QStringLiteral(" V2 ")).dump(),
            R"({"order_type":"delivery","customer_id":"c9","code":"SAVE10","voucher_code":"V2","delivery_fee":15.0,)"
            R"("products":[{"product_id":"1","quantity":2},)"
            R"({"product_id":"2","quantity":1,"manual_discount":1.01,"discount_reason":"regular"}]})");
  // A fee only counts for delivery; an unreadable one is 0.
  SelectedOrderModel t = fullDelivery();
  t.orderType = QStringLiteral("take_away");
  EXPECT_FALSE(t.offersEvaluateBody(std::nullopt).contains("delivery_fee"));
  // Back to delivery, so that only the unreadable text can explain the missing key. A fee of 0 is
  // left out rather than sent.
  t.orderType = QStringLiteral("delivery");
  t.deliveryFee = QStringLiteral("free");
  EXPECT_FALSE(t.offersEvaluateBody(std::nullopt).contains("delivery_fee"));
}

// The amounts the till computed are written at the store currency's places,
// in the place-order body and the offers body alike.
TEST(CartDraft, AmountsFollowTheCurrencyDecimals)
{
  // The same cart is written at two and at three decimals. The shares add up to 1 in both cases,
  // and the override of 1.255 shows the difference: it rounds to 1.26 at two places and stays
  // 1.255 at three.
  struct Case {
    int decimals;
    const char* shares[3];
    const char* override;
    const char* products;  // the place-order body's lines
  };
  const Case cases[] = {
      {2, {"0.33", "0.33", "0.34"}, "1.255",
       R"([{"product_id":"a","quantity":1,"note":"","manual_discount":0.33,"discount_reason":"regular",)"
       R"("price_override":1.26,"price_reason":"damaged"},)"
       R"({"product_id":"b","quantity":1,"note":"","manual_discount":0.33,"discount_reason":"regular"},)"
       R"({"product_id":"c","quantity":1,"note":"","manual_discount":0.34,"discount_reason":"regular"}])"},
      {3, {"0.333", "0.333", "0.334"}, "1.255",
       R"([{"product_id":"a","quantity":1,"note":"","manual_discount":0.333,"discount_reason":"regular",)"
       R"("price_override":1.255,"price_reason":"damaged"},)"
       R"({"product_id":"b","quantity":1,"note":"","manual_discount":0.333,"discount_reason":"regular"},)"
       R"({"product_id":"c","quantity":1,"note":"","manual_discount":0.334,"discount_reason":"regular"}])"},
  };
  for (const Case& c : cases) {
    SelectedOrderModel d({line("a"), line("b"), line("c")});
    // Set on the draft, not on the lines; the draft hands its precision to each line it writes.
    d.amountDecimals = c.decimals;
    for (int i = 0; i < 3; ++i) {
      d.products[std::size_t(i)].manualDiscount = D(c.shares[i]);
      d.products[std::size_t(i)].discountReason = QStringLiteral("regular");
    }
    d.products[0].priceOverride = D(c.override);
    d.products[0].priceReason = QStringLiteral("damaged");
    EXPECT_EQ(d.toJson()["products"].dump(), c.products) << c.decimals;
    // The offers body is the same lines without their notes.
    Json lines = Json::parse(c.products);
    // The ordered type keeps the remaining keys in place after the erase, so the two dumps can be
    // compared as text.
    for (auto& l : lines) l.erase("note");
    EXPECT_EQ(d.offersEvaluateBody(std::nullopt)["products"].dump(), lines.dump()) << c.decimals;
  }
}

TEST(CartDraft, BatchSyncPayloadGolden)
{
  const SelectedOrderModel d = fullDelivery();
  // Noon at an offset of three hours, which the payload must write as 09:00 UTC.
  const QDateTime at(QDate(2026, 3, 1), QTime(12, 0, 0), Qt::OffsetFromUTC, 3 * 3600);
  // Each line carries a captured price: the first from its initial price of 10, the second from
  // its catalog price. The offers and the voucher are not sent, even though they are confirmed on
  // this draft.
  EXPECT_EQ(d.toBatchSyncPayload(at, QStringLiteral(" u7 "), QStringLiteral("s3")).dump(),
            R"({"shift_id":"s3","cashier_id":"u7","captured_at":"2026-03-01T09:00:00.000Z","order_type":"delivery",)"
            R"("method":"credit","paymentStatus":"paid","status":"completed","customer_id":"c9","badger_number":"17",)"
            R"("notes":"ring twice","payment_notes":"paid at door","table_qr_code":"t5","code":"SAVE10",)"
            R"("delivery_address":"12 Palm St","delivery_lat":24.7136,"delivery_lng":46.6753,)"
            R"("delivery_phone":"0500000000","delivery_contact_name":"Sara","delivery_notes":"gate 2",)"
            R"("delivery_fee":15,"is_cod":false,"discount_approval_token":"tok","buyer_name":"Acme Trading",)"
            R"("buyer_vat_number":"300000000000003","buyer_street":"King Fahd Rd","buyer_building_number":"1234",)"
            R"("buyer_district":"Olaya","buyer_city":"Riyadh","buyer_postal_code":"12345",)"
            R"("card_payment":{"provider":"manual","last4":"4242"},)"
            R"("products":[{"product_id":"1","quantity":2,"note":"hot","captured_unit_price":10.0},)"
            R"({"product_id":"2","quantity":1,"note":"","manual_discount":1.01,"discount_reason":"regular",)"
            R"("captured_unit_price":10.0}]})");

  // An address without both coordinates sends none of the three, but the
  // other delivery details still go.
  SelectedOrderModel partial = fullDelivery();
  // The place-order body is less strict: a case in the table further down sends a latitude on its
  // own.
  partial.deliveryLng.reset();
  const Json j = partial.toBatchSyncPayload(at, std::nullopt, std::nullopt);
  EXPECT_FALSE(j.contains("delivery_address"));
  EXPECT_FALSE(j.contains("delivery_lat"));
  for (const char* key : {"delivery_phone", "delivery_contact_name", "delivery_notes", "delivery_fee", "is_cod"})
    EXPECT_TRUE(j.contains(key)) << key;
}

TEST(CartDraft, ContinuingAServerOrder)
{
  SelectedOrderModel d({line("1"), line("2")});
  // Marks the first line as already on the server, so only the second one is new.
  d.products[0].isServerLine = true;
  d.products[0].serverItemId = QStringLiteral("501");
  d.serverOrderId = QStringLiteral(" 88 ");
  const Json body = d.toJson();
  // This body passes the id on with its blanks, while the offline payload below trims it to 88.
  EXPECT_EQ(body["order_id"], " 88 ");
  EXPECT_EQ(body["append_only"], true);
  // An append-only body must not repeat what the server already holds, or the first item would be
  // ordered twice.
  ASSERT_EQ(body["products"].size(), 1u);
  EXPECT_EQ(body["products"][0]["product_id"], "2");
  // The offers body prices the whole order, server lines included.
  EXPECT_EQ(d.offersEvaluateBody(std::nullopt)["products"].size(), 2u);
  const Json offline = d.toBatchSyncPayload(QDateTime::currentDateTimeUtc(), std::nullopt, std::nullopt);
  EXPECT_EQ(offline["order_id"], "88");
  EXPECT_EQ(offline["append_only"], true);
  EXPECT_EQ(offline["products"].size(), 1u);
  EXPECT_EQ(d.newLines().size(), 1u);

  // A blank server order id continues nothing: no "order_id", every line.
  for (const char* blank : {"", "   "}) {
    // The first line is still flagged as a server line here. Without an order to continue, the
    // flag no longer filters it, so both lines are sent.
    d.serverOrderId = QString::fromUtf8(blank);
    EXPECT_FALSE(d.isContinuingServerOrder());
    const Json j = d.toJson();
    EXPECT_FALSE(j.contains("order_id")) << "'" << blank << "'";
    EXPECT_FALSE(j.contains("append_only"));
    EXPECT_EQ(j["products"].size(), 2u);
  }
}

TEST(CartDraft, ConditionalKeysTable)
{
  // Each case changes a fresh draft with one line, which is a take-away order paid by credit
  // unless the case says otherwise. The setters capture nothing, so they convert to plain function
  // pointers.
  const struct {
    const char* name;
    void (*set)(SelectedOrderModel&);
    const char* key;
    std::optional<const char*> value;  // dumped JSON in the place-order body; none = absent
  } cases[] = {
      {"blank payment notes", [](auto& d) { d.paymentNotes = QStringLiteral("   "); }, "payment_notes", std::nullopt},
      {"held for approval", [](auto& d) { d.holdForApproval = true; }, "hold_for_approval", "true"},
      {"held but completed", [](auto& d) { d.holdForApproval = true; d.status = QStringLiteral("completed"); },
       "hold_for_approval", std::nullopt},
      {"held but canceled", [](auto& d) { d.holdForApproval = true; d.status = QStringLiteral("canceled"); },
       "hold_for_approval", std::nullopt},
      {"token without adjustments", [](auto& d) { d.discountApprovalToken = QStringLiteral("t"); },
       "discount_approval_token", std::nullopt},
      {"token with an override",
       [](auto& d) { d.discountApprovalToken = QStringLiteral("t"); d.products[0].priceOverride = Decimal(5); },
       "discount_approval_token", "\"t\""},
      {"card payment with cash",
       [](auto& d) { d.method = QStringLiteral("cash"); d.cardPayment = Json{{"provider", "x"}}; }, "card_payment",
       std::nullopt},
      {"empty card payment", [](auto& d) { d.cardPayment = Json::object(); }, "card_payment", std::nullopt},
      {"incomplete buyer", [](auto& d) { d.zatcaBuyer = ZatcaBuyer(); }, "buyer_name", std::nullopt},
      {"delivery keys off delivery",
       [](auto& d) { d.deliveryAddress = QStringLiteral("x"); d.deliveryLat = 1; d.deliveryFee = QStringLiteral("5"); },
       "delivery_address", std::nullopt},
      {"fee 0", [](auto& d) { d.orderType = QStringLiteral("delivery"); d.deliveryFee = QStringLiteral("0"); },
       "delivery_fee", std::nullopt},
      {"fee unreadable", [](auto& d) { d.orderType = QStringLiteral("delivery"); d.deliveryFee = QStringLiteral("5 SAR"); },
       "delivery_fee", std::nullopt},
      {"fee 12.5", [](auto& d) { d.orderType = QStringLiteral("delivery"); d.deliveryFee = QStringLiteral("12.5"); },
       "delivery_fee", "12.5"},
      {"fee 15.0 stays a real", [](auto& d) { d.orderType = QStringLiteral("delivery"); d.deliveryFee = QStringLiteral("15.0"); },
       "delivery_fee", "15.0"},
      {"fee in Arabic digits", [](auto& d) { d.orderType = QStringLiteral("delivery"); d.deliveryFee = QStringLiteral("\u0661\u0665"); },
       "delivery_fee", "15"},
      {"lat without address", [](auto& d) { d.orderType = QStringLiteral("delivery"); d.deliveryLat = 24.5; },
       "delivery_lat", "24.5"},
      {"blank coupon", [](auto& d) { d.couponCode = QStringLiteral(" "); }, "code", std::nullopt},
      {"offers not applied", [](auto& d) { d.offersSignature = QStringLiteral("{}"); }, "apply_offers", std::nullopt},
  };
  // The values are compared as dumped text, so 15 and 15.0 count as different. A fee typed as "15"
  // or in Arabic digits goes out as 15, while "15.0" keeps its decimal; 0 and "5 SAR" send no key.
  // The approval token needs a manual discount or an override on some line.
  for (const auto& c : cases) {
    SelectedOrderModel d({line("1")});
    c.set(d);
    const Json j = d.toJson();
    if (c.value) {
      // Must be fatal: reading a missing key from a const JSON object is undefined, so the next
      // line may only run when the key exists.
      ASSERT_TRUE(j.contains(c.key)) << c.name;
      EXPECT_EQ(j[c.key].dump(), *c.value) << c.name;
    } else {
      EXPECT_FALSE(j.contains(c.key)) << c.name;
    }
  }
}

TEST(CartDraft, OffersStopBeingConfirmedWhenTheCartChanges)
{
  SelectedOrderModel d = fullDelivery();
  ASSERT_TRUE(d.toJson().contains("apply_offers"));
  // The quantity is part of the offers body, so going from 2 to 3 makes its text differ from the
  // stored signature.
  d.products[0].quantity = 3;
  EXPECT_FALSE(d.offersConfirmed());
  const Json j = d.toJson();
  EXPECT_FALSE(j.contains("apply_offers"));
  // The voucher goes together with the offers, although the draft still holds its code.
  EXPECT_FALSE(j.contains("voucher_code"));
  // The note is not part of the offers body, so editing it keeps them.
  SelectedOrderModel n = fullDelivery();
  n.products[0].note = QStringLiteral("cold");
  EXPECT_TRUE(n.offersConfirmed());
  // A changed manual share is part of it: the offers must be asked again.
  SelectedOrderModel m = fullDelivery();
  m.products[1].manualDiscount = D("2");
  EXPECT_FALSE(m.offersConfirmed());
  // Without a voucher in use a blank voucher sends no key.
  SelectedOrderModel v = fullDelivery();
  v.voucherCode = QStringLiteral("  ");
  // The signature is taken again because the full draft's one includes voucher V1. With a blank
  // voucher the offers body has no such key, and the old signature would no longer match.
  v.offersSignature = QString::fromStdString(v.offersEvaluateBody(v.voucherCode).dump());
  EXPECT_TRUE(v.toJson().contains("apply_offers"));
  EXPECT_FALSE(v.toJson().contains("voucher_code"));
}

TEST(CartDraft, CopyAndDerivedValues)
{
  SelectedOrderModel d = fullDelivery();
  // Decimal arithmetic gives exactly 0.3, where binary doubles would give 0.30000000000000004. The
  // first line has a quantity of 2, yet its 0.1 counts once: a manual discount belongs to the
  // whole line, not to each unit.
  d.products[0].manualDiscount = D("0.1");
  d.products[1].manualDiscount = D("0.2");
  EXPECT_EQ(d.manualDiscountTotal().toString(), "0.3");
  EXPECT_TRUE(d.hasManualAdjustments());
  SelectedOrderModel c = d.copy();
  // A copy is a new order, so it must not carry the id of the first one. Its lines get new
  // identities as well, while the buyer and the card payment are taken over.
  EXPECT_FALSE(c.clientOrderId);
  EXPECT_NE(c.products[0].identity(), d.products[0].identity());
  c.products[0].quantity = 9;
  // The quantity of the original stays 2, so the copy has its own lines.
  EXPECT_EQ(d.products[0].quantity, 2);
  EXPECT_EQ(c.zatcaBuyer, d.zatcaBuyer);
  EXPECT_EQ(c.cardPayment, d.cardPayment);
  EXPECT_FALSE(c.toJson().contains("client_order_id"));
  EXPECT_FALSE(SelectedOrderModel().hasManualAdjustments());
}

TEST(ZatcaBuyer, CompletenessTable)
{
  // Each failing case breaks one rule of an otherwise complete buyer, so a failure names the rule.
  // Arabic digits are refused in the VAT number, unlike in the delivery fee. The crn is optional,
  // but once set it must have ten digits.
  const struct { const char* name; void (*set)(ZatcaBuyer&); bool complete; } cases[] = {
      {"complete", [](auto&) {}, true},
      {"crn of 10 digits", [](auto& b) { b.crn = QStringLiteral("1010101010"); }, true},
      {"crn of 9 digits", [](auto& b) { b.crn = QStringLiteral("101010101"); }, false},
      {"vat not starting with 3", [](auto& b) { b.vatNumber = QStringLiteral("200000000000003"); }, false},
      {"vat not ending with 3", [](auto& b) { b.vatNumber = QStringLiteral("300000000000002"); }, false},
      {"vat of 14 digits", [](auto& b) { b.vatNumber = QStringLiteral("30000000000003"); }, false},
      {"vat in Arabic digits", [](auto& b) { b.vatNumber = QStringLiteral("٣٠٠٠٠٠٠٠٠٠٠٠٠٠٣"); }, false},
      {"blank city", [](auto& b) { b.city = QStringLiteral("  "); }, false},
      {"building of 3 digits", [](auto& b) { b.buildingNumber = QStringLiteral("123"); }, false},
      {"postal code with a letter", [](auto& b) { b.postalCode = QStringLiteral("1234a"); }, false},
  };
  for (const auto& c : cases) {
    ZatcaBuyer b = completeBuyer();
    c.set(b);
    EXPECT_EQ(b.isComplete(), c.complete) << c.name;
  }
  // With a crn set, its key comes last. The golden bodies above use a buyer without one and have
  // no such key.
  ZatcaBuyer b = completeBuyer();
  b.crn = QStringLiteral("1010101010");
  EXPECT_EQ(b.toJson().dump(),
            R"({"buyer_name":"Acme Trading","buyer_vat_number":"300000000000003","buyer_street":"King Fahd Rd",)"
            R"("buyer_building_number":"1234","buyer_district":"Olaya","buyer_city":"Riyadh",)"
            R"("buyer_postal_code":"12345","buyer_crn":"1010101010"})");
}

}  // namespace vel
