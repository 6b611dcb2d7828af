// Store capabilities: the flag rules, finding the object in an answer, the
// merge and its preference, and the corrections from refusals.
#include <QCoroTask>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "client_start.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/session/store_capabilities.h"
#include "fake_backend.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Checks how store capabilities are read from server JSON, kept and corrected. The plain rule
// tests call the parsing functions directly with small JSON values. The fixture tests pass whole
// answers to applyFrom and then look at three results: the merged caps, the number of capsChanged
// signals and the JSON left in the preference. The preferences outlive each capabilities object,
// so a restart within a test reads what the previous object stored. The refusal tests add a fake
// backend and an installed hook, so corrections arrive through real calls of the HTTP helper.
class StoreCapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs.initInMemory();
    restart();
  }
  // The till's capabilities, as the root makes them; a new start makes new
  // ones, which read the preference again.
  void restart() {
    // The new object is built before the old one is destroyed, and the old signal connection goes
    // with its sender. The change counter is not reset, so it runs on across restarts.
    own = std::make_unique<StoreCapabilities>(http, prefs);
    QObject::connect(own.get(), &StoreCapabilities::capsChanged, &ctx, [this] { ++changes; });
  }
  StoreCapabilities& caps() { return *own; }
  // Gives null when the preference is absent and a discarded value when its text does not parse.
  // Neither is an object, so is_object() and contains() are false for both and nothing throws.
  Json stored() {
    const auto t = prefs.getDataString(StoreCapabilities::kPrefKey);
    return t ? Json::parse(t->toStdString(), nullptr, false) : Json();
  }
  QObject ctx;
  int changes = 0;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  // Declared after the preferences and the helper it was built with, so it is destroyed before
  // them.
  std::unique_ptr<StoreCapabilities> own;
};

// The two readings differ only for values that are neither clearly on nor clearly off. "no", null,
// an array or an object leaves a switch on but refuses a grant, so an odd answer neither stops a
// feature nor hands out a right. Text is trimmed and compared without case: " FALSE " is off for
// both.
TEST(CapabilityRules, SwitchesFailOpenGrantsFailClosed) {
  struct Case { Json value; bool asSwitch; bool asGrant; };
  const Case cases[] = {
      {true, true, true},          {false, false, false},       {0, false, false},
      {1, true, true},             {2.5, true, true},           {0.0, false, false},
      {" FALSE ", false, false},   {"0", false, false},         {"true", true, true},
      {"1", true, true},           {"no", true, false},         {"", true, false},
      {nullptr, true, false},      {Json::array(), true, false}, {Json::object(), true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(capability_rules::switchFlag(c.value), c.asSwitch) << c.value.dump();
    EXPECT_EQ(capability_rules::grantFlag(c.value), c.asGrant) << c.value.dump();
  }
}

// An empty optional means the answer said nothing usable, which differs from an explicit false.
// For pause, an object or a bare boolean gives a decision, while a bare string or null gives none.
TEST(CapabilityRules, PauseAndDeviceAdministration) {
  using capability_rules::deviceAdmin;
  using capability_rules::pauseFlag;
  EXPECT_EQ(pauseFlag(Json{{"enabled", false}, {"allowed", true}}), true);  // "allowed" wins
  EXPECT_EQ(pauseFlag(Json{{"enabled", true}}), true);
  EXPECT_EQ(pauseFlag(Json{{"allowed", nullptr}}), false);
  EXPECT_EQ(pauseFlag(Json{{"allowed", "maybe"}}), false);
  EXPECT_EQ(pauseFlag(Json::object()), false);
  EXPECT_EQ(pauseFlag(false), false);
  EXPECT_EQ(pauseFlag("true"), std::nullopt);
  EXPECT_EQ(pauseFlag(nullptr), std::nullopt);

  // Both fields fall to their strict side when present but unreadable: "yes" does not grant
  // management, and "unclear" means approval is needed. Fields that are absent stay empty, as the
  // empty object below shows.
  auto admin = deviceAdmin(Json{{"pos_can_manage", "yes"}, {"needs_approval", "unclear"}});
  EXPECT_EQ(admin.posCanManage, false);
  EXPECT_EQ(admin.needsApproval, true);
  admin = deviceAdmin(Json{{"pos_can_manage", 1}, {"needs_approval", false}});
  EXPECT_EQ(admin.posCanManage, true);
  EXPECT_EQ(admin.needsApproval, false);
  admin = deviceAdmin(Json::object());
  EXPECT_FALSE(admin.posCanManage.has_value());
  EXPECT_FALSE(admin.needsApproval.has_value());
  EXPECT_FALSE(deviceAdmin(Json::array()).posCanManage.has_value());
}

TEST(CapabilityRules, CapabilityParsing) {
  // A bare boolean is shorthand for an object with only "enabled"; the other fields take their
  // defaults.
  EXPECT_EQ(Capability::tryParse(false), (Capability{false, true, std::nullopt, true}));
  EXPECT_EQ(Capability::tryParse(Json::object()), (Capability{true, true, std::nullopt, true}));
  EXPECT_EQ(Capability::tryParse(Json{{"enabled", "no"}}), (Capability{true, true, std::nullopt, true}));
  // The name of the locker is trimmed, so "  admin " becomes "admin". The text "null" and blanks
  // count as no locker, and a number is kept as its text.
  EXPECT_EQ(Capability::tryParse(Json{{"enabled", 0}, {"store_can_edit", "false"}, {"locked_by", "  admin "}}),
            (Capability{false, false, QString("admin"), true}));
  EXPECT_EQ(Capability::tryParse(Json{{"locked_by", "null"}})->lockedBy, std::nullopt);
  EXPECT_EQ(Capability::tryParse(Json{{"locked_by", "  "}})->lockedBy, std::nullopt);
  EXPECT_EQ(Capability::tryParse(Json{{"locked_by", 7}})->lockedBy, QString("7"));
  // Only a boolean or an object is a capability. A bare 0 is rejected here, although 0 inside
  // "enabled" switches the capability off.
  for (const Json& bad : {Json(nullptr), Json("off"), Json(0), Json::array()})
    EXPECT_FALSE(Capability::tryParse(bad).has_value()) << bad.dump();
}

// The depth counts the wrappers above "capabilities": four nested "data" objects are still
// searched, a fifth is not. Only certain wrapper keys are followed, so "other" hides its content.
// A null "capabilities" does not end the search, and the one under "settings" is still found.
TEST(CapabilityRules, FindsTheObjectAtMostFourLevelsDown) {
  const Json inner{{"kds", false}};
  struct Case { Json answer; bool found; };
  const Case cases[] = {
      {Json{{"capabilities", inner}}, true},
      {Json{{"data", {{"user", {{"store", {{"capabilities", inner}}}}}}}}, true},
      {Json{{"data", {{"data", {{"data", {{"data", {{"capabilities", inner}}}}}}}}}}, true},
      {Json{{"data", {{"data", {{"data", {{"data", {{"data", {{"capabilities", inner}}}}}}}}}}}}, false},
      {Json{{"capabilities", Json::array({inner})}}, false},
      {Json{{"capabilities", nullptr}, {"settings", {{"capabilities", inner}}}}, true},
      {Json{{"other", {{"capabilities", inner}}}}, false},
      {Json::array({Json{{"capabilities", inner}}}), false},
      {Json("capabilities"), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(capability_rules::findCapabilities(c.answer) != nullptr, c.found) << c.answer.dump();
}

TEST_F(StoreCapsTest, AnAnswerChangesOnlyWhatItMentions) {
  caps().applyFrom(Json{{"capabilities", {{"delivery", false}, {"listed", {{"enabled", false}}}}}});
  // Two switches changed in one answer, yet the signal fires once per answer and not once per
  // switch.
  ASSERT_EQ(changes, 1);
  caps().applyFrom(Json{{"data", {{"user", {{"store", {{"capabilities", {{"kds", false}}}}}}}}}});
  const auto& c = caps().caps();
  EXPECT_FALSE(c.kds.enabled);
  EXPECT_FALSE(c.delivery.enabled);
  EXPECT_FALSE(c.listed.enabled);
  // A switch no answer has mentioned is on by default but not marked as reported, which also keeps
  // it out of the preference below.
  EXPECT_TRUE(c.onlineOrdering.enabled);
  EXPECT_FALSE(c.onlineOrdering.reported);
  EXPECT_TRUE(c.devices.enabled);
  EXPECT_EQ(changes, 2);
  const Json pref = stored();
  EXPECT_TRUE(pref.contains("kds") && pref.contains("delivery") && pref.contains("listed"));
  EXPECT_FALSE(pref.contains("online_ordering"));
  // The bare false from the answer is stored in its full form, with the defaults filled in.
  EXPECT_EQ(pref["kds"], (Json{{"enabled", false}, {"store_can_edit", true}, {"locked_by", nullptr}}));
}

TEST_F(StoreCapsTest, BadAnswersNeitherCrashNorGrant) {
  const Json bad[] = {
      Json(nullptr),
      Json::array(),
      Json{{"capabilities", "all"}},
      Json{{"capabilities", {{"delivery", "off"}, {"kds", nullptr}, {"pos_pause", "yes"}, {"device_admin", 1}}}},
      Json{{"capabilities", {{"unknown_thing", true}}}},
      Json{{"data", {{"data", {{"data", {{"data", {{"data", {{"capabilities", {{"device_admin", {{"pos_can_manage", true}}}}}}}}}}}}}}}},
  };
  // Each entry fails at a different stage: the answer's own type, the type of "capabilities", the
  // type of its members, an unknown name, and a grant one wrapper too deep. None may raise the
  // signal or write the preference.
  for (const auto& b : bad) caps().applyFrom(b);
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(caps().posCanManageDevices());
  EXPECT_FALSE(stored().is_object());

  // Here the members have the right shape but hold unreadable values. Online ordering is reported
  // on, so the pause stays hidden for want of a grant and not because of the switch.
  caps().applyFrom(Json{{"capabilities",
                         {{"online_ordering", true},
                          {"pos_pause", {{"allowed", "sure"}}},
                          {"device_admin", {{"pos_can_manage", nullptr}, {"needs_approval", Json::object()}}}}}});
  EXPECT_FALSE(caps().posCanManageDevices());
  EXPECT_FALSE(caps().posPauseVisible());
  EXPECT_EQ(caps().caps().deviceNeedsApproval, true);
}

TEST_F(StoreCapsTest, RepeatingTheCurrentValueWritesNothing) {
  const Json answer{{"capabilities", {{"kds", {{"enabled", true}, {"store_can_edit", false}}}}}};
  caps().applyFrom(answer);
  ASSERT_EQ(changes, 1);
  // Removing the stored text makes a second write visible: had the repeated answer been saved, the
  // preference would exist again.
  prefs.removeData(StoreCapabilities::kPrefKey);
  caps().applyFrom(answer);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(prefs.getDataString(StoreCapabilities::kPrefKey).has_value());
}

TEST_F(StoreCapsTest, TheCacheRestoresWhatWasReported) {
  caps().applyFrom(Json{{"capabilities",
                         {{"devices", {{"enabled", false}, {"locked_by", "hq"}}},
                          {"pos_pause", false},
                          {"device_admin", {{"pos_can_manage", true}}}}}});
  // A copy, because restart() destroys the object these values came from.
  const StoreCaps before = caps().caps();
  restart();
  EXPECT_EQ(caps().caps(), before);
  EXPECT_EQ(caps().caps().devices.lockedBy, QString("hq"));
  // "needs_approval" was not in the answer, so it must come back as empty and not as false.
  EXPECT_FALSE(caps().caps().deviceNeedsApproval.has_value());

  // Stored text can fail after parsing too: "[1,2]" is valid JSON but no object, and in the last
  // case "kds" holds a string, which is no capability. The result must equal the defaults.
  for (const char* broken : {"", "not json", "[1,2]", "{\"kds\":\"x\"}"}) {
    prefs.putString(StoreCapabilities::kPrefKey, broken);
    restart();
    EXPECT_EQ(caps().caps(), StoreCaps{}) << broken;
  }
}

TEST_F(StoreCapsTest, PauseIsVisibleOnlyWithOnlineOrderingAndAGrant) {
  EXPECT_FALSE(caps().posPauseVisible());  // never granted
  caps().applyFrom(Json{{"capabilities", {{"pos_pause", {{"allowed", true}}}}}});
  EXPECT_TRUE(caps().posPauseVisible());
  caps().applyFrom(Json{{"capabilities", {{"online_ordering", false}}}});
  EXPECT_FALSE(caps().posPauseVisible());
  // Online ordering goes back on first, so that the hidden pause after the lock can only come from
  // the lost grant.
  caps().applyFrom(Json{{"capabilities", {{"online_ordering", true}}}});
  caps().lockPosPause();
  EXPECT_FALSE(caps().posPauseVisible());
  caps().lockDevices();
  EXPECT_EQ(caps().caps().posCanManageDevices, false);
}

// A null "code" is passed over and "error" is read instead. A "code" of another wrong type ends
// the search: with 5 there, the result is empty although "error" holds "b".
TEST_F(StoreCapsTest, CodeOfPrefersCodeThenErrorThenErrorCode) {
  EXPECT_EQ(StoreCapabilities::codeOf(Json{{"code", "a"}, {"error", "b"}}), QString("a"));
  EXPECT_EQ(StoreCapabilities::codeOf(Json{{"code", nullptr}, {"error", "b"}}), QString("b"));
  EXPECT_EQ(StoreCapabilities::codeOf(Json{{"error_code", "c"}}), QString("c"));
  EXPECT_EQ(StoreCapabilities::codeOf(Json{{"code", 5}, {"error", "b"}}), std::nullopt);
  EXPECT_EQ(StoreCapabilities::codeOf(Json::array()), std::nullopt);
}

class StoreCapsRefusalTest : public StoreCapsTest {
 protected:
  void SetUp() override {
    StoreCapsTest::SetUp();
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    caps().install();
    caps().install();  // once only
  }
  void TearDown() override {
    // Drops the capabilities while the backend is still alive. The backend belongs to this derived
    // fixture, so it would otherwise be destroyed before them.
    own.reset();
  }
  // Blocks until the coroutine has finished, so the effects of a refusal can be checked right
  // after the call. Paths are given without the "/api" prefix that the backend's routes carry.
  HttpResult call(const QString& path) { return QCoro::waitFor(http.getDataWithToken("t", path)); }
  vtest::FakeBackend backend;
};

TEST_F(StoreCapsRefusalTest, RefusalsCorrectTheSwitchesAtOnce) {
  backend.reply("GET", "/api/store/kds", 422, Json{{"code", "kds_disabled"}});
  backend.reply("GET", "/api/store/delivery", 422, Json{{"error", "delivery_disabled"}});
  backend.reply("GET", "/api/store/other", 422, Json{{"code", "something_else"}});
  EXPECT_FALSE(call("/store/other").ok());
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(call("/store/kds").ok());
  EXPECT_FALSE(caps().kdsEnabled());
  // Never reported: the preference, which keeps reported switches only, stays without it.
  EXPECT_FALSE(stored().contains("kds"));
  EXPECT_FALSE(call("/store/delivery").ok());
  EXPECT_FALSE(caps().deliveryEnabled());
  EXPECT_EQ(changes, 2);

  backend.reply("GET", "/api/store/pos-devices/1", 403, Json{{"code", "capability_locked"}});
  backend.reply("GET", "/api/store/settings", 403, Json{{"code", "capability_locked"}});
  // The grant is given first, since without it the final check would hold before any refusal. The
  // same code then arrives from two paths, and only the one under pos-devices withdraws the grant.
  caps().applyFrom(Json{{"capabilities", {{"device_admin", {{"pos_can_manage", true}}}}}});
  EXPECT_FALSE(call("/store/settings").ok());
  EXPECT_TRUE(caps().posCanManageDevices());
  EXPECT_FALSE(call("/store/pos-devices/1").ok());
  EXPECT_FALSE(caps().posCanManageDevices());
}

// Capabilities that go (a root that goes) take their hook off the shared
// client: the refusals reach the ones in use now, and only them.
TEST_F(StoreCapsRefusalTest, TheRefusalHookGoesWithItsCapabilities) {
  // The count already includes the hook that SetUp installed, so the checks compare against it and
  // not against zero.
  const qsizetype hooks = http.client().interceptors().size();
  auto gone = std::make_unique<StoreCapabilities>(http, prefs);
  gone->install();
  EXPECT_EQ(http.client().interceptors().size(), hooks + 1);
  gone.reset();
  EXPECT_EQ(http.client().interceptors().size(), hooks);

  StoreCapabilities other{http, prefs};
  backend.reply("GET", "/api/store/kds", 422, Json{{"code", "kds_disabled"}});
  EXPECT_FALSE(call("/store/kds").ok());
  EXPECT_FALSE(caps().kdsEnabled());
  EXPECT_TRUE(other.kdsEnabled()) << "never installed: no refusal reaches it";
}

TEST_F(StoreCapsRefusalTest, APendingDeviceClearsOnTheNextStoreAnswer) {
  backend.reply("GET", "/api/store/orders", 403, Json{{"code", "device_pending_approval"}});
  EXPECT_FALSE(call("/store/orders").ok());
  EXPECT_TRUE(caps().devicePending());
  backend.reply("GET", "/api/auth/user/profile", 200, Json{{"ok", true}});
  // A success outside the store paths says nothing about the device's approval, so the pending
  // mark must survive it.
  EXPECT_TRUE(call("/auth/user/profile").ok());
  EXPECT_TRUE(caps().devicePending());
  backend.reply("GET", "/api/store/orders", 200, Json{{"data", Json::array()}});
  EXPECT_TRUE(call("/store/orders").ok());
  EXPECT_FALSE(caps().devicePending());
}

}  // namespace

}  // namespace vel
