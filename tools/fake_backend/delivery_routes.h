#pragma once
// Delivery paths of the fake back end, answered from the seed.
namespace vtest {

class FakeBackend;

// GET /store/delivery/settings: {"data": seed "delivery_settings"}, by
// default the store's own fleet with delivery switched on; 401 without a
// bearer token.
void installDeliveryRoutes(FakeBackend& backend);

}  // namespace vtest
