#pragma once
// Editing an order's items on the fake back end, the approvers of a guarded
// action and the risk event upload.
//
// PATCH "/api/store/order/:id/items" adds "items" and removes
// "remove_item_ids". Removing an item the kitchen has seen (the item's
// "sent_to_kitchen" true) needs an approver who holds "order_void" and that
// approver's supervisor PIN ("approver_id", "supervisor_pin"); without them
// the answer is 422 "void_approval_required" with "void_item_ids",
// "required_permission", "message_ar" and "message_en", with a wrong PIN
// 422 "invalid_supervisor_pin". A repeated "Idempotency-Key" gets the first
// successful answer again. Each void is kept in the order's "voids".
//
// GET "/api/store/users/approvers?permission=" lists the seed's "approvers"
// (owners hold every permission), without their PINs.
// POST "/api/store/risk-events" keeps the events in the seed's "risk_events".
//
// Seed knobs: "order_items_lose_answers": N takes the next N edits and drops
// their answers; "order_items_502_after_apply": N applies the next N edits
// (remembered under their key) and answers 502; "order_items_omit_permission": true leaves
// "required_permission" and the messages out of the approval refusal.
namespace vtest {

class FakeBackend;

void installOrderItemsRoutes(FakeBackend& backend);

}  // namespace vtest
