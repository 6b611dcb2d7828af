// Delivery paths of the fake back end.
//
// Seed knobs a test may set (all optional):
//   "delivery_settings": the settings object served as "data", as it stands
#include "delivery_routes.h"

#include "fake_backend.h"

namespace vtest {

void installDeliveryRoutes(FakeBackend& b)
{
  FakeBackend* be = &b;
  b.on("GET", "/api/store/delivery/settings", [be](const FakeRequest& req) {
    if (!req.header("Authorization").startsWith("Bearer "))
      return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated"}});
    const auto& seed = be->seed();
    const auto it = seed.find("delivery_settings");
    const nlohmann::ordered_json settings =
        it != seed.end() && it->is_object()
            ? *it
            : nlohmann::ordered_json{{"fleet_mode", "own"}, {"delivery_module_enabled", true}, {"delivery_enabled", true},
                                     {"uses_platform_pool", false}, {"currency", "SAR"}, {"can_manage_fleet", false}};
    return FakeResponse::json(200, {{"data", settings}});
  });
}

}  // namespace vtest
