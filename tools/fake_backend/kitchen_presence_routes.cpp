/*
 * Answers each presence request from the live seed in a fixed order: sign-in first, then the
 * status override, then the presence object. Nothing is cached, so an edit to the seed shows in
 * the next answer.
 */
#include "kitchen_presence_routes.h"

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {

void installKitchenPresenceRoute(FakeBackend& b)
{
  FakeBackend* be = &b;
  b.on("GET", "/api/store/kitchen/presence", [be](const FakeRequest& req) {
    using Json = nlohmann::ordered_json;
    if (!userByToken(*be, req)) return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated."}});
    const Json& seed = be->seed();
    // Only an integer overrides the answer; a null or text value here falls through to the
    // presence object.
    if (const auto it = seed.find("kitchen_presence_status"); it != seed.end() && it->is_number_integer()) {
      const int status = it->get<int>();
      if (status == 403)
        return FakeResponse::json(403, {{"code", "VERTICAL_MODULE_UNAVAILABLE"}, {"message", "Kitchen module unavailable"}});
      return FakeResponse::json(status, {{"message", "kitchen presence unavailable"}});
    }
    const Json presence = seed.value("kitchen_presence", Json{{"registered", false}, {"online", false}});
    return FakeResponse::json(200, presence);
  });
}

}  // namespace vtest
