#pragma once
// The kitchen send of the fake back end.
//
// GET "/api/store/kitchen-send/settings" answers {"data": {"kitchen_send_mode":
// the seed's "kitchen_send_mode" ("manual" by default), and the seed
// store's "capabilities" when it has them}}.
// PUT there with {"kitchen_send_mode": "manual" | "auto"} stores the mode;
// with the seed's "kitchen_send_needs_approval" a change without
// "approver_id" and "supervisor_pin" is refused 403
// "manager_approval_required", and any approval sent is checked against the
// order routes' approvers: a wrong PIN 422 "invalid_supervisor_pin", an
// approver without "store_settings_manage" (the owner holds all) 403
// "approver_not_authorized". Queued "kitchen_send_refusals" answer first.
// POST "/api/store/order/:id/kitchen/fire" with "order_item_ids" marks those
// held items "sent" (with "kitchen_sent_at") and answers "fired_item_ids"
// and the order as "data"; a repeated "Idempotency-Key" gets the first answer.
// Lines added with "hold_kitchen" (PATCH ".../items") and orders placed with
// it come back held (order_items_routes, order_routes).
//
// POST "/api/store/kitchen/order/:id/paper-printed" answers {"data":
// {"order_id", "paper_printed": true}} (the till's note that a kitchen
// ticket went on paper; the request log keeps it).
//
// Seed knobs: "kitchen_fire_lose_answers": N fires the next N requests and
// drops their answers; "kitchen_fire_without_order" answers a fire with its
// "fired_item_ids" alone.
namespace vtest {

class FakeBackend;

void installKitchenRoutes(FakeBackend& backend);

}  // namespace vtest
