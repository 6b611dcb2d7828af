#pragma once
// The sign-in, PIN, branch and recovery paths of the fake back end, answered
// from the seed ("store", "branches", "users"), refusals included.
#include <nlohmann/json.hpp>

namespace vtest {

class FakeBackend;
struct FakeRequest;

// The seed user whose token the request carries, or nullptr.
nlohmann::ordered_json* userByToken(FakeBackend& backend, const FakeRequest& req);
// The user as a sign-in answers it (and the profile refresh again): names,
// store, permissions, branch and role, and the store's settings the seed has.
nlohmann::ordered_json signedInUser(FakeBackend& backend, const nlohmann::ordered_json& user);

// Sign-in, employee sign-in, branch choice, password recovery and change.
// A signed-in user belongs to the seed's store, unless the seed user has
// "store_id": null, who signs in with none, as an account the back end has
// not booked to a store.
void installLoginRoutes(FakeBackend& backend);
// POS PIN status, verify, set and reset.
void installPinRoutes(FakeBackend& backend);
// Both.
void installAuthRoutes(FakeBackend& backend);

}  // namespace vtest
