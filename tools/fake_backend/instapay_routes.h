#pragma once
// The store's InstaPay account as the pay screen reads it.
namespace vtest {

class FakeBackend;

// GET /store/instapay/active: {"data": seed "instapay"} when the seed has an
// object there, else {"data": {"available": false}}; 401 without a bearer
// token.
void installInstapayRoutes(FakeBackend& backend);

}  // namespace vtest
