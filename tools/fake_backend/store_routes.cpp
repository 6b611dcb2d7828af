// Store-level pricing paths of the fake back end.
//
// Seed knobs a test may set (all optional):
//   "tax_rules": the rule objects served as they stand, in order
//   "store_profile": keys laid over "store" in the answer of /store
#include "store_routes.h"

#include "fake_backend.h"

namespace vtest {

void installTaxRoutes(FakeBackend& b)
{
  FakeBackend* be = &b;
  b.on("GET", "/api/store/tax-rules", [be](const FakeRequest& req) {
    if (!req.header("Authorization").startsWith("Bearer "))
      return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated"}});
    const auto& seed = be->seed();
    const auto it = seed.find("tax_rules");
    nlohmann::ordered_json rules = it != seed.end() && it->is_array() ? *it : nlohmann::ordered_json::array();
    return FakeResponse::json(200, {{"data", rules}});
  });
}

void installStoreProfileRoute(FakeBackend& b)
{
  FakeBackend* be = &b;
  b.on("GET", "/api/store", [be](const FakeRequest& req) {
    if (!req.header("Authorization").startsWith("Bearer "))
      return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated"}});
    const auto& seed = be->seed();
    nlohmann::ordered_json store = seed.contains("store") && seed["store"].is_object() ? seed["store"]
                                                                                       : nlohmann::ordered_json::object();
    if (const auto it = seed.find("store_profile"); it != seed.end() && it->is_object())
      for (auto kv = it->begin(); kv != it->end(); ++kv) store[kv.key()] = kv.value();
    return FakeResponse::json(200, {{"status", 200}, {"message", "OK"}, {"store", store}});
  });
}

void installDeviceHeartbeatRoute(FakeBackend& b)
{
  FakeBackend* be = &b;
  b.on("POST", "/api/store/pos-devices/heartbeat", [be](const FakeRequest& req) {
    if (!req.header("Authorization").startsWith("Bearer "))
      return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated"}});
    const auto& seed = be->seed();
    nlohmann::ordered_json answer = {{"data", nlohmann::ordered_json::object()}};
    if (const auto it = seed.find("heartbeat_answer"); it != seed.end() && it->is_object())
      for (auto kv = it->begin(); kv != it->end(); ++kv) answer[kv.key()] = kv.value();
    return FakeResponse::json(200, answer);
  });
}

}  // namespace vtest
