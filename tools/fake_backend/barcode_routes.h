#pragma once
// A product's barcodes on the fake back end: GET "/store/product/:id" ({"product":
// the product}), PUT "/store/product/:id" ({"barcode"} sets the main barcode,
// {"units"} replaces the sell units), POST "/store/product/:id/generate-barcode"
// ({"data": {"barcode"}}, a fresh code not yet stored), GET and POST
// "/store/product/:id/barcodes" (the extra barcodes, kept in the product's
// "barcodes" list as {"id", "barcode", "kind"}) and DELETE
// "/store/product/:id/barcodes/:aliasId" (404 when gone). A code another
// product, extra barcode or pack already has is refused: 422 under
// "errors.barcode", "error_code" "barcode_taken" with the owner's "name" for
// an extra barcode, and 422 under "units.N.barcode" for a pack. Each needs a
// bearer token (401 without); an unknown product answers 404.
//
// Seed knob "barcode_faults" (a test switch), optional:
//   "pack_taken": n   the next n pack writes are refused as taken.
namespace vtest {

class FakeBackend;

void installBarcodeRoutes(FakeBackend& backend);

}  // namespace vtest
