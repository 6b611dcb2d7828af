#pragma once
// The pharmacy's batches and the pharmacist PIN check on the fake back end.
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
namespace vtest {

class FakeBackend;

void installPharmacyRoutes(FakeBackend& backend);

}  // namespace vtest
