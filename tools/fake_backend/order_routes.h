#pragma once
// The order and customer paths of the fake back end: place-order (taken
// once per idempotency key and client order id, as a real back end must;
// priced from the catalog and the tax rules, order_pricing.h, a line the
// store does not sell refused with 422 and nothing taken; booked on the open
// shift as "shift_id"; a body with "order_id" and "append_only" adds its
// lines and money to that order and sets its payment, 404 for no such order,
// 409 "order_closed" for a closed one), the orders list (pages, statuses, search, the light rows, the
// "needs_approval", "order_type" and "payment_status" filters, and a
// refusal the seed asks for: "orders_list_refusal"), one order and its
// status change, customer search and
// creation, one customer with its pinned note. Orders live in the seed
// under "orders", customers under "customers".
#include <nlohmann/json.hpp>

namespace vtest {

class FakeBackend;

void installOrderRoutes(FakeBackend& backend);
// The managers who may approve, with their "supervisor_pin": the seed's
// "approvers", else an owner (101, "2468") and a manager (103, "1357").
nlohmann::ordered_json statusApprovers(FakeBackend& backend);

}  // namespace vtest
