#pragma once
// The kitchen send of the fake back end.
//
// GET "/api/store/kitchen-send/settings" answers {"data": {"kitchen_send_mode":
// the seed's "kitchen_send_mode" ("manual" by default)}}.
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
// Seed knob: "kitchen_fire_lose_answers": N fires the next N requests and
// drops their answers.
namespace vtest {

class FakeBackend;

void installKitchenRoutes(FakeBackend& backend);

}  // namespace vtest
