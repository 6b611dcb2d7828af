// The store's InstaPay details.
//
// Seed knobs a test may set (all optional):
//   "instapay": the "data" object served as it stands ("instapay_link",
//               "instapay_ipa", "instapay_mobile", "available", ...)
#include "instapay_routes.h"

#include "fake_backend.h"

namespace vtest {

void installInstapayRoutes(FakeBackend& b)
{
  FakeBackend* be = &b;
  b.on("GET", "/api/store/instapay/active", [be](const FakeRequest& req) {
    if (!req.header("Authorization").startsWith("Bearer "))
      return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated"}});
    const auto& seed = be->seed();
    const auto it = seed.find("instapay");
    nlohmann::ordered_json data = it != seed.end() && it->is_object() ? *it : nlohmann::ordered_json{{"available", false}};
    return FakeResponse::json(200, {{"data", data}});
  });
}

}  // namespace vtest
