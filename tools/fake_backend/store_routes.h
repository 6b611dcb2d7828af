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
// ...); 401 without a bearer token.
void installStoreProfileRoute(FakeBackend& backend);

// POST /store/pos-devices/heartbeat: 200 {"data": {}} with the seed's
// "heartbeat_answer" object laid over the answer; 401 without a bearer token.
// (With the seed's "device_pending" true every store path, this one too,
// answers the 403 "device_pending_approval": see FakeBackend.)
void installDeviceHeartbeatRoute(FakeBackend& backend);

}  // namespace vtest
