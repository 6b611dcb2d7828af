#pragma once
// Delivery and fleet paths of the fake back end, answered from the seed and
// kept there like a database. Every path answers 401 without a signed-in
// user's bearer token; an unknown delivery, order or driver 404 and a body
// that is none 422, each as {"code", "message"}. Lists are pages of the
// asked "per_page" (20 unless asked) with "meta" {"current_page",
// "last_page", "per_page", "total"}.
//
// Seed keys (all optional):
//   "delivery_settings": the settings object served as "data", as it stands
//     (default: the store's own fleet with delivery switched on);
//   "deliveries": the deliveries, newest first, each a delivery as the
//     back end sends it ("uuid", "status", "status_group", "is_cod",
//     "cod_amount", "driver", "order" {"id", "total_minor", ...}, ...);
//     "business_date", "driver_earning_minor" and "driver_earning_paid"
//     feed the reports, and a delivery of the seed may name its day as
//     "business_days_ago" (0 today, on the back end's clock) instead;
//   "drivers": the store's own drivers as the fleet paths answer them
//     ("id", "name", "email", "phone", "is_active", "availability",
//     "vehicle_type", "cash_cap", "max_concurrent_deliveries", ...); the
//     active ones are the drivers a delivery can be given;
//   "cod_settlements": the recorded hand-ins, kept by the settlements path
//     (newest first in its answers).
#include <nlohmann/json.hpp>

namespace vtest {

class FakeBackend;
struct FakeRequest;
struct FakeResponse;

// GET /store/delivery/settings; GET /store/delivery/deliveries ("group",
// "status", "page", "per_page"; "meta" carries "counts"); GET
// /store/delivery/drivers ("search" in the name); POST
// /store/delivery/deliveries/:uuid/assign ({"driver_id"}) and /offer; POST
// /store/order/:id/convert-to-cod; POST /store/delivery/cod/settlements, one
// hand-in per "Idempotency-Key" (the same body again is answered with the
// same settlement and "replayed" true, another body under it 422); GET
// /store/delivery/cod/settlements, /cod/drivers, /cod/drivers/:id
// ("group_by" day or shift) and /store/delivery/profit, counted from the
// deliveries and settlements.
void installDeliveryRoutes(FakeBackend& backend);

// The answer of GET /store/delivery/deliveries to `request` from the seed's
// deliveries as they stand: what a test holds back when it delays a page.
FakeResponse deliveriesAnswer(FakeBackend& backend, const FakeRequest& request);

// The answer of POST /store/delivery/cod/settlements to `request`, the
// hand-in recorded as the path records it: what a test sends and then
// loses on the way back.
FakeResponse codSettlementAnswer(FakeBackend& backend, const FakeRequest& request);

// A delivery order just placed gets its delivery, waiting for a driver,
// newest first in "deliveries": cash on delivery as the body's "is_cod"
// says, for the order's total. The order carries {"uuid", "status"} of it
// as "delivery".
void addDeliveryForPlacedOrder(FakeBackend& backend, nlohmann::ordered_json& order,
                               const nlohmann::ordered_json& body);

// GET and POST /store/fleet/drivers ("status" active or inactive,
// "search"), PUT /store/fleet/drivers/:id, POST .../deactivate,
// .../reactivate and .../reset-password (a given "password" or a made-up
// temporary one, "password_must_change" set), GET /store/fleet/overview
// ("date_from", "date_to") and PUT /store/fleet/settings
// ({"delivery_enabled"}, kept in "delivery_settings").
void installFleetRoutes(FakeBackend& backend);

}  // namespace vtest
