#pragma once
// The QR payment of the fake back end: an order's pay token and a switch
// that marks an order paid as the customer's phone would.
//
// GET "/store/order/<id>/pay-token" answers the order's current token (made
// on the first ask), POST makes a new one; both {"data": {"url", "token",
// "ttl_seconds", "expires_at", "amount", "amount_minor"}}. The link is
// "https://<host>/p/<token>", the token base64url JSON of the payment
// ("type" "payment", "v", "id", "amt", "store_id") then "." and a
// signature. Seed knobs: "pay_link_host" (default "pay.velmora.app"),
// "pay_token_ttl" (seconds, default 600; 0 leaves "ttl_seconds" out, so
// "expires_at" counts), and "pay_token_faults", a list whose first entry
// each request takes:
//   "429"               answered 429 {"code": "throttled"};
//   "lose"              the answer cut off after its head;
//   "slow"              answered two minutes late;
//   "mismatch"          a token that is not the link's end;
//   "not_object"        a body whose "data" is a list;
//   "arabic_message"    422 {"code": "bad_state", "message": <Arabic text>};
//   any other text, such as "ALREADY_PAID", "qr_signing_disabled",
//   "QR_PAY_DISABLED", "ORDER_NOT_AWAITING_QR", "NOTHING_TO_PAY":
//   answered 422 with that "code" (409 for "ALREADY_PAID").
// An order not awaiting payment ("payment_status" "paid") answers 409
// "ALREADY_PAID".
#include <QtCore/QString>

namespace vtest {

class FakeBackend;

void installPayTokenRoutes(FakeBackend& backend);
// The customer paid `orderId` by `method`: a later GET "/store/order/<id>"
// reads "payment_status" "paid" with the payment. False without that order.
bool markOrderPaid(FakeBackend& backend, const QString& orderId, const QString& method = QStringLiteral("card"));

}  // namespace vtest
