#pragma once
// Store-level paths of the fake back end that the cart and pricing read,
// answered from the seed.
namespace vtest {

class FakeBackend;

// GET /store/tax-rules: {"data": seed "tax_rules"} (an empty list when the
// seed has none); 401 without a bearer token.
void installTaxRoutes(FakeBackend& backend);

// GET /store: {"status": 200, "message": "OK", "store": seed "store"} with
// the seed's "store_profile" object merged over it (the switches a test
// sets: "qr_pay_enabled", "delivery_module_enabled", "points_per_currency",
// ...); a "logo" path becomes an address on this back end; 401 without a
// bearer token. GET /media/store/<name>: the seed's "store_media" picture.
void installStoreProfileRoute(FakeBackend& backend);

// POST /store/pos-devices/heartbeat: 200 {"data": {}} with the seed's
// "heartbeat_answer" object laid over the answer; 401 without a bearer token.
// (With the seed's "device_pending" true every store path, this one too,
// answers the 403 "device_pending_approval": see FakeBackend.)
// Lays the seed's "store_profile_demo" (the demo store's logo, badge and
// types) over its "store_profile": what the demo run and the store road
// start from; the other roads print and show the store without them.
void openStoreProfileDemo(FakeBackend& backend);

void installDeviceHeartbeatRoute(FakeBackend& backend);

}  // namespace vtest
