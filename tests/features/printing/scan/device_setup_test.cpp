// Who may approve waiting devices.
#include <QCoroFuture>
#include <QCoroTask>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/helpers/caching_data.h"
#include "core/network/http_helper.h"
#include "core/session/store_capabilities.h"
#include "features/printing/scan/device_approval_service.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

class DeviceSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs.initInMemory();
  }
  // Goes through the same cached user record that the permission check reads, and waits until it
  // is written.
  void signIn(const Json& user) {
    vtest::futureResult(CachingData::replaceCachedUserData(prefs, LoginModel::fromJson(Json{{"user", user}})));
  }
  // Never started: nothing here reaches the back end.
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  // The till's store capabilities, as the root makes them.
  StoreCapabilities caps{http, prefs};
};

TEST_F(DeviceSetupTest, ApprovingNeedsTheCapabilityTheManageFlagAndThePermission) {
  const Json manager{{"id", "u1"}, {"store_id", "s1"}, {"permission_names", {"device_manage"}}};
  const Json cashier{{"id", "u2"}, {"store_id", "s1"}, {"permission_names", {"sell"}}};
  // No permission list at all: the owner flag has to be enough by itself.
  const Json owner{{"id", "u3"}, {"store_id", "s1"}, {"is_store_owner", true}};
  struct Case {
    const char* what;
    Json caps;
    std::optional<Json> user;
    bool may;
  };
  // Each refusal lacks one condition while the others hold, so a case that fails names the check
  // that broke. The flag must be granted outright: missing and "0" both refuse.
  const Case cases[] = {
      {"all three hold", {{"devices", true}, {"device_admin", {{"pos_can_manage", true}}}}, manager, true},
      {"an owner holds every permission", {{"devices", true}, {"device_admin", {{"pos_can_manage", true}}}}, owner, true},
      {"without the permission", {{"devices", true}, {"device_admin", {{"pos_can_manage", true}}}}, cashier, false},
      {"devices switched off", {{"devices", false}, {"device_admin", {{"pos_can_manage", true}}}}, manager, false},
      // A right that was never granted is not assumed.
      {"manage flag never sent", {{"devices", true}}, manager, false},
      {"manage flag refused", {{"devices", true}, {"device_admin", {{"pos_can_manage", "0"}}}}, manager, false},
      {"nobody signed in", {{"devices", true}, {"device_admin", {{"pos_can_manage", true}}}}, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from empty preferences, or the user of an earlier case would still be
    // signed in when "nobody signed in" runs.
    prefs.initInMemory();
    // New capabilities for each case, so that a flag set by one case cannot answer for the next,
    // as in "manage flag never sent".
    StoreCapabilities fresh{http, prefs};
    if (c.user) signIn(*c.user);
    fresh.applyFrom(Json{{"capabilities", c.caps}});
    // The check is static and needs just the capabilities and the preferences, so no service is
    // built.
    EXPECT_EQ(DeviceApprovalService::canApprove(fresh, prefs), c.may);
  }
}

}  // namespace

}  // namespace vel
