#pragma once
// Store-level paths of the fake back end that the cart and pricing read,
// answered from the seed.
namespace vtest {

class FakeBackend;

// GET /store/tax-rules: {"data": seed "tax_rules"} (an empty list when the
// seed has none); 401 without a bearer token.
void installTaxRoutes(FakeBackend& backend);

}  // namespace vtest
