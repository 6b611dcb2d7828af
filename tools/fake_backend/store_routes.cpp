// Store-level pricing paths of the fake back end.
//
// Seed knobs a test may set (all optional):
//   "tax_rules": the rule objects served as they stand, in order
//   "store_profile": keys laid over "store" in the answer of /store; a
//     "logo" that is a path ("/media/store/cafe.png") is answered as an
//     address on this back end, whatever port it listens on
//   "store_profile_demo": keys openStoreProfileDemo lays over "store_profile"
//   "store_media": name -> base64 PNG served at /media/store/<name>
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
    if (const auto logo = store.find("logo"); logo != store.end() && logo->is_string()) {
      const std::string path = logo->get<std::string>();
      if (path.size() > 1 && path[0] == '/')
        *logo = "http://" + req.header("Host").toStdString() + path;
    }
    return FakeResponse::json(200, {{"status", 200}, {"message", "OK"}, {"store", store}});
  });
  b.on("GET", "/media/store/:name", [be](const FakeRequest& req) {
    const auto& media = be->seed().value("store_media", nlohmann::ordered_json::object());
    const auto it = media.find(req.params.value("name").toStdString());
    if (it == media.end() || !it->is_string()) return FakeResponse::raw(404, "no such picture");
    return FakeResponse::raw(200, QByteArray::fromBase64(QByteArray::fromStdString(it->get<std::string>())), "image/png");
  });
}

void openStoreProfileDemo(FakeBackend& b)
{
  const nlohmann::ordered_json demo = b.seed().value("store_profile_demo", nlohmann::ordered_json::object());
  if (!demo.is_object()) return;
  nlohmann::ordered_json& profile = b.seed()["store_profile"];
  if (!profile.is_object()) profile = nlohmann::ordered_json::object();
  for (auto kv = demo.begin(); kv != demo.end(); ++kv) profile[kv.key()] = kv.value();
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
