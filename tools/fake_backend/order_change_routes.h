#pragma once
// Changing an order already placed, on the orders of the seed (401 without
// a bearer token):
//   POST "/api/store/order/<id>/refund"  {"refund_type": "full" |
//        "partial_line_item", "line_item_id", "amount", "tender_method", …}
//        -> {"message", "refund": {"id", "amount", "tenders": [{"method",
//        "amount"}]}, "order"}; the amount is added to the order's
//        "refunded_total". The money goes back on "tender_method" when one
//        is asked, else on the order's "paid_tenders" (each {"method",
//        "amount"}; cash last), else on its "method" (cash by default).
//        422 "refund_exceeds_total" for more than is left to refund (a whole
//        order refunded before, or an amount above what is left), 422
//        "item_not_found" for a line the order does not have.
// Each refund is taken once per "Idempotency-Key": a repeat is answered
// with the first answer, also after that answer was lost; another body
// under a key already used is refused with 422 "idempotency_key_reused".
// Every refund taken is kept in the seed's "refunds" (its body).
//
// Seed knob "refund_faults", a list of faults taken one by each refund in
// turn: "lose" (taken, the answer dropped), "5xx" (503 before anything is
// taken), "refuse" (422 "refund_declined" with a message, nothing taken).
//
// An item edit ("/api/store/order/<id>/items") prices the lines it adds
// with repriceItemEdit: a line added by "product_id" from the seed's
// "products" as place-order prices one (its unit "price", "total_price",
// names and weight unit), and the order's "total_price" grows by them.
// Changed quantities and removed lines leave the total as the seed has it.
#include <nlohmann/json.hpp>

namespace vtest {

class FakeBackend;

void installOrderChangeRoutes(FakeBackend& backend);

// `order` as edited from the lines it had (`itemsBefore`), against `seed`.
void repriceItemEdit(const nlohmann::ordered_json& seed, nlohmann::ordered_json& order,
                     const nlohmann::ordered_json& itemsBefore);

}  // namespace vtest
