#pragma once
// The parked carts of the fake back end: the store's list, storing one cart
// under its id (a repeat replaces it), taking one for a till (a repeated
// claim with the same idempotency key is answered as the first), deleting
// one. Carts live in the seed under "parked_carts".
//
// Seed knobs a test may set: "parked_carts_cap": N refuses a new cart beyond
// N with "parked_carts_full" (default 50); "parked_carts_lose_claim_answers":
// N takes the next N claims and drops their answers.
namespace vtest {

class FakeBackend;

void installParkedCartRoutes(FakeBackend& backend);

}  // namespace vtest
