#pragma once
// The writes a new store makes from the till's empty menu, on the fake back
// end: GET and POST "/store/category", POST "/store/product", POST
// "/store/product/quick-add" (a product for a scanned code, its price as
// typed, its category the latest product's unless one is given; the product
// already registered under that code is answered again with "created"
// false; 422 "category_required" for a store without any category), GET
// "/store/onboarding/catalog-presets" and POST
// "/store/onboarding/catalog-presets/:key/apply". Every write is idempotent
// by its "Idempotency-Key", as the real back end's; each needs a bearer
// token (401 without).
//
// Seed fields: "categories" (category maps; made from the products' own
// categories when absent), "products" (written through storeProducts),
// "catalog_presets" (presets with the products each one adds under
// "products"; two small ones when absent).
// Seed knob "onboarding_faults" (a test switch, also set with
// setOnboardingFaults), all optional:
//   "drop_product_answers": n   the next n product creates are made, then
//                               their answers cut after the head (a lost
//                               answer the client cannot send again itself);
//   "drop_apply_answers": n     the same for preset applies;
//   "product_status": s         product creates answer s (403, 422, 500;
//                               the quick add also 409 "quick_add_busy")
//                               and make nothing.
#include <nlohmann/json.hpp>

namespace vtest {

class FakeBackend;

void installOnboardingRoutes(FakeBackend& backend);
void setOnboardingFaults(FakeBackend& backend, const nlohmann::ordered_json& faults);
// The products a create or an apply made, in order.
int onboardingCreatedProducts(FakeBackend& backend);

}  // namespace vtest
