#pragma once
// The floor of the fake back end: zones and tables kept in the seed like a
// database, and the running order of a table.
//
// The seed's "floor_zones" and "floor_tables" hold the records as the
// back end sends them. A table is busy while an order of the seed's
// "orders" names it ("table_id", which place-order takes from the
// order's "table_qr_code") and is still open (status none of "completed",
// "canceled", "cancelled", "rejected", "delivered", and not closed on the
// table): the list then answers it "occupied" with that order as its
// "active_order_id".
//
//   GET    "/api/store/v2/tables"                  {"data": [tables]}
//   POST   "/api/store/v2/tables"                  a new table (422 "name_required" without a name)
//   PATCH  "/api/store/v2/tables/:id"              names, seats and zone; 404 "not_found"
//   DELETE "/api/store/v2/tables/:id"              409 "table_occupied" while busy
//   POST   "/api/store/v2/tables/:id/status"       "available", "reserved" or "occupied"; else 422
//   POST   "/api/store/v2/tables/:id/close-order"  closes the running order: 409 "table_unpaid"
//                                                  while it is not paid; {"data": table,
//                                                  "closed_order_id": id or null}
//   POST   "/api/store/v2/tables/:id/merge"        the source's order lines go to the target's
//                                                  order, once per "Idempotency-Key"
//   POST   "/api/store/v2/tables/:id/move-order"   the running order moves to a free target
//                                                  (409 "table_occupied" when it is not)
//   GET    "/api/store/v2/tables/suggested-name"   the next free number as "Table N" / "ترابيزة N"
//   GET    "/api/store/v2/zones", POST "/api/store/v2/zones"
//   GET    "/api/store/table/:id/active-order"     {"data": {"order": order}}; 404 when free
//
// Seed knob "floor_faults": a list taken one per floor request in turn:
// "5xx" (503), "lose" (no answer).
namespace vtest {

class FakeBackend;

void installTablesRoutes(FakeBackend& backend);

}  // namespace vtest
