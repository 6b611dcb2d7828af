#pragma once
// The pharmacy's batches, the pharmacist PIN check and the barcode link on
// the fake back end.
//
// GET "/store/pharmacy/batches?product_id=<id>&per_page=<n>&sellable=1"
// answers {"data": [...]} from the seed's "pharmacy_batches" (a map from
// product id to its batch list), at most per_page of them; with sellable=1
// only those with a quantity above 0 whose "expiry_date" is not before
// today.
//
// POST "/store/kitchen/manager-check" ({"supervisor_pin", "approver_id",
// "permission"}) checks the PIN against the seed's "pharmacists" (a map
// from approver id to {"pin", "can_dispense_controlled"}; without it, the
// order routes' approvers and their supervisor PINs): a known
// approver with the right PIN answers 200 {"approver_id", and
// "can_dispense_controlled" when the seed has it}; a wrong PIN 422
// {"code": "invalid_supervisor_pin"}; an approver the seed does not list,
// or one whose "permissions" (a list; the owner's, "is_owner", are all)
// lack the one asked, 403 {"code": "approver_not_authorized",
// "required_permission"}. With the
// seed's "manager_check_mode" "404" the route answers 404 as a back end
// without the check does (the till then approves no controlled medicine).
//
// POST "/store/pharmacy/products/<id>/barcode" {"barcode"} gives the seed's
// product that code (6 to 20 digits; else 422 with "errors"."barcode"),
// refused with the same 422 shape when another product has it, 404 for an
// unknown product; a repeated "Idempotency-Key" gets the first answer.
namespace vtest {

class FakeBackend;

void installPharmacyRoutes(FakeBackend& backend);

}  // namespace vtest
