// The profile refresh: single flight and its 15 s floor, the rights merge and
// its guards, the branch pricing refresh and the realtime switch.
#include <QCoroFuture>
#include <QCoroTask>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "client_start.h"
#include "memory_prefs.h"
#include "core/env/app_info.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "core/observability/error_reporter.h"
#include "core/network/net_status.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/sync_listener.h"
#include "core/session/entitlements_refresher.h"
#include "core/session/pos_display_defaults.h"
#include "core/session/store_capabilities.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Blocks until a preference write has landed.
const char* kProfile = "/api/auth/user/profile";

// Baseline login answer that the merge tests compare against. The two branches differ on purpose:
// "b1" has a text id and a charge of 10.0, the other has the number 2 as its id and a charge of 5,
// so both id types and both number forms get exercised. The owner flag is true and the store has
// no disabled modules. Changing a value here shifts what counts as a change in many tests below.
Json cachedUser() {
  return Json{{"access_token", nullptr},
              {"user",
               {{"id", "u1"},
                {"store_id", "s1"},
                {"branch_id", "b1"},
                {"permission_names", {"sell", "refund"}},
                {"is_store_owner", true},
                {"role", {{"id", "r1"}, {"name", "cashier"}}},
                {"name_en", "Sara"},
                {"store",
                 {{"id", "s1"},
                  {"business_vertical", "restaurant"},
                  {"disabled_modules", Json::array()},
                  {"rx_soft_confirm", true},
                  {"name_en", "Cafe"}}}}},
              {"branches",
               {{{"id", "b1"}, {"name", "Main"}, {"service_charge_pct", 10.0}},
                {{"id", 2}, {"name", "Mall"}, {"service_charge_pct", 5}}}}};
}

// The theme refreshes it is asked for are counted; the side bar shows two items.
class CountingParts final : public ProfileRefreshPorts {
 public:
  explicit CountingParts(int* themeRefreshes) : themeRefreshes_(themeRefreshes) {}
  QStringList visibleNavIds() override { return {"sale", "orders"}; }
  QCoro::Task<void> refreshTheme() override
  {
    // The count is kept by the fixture because the refresher holds this object through a shared
    // pointer and the tests have no other way to reach it.
    ++*themeRefreshes_;
    co_return;
  }

 private:
  // Not owned. It points at the fixture's counter, which must outlive the refresher that holds
  // this object.
  int* themeRefreshes_;
};

class RefresherTest : public ::testing::Test {
 protected:
  // Leaves the fixture in a state where a plain refresh changes nothing: a token is stored, a user
  // is cached, the branch answer repeats the cached 10.0 and the profile answer carries only the
  // matching ids. Each test then alters the one input it is about, so a published change can be
  // traced to it.
  void SetUp() override {
    prefs.initInMemory();
    refresher = std::make_unique<EntitlementsRefresher>(http, prefs,
                                                        std::make_shared<CountingParts>(&themeRefreshes), realtime,
                                                        sync, displayDefaults, capabilities);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    vtest::futureResult(prefs.putString("token", "tok"));
    setCached(cachedUser());
    // The charge must stay 10.0 here. Branch values are compared as JSON text, so a plain 10 would
    // count as a change in every test that refreshes.
    backend.reply("GET", "/api/store/branch/b1", 200, Json{{"branch", {{"id", "b1"}, {"service_charge_pct", 10.0}}}});
    profile(userAnswer(Json::object()));
    // Counts signals, not refreshes: a refresh that alters no rights leaves the counter where it
    // was.
    QObject::connect(refresher.get(), &EntitlementsRefresher::lastChangeChanged, &ctx,
                     [this] { ++published; });
  }
  void TearDown() override {
    // Ends the refresher while the preferences, client, realtime service and sync listener it was
    // given still exist.
    refresher.reset();
  }

  // Waits for the write to land, so that a refresh started right after it reads this user and not
  // an earlier one.
  void setCached(const Json& j) {
    vtest::futureResult(CachingData::replaceCachedUserData(prefs, LoginModel::fromJson(j)));
  }
  std::optional<LoginModel> cached() { return CachingData::getCachedUserDataCopy(prefs); }
  // A profile answer whose user is the cached one plus `extra`.
  static Json userAnswer(const Json& extra) {
    // Only the two ids are sent. A field the test does not name is therefore absent from the
    // answer, which the merge treats differently from null. An entry in `extra` with the same key
    // replaces the id.
    Json user{{"id", "u1"}, {"store_id", "s1"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) user[it.key()] = it.value();
    return Json{{"user", user}};
  }
  // A later call takes the place of the earlier answer, which is how a test overrides the one from
  // SetUp or changes it between two refreshes.
  void profile(const Json& body) { backend.reply("GET", kProfile, 200, body); }
  // Runs one refresh to its end. Forced by default, so that back-to-back calls in a test are not
  // held back by the 15 s floor while the fake clock stands still.
  void refresh(bool force = true) {
    vtest::resultOf([this, force] { return refresher->refresh(force); });
  }
  // Counts requests that reached the backend, so a refresh that was shared, deferred or refused
  // does not show up here.
  int profileCalls() const { return int(backend.requestsTo(kProfile).size()); }
  // Whatever the last event started has ended: no refresh runs and nothing
  // is on the wire.
  void settled() {
    // A timeout here records a failure but returns only from this helper; the calling test carries
    // on.
    ASSERT_TRUE(vtest::waitUntil(
        [this] { return !refresher->refreshing() && http.client().inFlight() == 0; }));
  }
  QString userText() const { return prefs.getDataString("userdata").value_or(QString()); }

  // Declared first, so it is in place before the objects below are built and goes after them.
  FakeClock clock;
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  QObject ctx;
  int published = 0;
  int themeRefreshes = 0;
  // The branch channel and the live order sync, as the root makes them.
  NetStatus net{http};
  // The members from here on take references to the ones above them, so the order of declaration
  // is also the order they must be built in.
  RealtimeService realtime{prefs, http, net, nullptr};
  SyncListener sync{prefs, http, realtime, nullptr};
  PosDisplayDefaults displayDefaults{prefs};
  StoreCapabilities capabilities{http, prefs};
  // Held by pointer so that SetUp can build it after the preferences are initialised and TearDown
  // can end it before everything else.
  std::unique_ptr<EntitlementsRefresher> refresher;
};

TEST_F(RefresherTest, CallersDuringARunShareIt) {
  backend.on("GET", kProfile, [](const vtest::FakeRequest&) {
    auto r = vtest::FakeResponse::json(200, userAnswer(Json::object()));
    // The delay keeps the first run on the wire while the second caller arrives; with an instant
    // answer the two calls might simply follow each other.
    r.delayMs = 150;
    return r;
  });
  auto a = vtest::start([this] { return refresher->refresh(true); });
  auto b = vtest::start([this] { return refresher->refresh(true); });
  ASSERT_TRUE(vtest::finish(a));
  ASSERT_TRUE(vtest::finish(b));
  EXPECT_EQ(profileCalls(), 1);
  // One theme refresh shows that the second caller shared the whole run and not just the HTTP
  // request.
  EXPECT_EQ(themeRefreshes, 1);
}

TEST_F(RefresherTest, UnforcedCallsInsideTheFloorBecomeOneDeferredRefresh) {
  refresh();
  ASSERT_EQ(profileCalls(), 1);
  // 5 s after the last refresh, 10 s of the 15 s floor remain, so the unforced call must arm a
  // timer for the rest instead of sending a request.
  clock.advance(5000);
  refresh(false);
  EXPECT_EQ(profileCalls(), 1);
  EXPECT_TRUE(refresher->deferredArmed());
  refresh(false);  // arms no second timer
  clock.advance(9999);
  EXPECT_EQ(profileCalls(), 1);
  // 5000 + 9999 + 1 = 15000 ms since the first refresh: the deferred one fires exactly at the
  // floor and not a millisecond earlier.
  clock.advance(1);
  ASSERT_TRUE(vtest::waitUntil([&] { return profileCalls() == 2; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return !refresher->deferredArmed(); }));
  settled();
  // Checked again once all is quiet: the two unforced calls together led to one request.
  EXPECT_EQ(profileCalls(), 2);
}

// Even a forced refresh needs a token. Without one it ends before the profile request and does not
// reach the theme refresh either.
TEST_F(RefresherTest, NoTokenNoRefresh) {
  vtest::futureResult(prefs.removeData("token"));
  refresh();
  EXPECT_EQ(profileCalls(), 0);
  EXPECT_EQ(themeRefreshes, 0);
}

TEST_F(RefresherTest, ANewPermissionRewritesTheUserAndPublishesAChange) {
  profile(userAnswer(Json{{"permission_names", {"sell", "refund", "manage_availability"}}}));
  refresh();
  const auto user = cached();
  ASSERT_TRUE(user && user->user);
  EXPECT_TRUE(user->user->permissionNames.contains("manage_availability"));
  EXPECT_EQ(user->user->nameEn, QString("Sara"));  // not merged
  EXPECT_EQ(prefs.getDataBool("can_manage_availability"), true);
  // The answer names only manage_availability, yet the busy toggle flag is set as well: that one
  // right grants both.
  EXPECT_EQ(prefs.getDataBool("can_branch_busy_toggle"), true);
  ASSERT_EQ(published, 1);
  // The change carries the side bar items that CountingParts reports, so a listener can tell what
  // was visible before the new rights applied.
  EXPECT_EQ(refresher->lastChange()->previousVisibleIds, (QStringList{"sale", "orders"}));
}

// Both names contain a real right as part of a longer word. Rights are matched by whole name, so
// the two flags are written as false.
TEST_F(RefresherTest, ANameThatOnlyContainsARightGrantsNothing) {
  profile(userAnswer(Json{{"permission_names", {"sell", "manage_availability_view", "no_branch_busy_toggle"}}}));
  refresh();
  ASSERT_EQ(published, 1);  // the rights changed, so the flags were written
  EXPECT_EQ(prefs.getDataBool("can_manage_availability"), false);
  EXPECT_EQ(prefs.getDataBool("can_branch_busy_toggle"), false);
}

// Permission names are compared without regard to order. With an equal set and the same role, the
// stored text stays identical, and the flags are not even written: the preference has no value at
// all, rather than false.
TEST_F(RefresherTest, TheSameRightsInAnotherOrderChangeNothing) {
  const QString before = userText();
  profile(userAnswer(Json{{"permission_names", {"refund", "sell"}}, {"role", {{"id", "r1"}, {"name", "cashier"}}}}));
  refresh();
  EXPECT_EQ(published, 0);
  EXPECT_EQ(userText(), before);
  EXPECT_FALSE(prefs.getDataBool("can_manage_availability").has_value());
}

// A missing key and a null differ. The first answer has no is_store_owner, so the cached true
// stays; the second sends null, which clears the flag and counts as the one published change.
TEST_F(RefresherTest, TheOwnerFlagFollowsOnlyWhenTheAnswerHasIt) {
  refresh();
  EXPECT_EQ(cached()->user->isStoreOwner, true);
  profile(userAnswer(Json{{"is_store_owner", nullptr}}));
  refresh();
  EXPECT_FALSE(cached()->user->isStoreOwner.has_value());
  EXPECT_EQ(published, 1);
}

TEST_F(RefresherTest, StoreFieldsMergeAndScannerChangesWriteWithoutAChange) {
  // Disabled modules and business vertical are taken over and publish a change. The store's
  // name_en is not among the merged fields, so "X" is dropped and "Cafe" stays.
  profile(userAnswer(Json{{"store", {{"disabled_modules", {"TABLES"}}, {"business_vertical", "salon"}, {"name_en", "X"}}}}));
  refresh();
  auto user = cached();
  EXPECT_EQ(user->user->store->disabledModules, QStringList{"TABLES"});
  EXPECT_EQ(user->user->store->businessVertical, QString("salon"));
  EXPECT_EQ(user->user->store->nameEn, QString("Cafe"));
  EXPECT_EQ(published, 1);

  // Scanner settings and the owner's id are saved too, but they do not affect rights, so the
  // change count stays at 1. The owner's id is read from the nested owner object.
  profile(userAnswer(Json{{"store", {{"scanner_config", {{"prefix", "A"}}}, {"owner", {{"id", "u9"}}}}}}));
  refresh();
  user = cached();
  ASSERT_TRUE(user->user->store->scannerConfig.has_value());
  EXPECT_EQ((*user->user->store->scannerConfig)["prefix"], "A");
  EXPECT_EQ(user->user->store->ownerId, QString("u9"));
  EXPECT_EQ(published, 1);
}

TEST_F(RefresherTest, AnAnswerAboutAnotherUserOrStoreChangesNothingAtAll) {
  const QString before = userText();
  // Each of these three entries would visibly move a setting if it were applied: kds is on by
  // default, view_mode is unset and the sync switch is off. They stay put only if the user check
  // comes before every other use of the answer.
  const Json caps{{"capabilities", {{"kds", false}}}, {"pos_display_defaults", {{"view_mode", "list"}}},
                  {"features", {{"realtime_sync_v2", true}}}};
  struct Case { const char* what; Json user; };
  const Case cases[] = {
      {"another user", Json{{"id", "u2"}, {"store_id", "s1"}}},
      {"another store", Json{{"id", "u1"}, {"store_id", "s2"}}},
      {"no user id", Json{{"store_id", "s1"}}},
      {"no store id", Json{{"id", "u1"}}},
      {"user not an object", Json("u1")},
      {"permission names of the wrong type", Json{{"id", "u1"}, {"store_id", "s1"}, {"permission_names", "all"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Json body = caps;
    body["user"] = c.user;
    // Gives each object case a right the cached user lacks, so that a wrongly accepted answer
    // would show. A case with its own permission_names keeps them, which preserves the wrong type
    // in the last case. The non-object user is skipped because it has no keys to set.
    if (c.user.is_object()) body["user"]["permission_names"] = c.user.value("permission_names", Json{"everything"});
    profile(body);
    refresh();
    EXPECT_EQ(userText(), before);
    EXPECT_TRUE(capabilities.kdsEnabled());
    EXPECT_FALSE(displayDefaults.value().viewMode.has_value());
    EXPECT_FALSE(sync.flag());
    EXPECT_EQ(published, 0);
  }
}

// A user the answer cannot be read as keeps the cached one (above) and still
// reaches the error reporter.
TEST_F(RefresherTest, AnUnreadableUserInTheAnswerIsReported) {
  ErrorReporter reporter;
  const QString before = userText();
  // Taken after the reporter is set up, so only reports made by this refresh are measured.
  const int captured = reporter.capturedCount();
  profile(userAnswer(Json{{"permission_names", "all"}}));
  refresh();
  EXPECT_EQ(userText(), before);
  EXPECT_EQ(reporter.capturedCount(), captured + 1);
  EXPECT_TRUE(reporter.lastMessage().startsWith("reading the refreshed profile failed"))
      << reporter.lastMessage().toStdString();
}

// The counterpart to the rejected answers: with matching ids the same three entries take effect.
// Here the switch sits under the user and is the text "1", which counts as on.
TEST_F(RefresherTest, AMatchingAnswerFeedsCapabilitiesDefaultsAndTheSyncSwitch) {
  Json body = userAnswer(Json::object());
  body["capabilities"] = {{"kds", false}};
  body["pos_display_defaults"] = {{"view_mode", "list"}};
  body["user"]["features"] = {{"realtime_sync_v2", "1"}};
  profile(body);
  refresh();
  EXPECT_FALSE(capabilities.kdsEnabled());
  EXPECT_EQ(displayDefaults.value().viewMode, QString("list"));
  EXPECT_TRUE(sync.flag());
}

TEST_F(RefresherTest, BranchPricingFollowsTheSelectedBranch) {
  // The cache holds 10.0; the answer's 10 is another JSON text: a change.
  backend.reply("GET", "/api/store/branch/b1", 200, Json{{"branch", {{"id", "b1"}, {"service_charge_pct", 10}}}});
  backend.reply("GET", "/api/store/branch/2", 200,
                Json{{"data", {{"data", {{"id", 2}, {"service_charge_pct", 7}, {"vat_inclusive_pricing", true}}}}}});
  // No branchId preference is set yet, so the user's own branch_id, "b1", decides which branch is
  // asked for.
  refresh();
  // Compared as text because 10 and 10.0 are equal as numbers; only the dump shows that the cached
  // value was rewritten.
  EXPECT_EQ(cached()->branches->at(0)["service_charge_pct"].dump(), "10");
  EXPECT_EQ(backend.requestsTo("/api/store/branch/2").size(), 0);

  // The selected branch now overrides the user's own. The preference holds the text "2" while the
  // branch list and the answer hold the number 2, so ids have to match across types.
  vtest::futureResult(prefs.putString("branchId", "2"));
  refresh();
  ASSERT_EQ(backend.requestsTo("/api/store/branch/2").size(), 1);
  const auto user = cached();
  EXPECT_EQ(user->branches->at(1)["service_charge_pct"], 7);
  EXPECT_EQ(user->branches->at(1)["vat_inclusive_pricing"], true);
  // The pricing lives in two places, the cached user and the separate branches preference, and
  // both must be updated together.
  const Json branches = Json::parse(prefs.getDataString("branches")->toStdString());
  EXPECT_EQ(branches[1]["service_charge_pct"], 7);
}

TEST_F(RefresherTest, ABranchAnswerForAnotherBranchIsIgnored) {
  // The request was for b1 but the answer names b9. Its 99 must not be written to b1, whose charge
  // stays 10.0.
  backend.reply("GET", "/api/store/branch/b1", 200, Json{{"branch", {{"id", "b9"}, {"service_charge_pct", 99}}}});
  refresh();
  EXPECT_EQ(cached()->branches->at(0)["service_charge_pct"], 10.0);
}

TEST_F(RefresherTest, AReplyFromBeforeAStopNeverLands) {
  // The first profile answer is slow and says what was true before the stop.
  int served = 0;
  backend.on("GET", kProfile, [&](const vtest::FakeRequest&) {
    if (served++ == 0) {
      auto r = vtest::FakeResponse::json(200, userAnswer(Json{{"permission_names", {"old_right"}}}));
      r.delayMs = 300;
      return r;
    }
    return vtest::FakeResponse::json(200, userAnswer(Json{{"permission_names", {"new_right"}}}));
  });
  auto old = vtest::start([this] { return refresher->refresh(true); });
  // The old request must have reached the backend before the stop; otherwise there would be no
  // late reply to test.
  ASSERT_TRUE(vtest::waitUntil([&] { return served == 1; }));
  refresher->stop();
  refresher->start();
  // Sends its own request instead of joining the run from before the stop, and so gets the second,
  // fast answer.
  refresh();
  EXPECT_EQ(cached()->user->permissionNames, QStringList{"new_right"});
  // The old call still runs to its end after the 300 ms delay. Checking the rights again
  // afterwards proves that its answer was dropped and did not overwrite new_right.
  ASSERT_TRUE(vtest::finish(old));
  EXPECT_EQ(cached()->user->permissionNames, QStringList{"new_right"});
  EXPECT_EQ(published, 1);
}

TEST_F(RefresherTest, TheTimerAndSettingsEventsAskForRefreshes) {
  auto& r = *refresher;
  r.start();
  // A second start must not add a second timer or subscription; the request counts below would
  // give it away.
  r.start();
  refresh();
  ASSERT_EQ(profileCalls(), 1);
  clock.advance(EntitlementsRefresher::kPeriodMs);
  ASSERT_TRUE(vtest::waitUntil([&] { return profileCalls() == 2; }));
  settled();

  realtime.publishStoreSettings({"pin_changed"});
  // 20 s is past the 15 s floor, so a refresh deferred by pin_changed would have run by now. It
  // also means the floor cannot hold back the next event.
  clock.advance(20000);
  EXPECT_FALSE(r.refreshing());
  EXPECT_FALSE(r.deferredArmed());
  settled();
  EXPECT_EQ(profileCalls(), 2);
  realtime.publishStoreSettings({"capabilities_updated"});
  ASSERT_TRUE(vtest::waitUntil([&] { return profileCalls() == 3; }));
  settled();

  r.stop();
  // After the stop neither the period timer nor a settings event that worked before may start a
  // refresh.
  clock.advance(EntitlementsRefresher::kPeriodMs);
  realtime.publishStoreSettings({"capabilities_updated"});
  EXPECT_FALSE(r.refreshing());
  settled();
  EXPECT_EQ(profileCalls(), 3);
}

TEST(RealtimeSyncSwitch, IsFoundInItsFourPlaces) {
  struct Case { Json answer; bool on; };
  // The places are tried in order, top level first. A null or a features entry that is not an
  // object passes the search on, whereas an explicit false ends it, even if a later place says
  // true. On means true, 1, "true" or "1"; values such as 2 or "yes" are off.
  const Case cases[] = {
      {Json{{"features", {{"realtime_sync_v2", true}}}}, true},
      {Json{{"user", {{"features", {{"realtime_sync_v2", 1}}}}}}, true},
      {Json{{"user", {{"data", {{"features", {{"realtime_sync_v2", "true"}}}}}}}}, true},
      {Json{{"user", {{"data", {{"store", {{"features", {{"realtime_sync_v2", "1"}}}}}}}}}}, true},
      {Json{{"user", {{"store", {{"features", {{"realtime_sync_v2", true}}}}}}}}, true},
      // "user"."data" is an object: the store is looked for there only.
      {Json{{"user", {{"data", Json::object()}, {"store", {{"features", {{"realtime_sync_v2", true}}}}}}}}, false},
      {Json{{"features", {{"realtime_sync_v2", nullptr}}}, {"user", {{"features", {{"realtime_sync_v2", true}}}}}}, true},
      {Json{{"features", {{"realtime_sync_v2", false}}}, {"user", {{"features", {{"realtime_sync_v2", true}}}}}}, false},
      {Json{{"features", "on"}, {"user", {{"features", {{"realtime_sync_v2", "yes"}}}}}}, false},
      {Json{{"features", {{"realtime_sync_v2", 2}}}}, false},
      {Json::array(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(EntitlementsRefresher::realtimeSyncV2From(c.answer), c.on) << c.answer.dump();
}

}  // namespace

}  // namespace vel
