#pragma once
// The shift paths of the fake back end, one shift's life kept in the seed
// like a database (401 without a known bearer token):
//   GET  "/api/store/shift/current"        {"shift": the open or counted shift, or null}
//   POST "/api/store/shift/open"           {"opening_cash", "note"?} -> 201 {"shift",
//        "carried_order_ids"}; 422 "shift_already_open" {"message": "A shift is already
//        open for this branch.", "shift"}
//        while one is open or counted
//   POST "/api/store/shift/<id>/count"     {"counted_cash"} -> {"shift" (status
//        "reconciliation"), "tally"}
//   POST "/api/store/shift/<id>/close"     {"closing_cash", "card_reconciliation"?,
//        "carry_open_orders"?, "supervisor_pin"?, "approver_id"?} -> {"shift", "z_report"};
//        403 "shift_close_others_required" for another user's shift without an
//        approval; 409 "shift_has_open_orders" while orders of the seed's
//        "orders" booked on the shift ("shift_id") are open, unless carried
//        (their ids then go to the next open's "carried_order_ids")
//   POST "/api/store/shift/<id>/resume"    {} -> {"shift"}: a counted shift is open
//        again; any other is answered as it is
//   GET  "/api/store/shift/<id>/cash-movements" -> {"data", "totals"}
//   POST "/api/store/shift/<id>/cash-movements" {"type", "amount", "reason",
//        "supervisor_pin"?, "approver_id"?} -> 201 {"movement", "totals"}; a
//        pay-out above "pay_out_pin_limit" (default 100) needs an approval:
//        403 "pay_out_pin_required" without one
//   GET  "/api/store/shift/<id>/zreport"   {"z_report": {"shift", "summary", "tally",
//        "payments", "variance"}}: the summary counts the shift's paid orders
//        (refunded since or not), their VAT, discounts and every refund
//        ("refunds_by_method"), "payments" what they were paid with by
//        method; the tally ("tally" here and of a count) is the drawer's:
//        the opening cash, plus every cash tender, less the cash refunds,
//        plus the pay-ins, less the pay-outs
// An approval is "approver_id" and "supervisor_pin" of the seed's
// "shift_approvers" (id -> {"pin", "permissions"}; default: the store's
// approvers of order_routes.h with their "supervisor_pin", the owner
// holding both rights): a wrong PIN or unknown approver is 422
// "invalid_supervisor_pin", an approver without the right ("shift_close_others",
// "treasury_pay_in_out") 403 "approver_not_authorized".
// The id is one path segment, matched as sent: "7%2F..%2Fx" is the id
// "7/../x", never another path.
//
// Every write is taken once per "Idempotency-Key": a repeat with the same
// body gets the first answer, another body under a used key is refused with
// 422 "idempotency_key_reused". Only a write that was taken is remembered.
//
// The seed keeps "shifts" (every shift, the last one current; "opened_by"
// is the user who opened it) and "shift_faults": a list of faults taken one
// by each write in turn: "lose" (taken, the answer dropped), "5xx" (503,
// nothing taken).
namespace vtest {

class FakeBackend;

void installShiftRoutes(FakeBackend& backend);

}  // namespace vtest
