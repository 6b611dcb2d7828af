#pragma once
// The kitchen display presence of the fake back end.
//
// GET "/api/store/kitchen/presence" (a signed-in user) answers the seed's
// "kitchen_presence" object as it stands ({"registered": false, "online":
// false} when it has none), so a test or road switches the branch's kitchen
// display on and off by editing the seed. Seed knob "kitchen_presence_status":
// a number answers that status instead; 403 carries the code
// "VERTICAL_MODULE_UNAVAILABLE", as a store without the kitchen module gets.
namespace vtest {

class FakeBackend;

void installKitchenPresenceRoute(FakeBackend& backend);

}  // namespace vtest
