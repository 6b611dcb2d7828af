#pragma once
// The store's scale label layout on the fake back end: which barcode layout
// the store's label scales print, kept per store in the seed's
// "scale_settings" (a map from store id to {"label_barcode_preset"}) like a
// database.
//
// GET "/store/scale/settings" answers {"data": {"label_barcode_presets": the
// layouts offered (the seed's "scale_label_presets" when it has them),
// "sells_by_weight", "can_edit", "label_barcode_preset" (the store's key,
// "default" until one is chosen)}}. The store sells by weight when the seed
// store says so ("sells_by_weight"), its catalog profile sells by weight,
// or a product of the seed is sold by weight. Only the store owner may edit.
//
// PUT takes {"label_barcode_preset": "default" or an offered key} and
// answers as GET; a store that does not sell by weight is 422
// {"error_code": "store_not_weighed"}, a user who is not the owner 403
// {"error_code": "store_owner_required"}, a key not offered 422
// {"error_code": "invalid_preset"}. A repeated "Idempotency-Key" gets the
// first answer and changes nothing more. A request without a user's token
// is 401.
namespace vtest {

class FakeBackend;

void installScaleLabelRoutes(FakeBackend& backend);

}  // namespace vtest
