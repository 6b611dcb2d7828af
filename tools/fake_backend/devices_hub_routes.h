#pragma once
// The devices hub's calls on the fake back end (401 without a bearer token):
//   GET    "/api/store/devices/pending"  {"data": {"devices": the seed's
//          "pending_devices"}}.
//   POST   "/api/store/devices/<id>/approve" and ".../reject", and the
//          POS-device path "/api/store/pos-devices/<id>/allow" and
//          ".../deny": the device (id percent-decoded) leaves
//          "pending_devices" and joins "device_decisions" as {"id",
//          "decision", "path", "approver_id"}; an id not waiting answers 404.
//   DELETE "/api/store/displays/<id>": the screen leaves "displays"; an
//          unknown id answers 404.
//   GET    "/api/auth/user/profile": the signed-in seed user (id, store,
//          "permission_names", owner flag) and, when the seed's "store" has
//          them, its "capabilities" (as "devices", "device_admin").
// Seed knobs: "device_decision_first_path" "missing" answers 404 on the
// general path (a back end with only the POS-device path);
// "device_decision_refusal" ({"status", "body"}) refuses every decision;
// "pending_devices_refusal" (a status) refuses the list;
// "display_removal_refusal" (a status) refuses the removal.
namespace vtest {

class FakeBackend;

void installDevicesHubRoutes(FakeBackend& backend);

}  // namespace vtest
