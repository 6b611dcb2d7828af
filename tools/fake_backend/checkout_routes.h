#pragma once
// The checkout paths of the fake back end, on the orders of the seed
// (place-order's, or a test's own under "orders"; 401 without a bearer
// token):
//   POST   "/api/store/order/<id>/tenders"        {"method", "amount"} ->
//          {"tender": {"id", "method", "amount", "status": "pending"}}
//   DELETE "/api/store/order/<id>/tenders/<tid>"  a captured card tender is
//          removed only with "terminal_reversed", "supervisor_pin" and
//          "approver_id" (else 422 "card_tender_captured")
//   POST   "/api/store/order/<id>/settle"         {"tender_ids"} -> the order
//          paid: {"message", "order"}; 409 "ALREADY_PAID" for an order paid
//          before; 409 "card_tender_captured" while a captured card tender of
//          the order is not among the ids; 422 when the ids do not cover the
//          order's "total_price" or name a tender it does not have
//   POST   "/api/store/order/<id>/refund", GET "/api/store/users/approvers"
//          (422 for a permission it does not know), PUT
//          "/api/store/employees/<id>/supervisor-pin" (4 to 6 digits, twice).
// Tenders, settles and refunds are taken once per "Idempotency-Key": a
// repeat is answered with the first answer, also after that answer was
// lost on the wire.
//
// Seed knobs: "tender_faults", "settle_faults" and "tender_delete_faults",
// lists of faults taken one by each request of that kind in turn:
//   "lose"        taken (or repeated), the answer dropped;
//   "slow"        taken, answered two minutes late (the till times out);
//   "5xx"         503 before anything is taken;
//   "5xx_after"   taken, then answered 500;
//   "partial"     taken, answered 200 {"message": "ok"} (settle only);
//   "already_paid" the order is paid behind the till's back first (settle);
//   "card_tender_captured" a card of "captured_amount" (default 10) was
//                 charged on the terminal and is added to the order (settle).
// "approvers": the list GET approvers answers (default: one owner).
namespace vtest {

class FakeBackend;

void installCheckoutRoutes(FakeBackend& backend);

}  // namespace vtest
