// The store's delivery settings: read from the back end's answer, kept per
// store, reused for 20 s and shared by callers that ask together; the
// holder a screen part keeps and whether it shows delivery at all.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include "client_start.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/session/offline_config_cache.h"
#include "core/session/store_capabilities.h"
#include "core/time/clock.h"
#include "delivery_routes.h"
#include "fake_backend.h"
#include "features/delivery/data/delivery_sources.h"
#include "features/delivery/presentation/delivery_settings_cubit.h"
#include "test_support.h"

namespace {

using Json = nlohmann::ordered_json;
using vel::DeliverySettings;

// Each case gives an answer and what it must read as. A switch left out counts as on, except that
// a fleet of "none" turns delivery off unless delivery_enabled is sent. A switch that is sent is
// read by its value: null and 0 give false, the text "1" gives true.
TEST(DeliverySettingsRead, OnlyThePresenceOfTheSwitchesCounts)
{
  const struct {
    const char* what;
    Json data;
    bool module, enabled;
    vel::FleetMode fleet;
  } cases[] = {
      {"nothing sent", Json::object(), true, true, vel::FleetMode::own},
      {"no fleet", {{"fleet_mode", "none"}}, true, false, vel::FleetMode::none},
      {"an unknown fleet word", {{"fleet_mode", "drones"}}, true, true, vel::FleetMode::own},
      {"module off", {{"delivery_module_enabled", false}}, false, false, vel::FleetMode::own},
      {"null switches read false",
       {{"delivery_module_enabled", nullptr}, {"delivery_enabled", nullptr}},
       false, false, vel::FleetMode::own},
      {"switches as text and numbers",
       {{"delivery_module_enabled", "1"}, {"delivery_enabled", 0}},
       true, false, vel::FleetMode::own},
      {"delivery on though the fleet is none",
       {{"fleet_mode", "none"}, {"delivery_enabled", true}},
       true, true, vel::FleetMode::none},
  };
  for (const auto& c : cases) {
    const auto s = DeliverySettings::fromJson(c.data);
    EXPECT_EQ(s.moduleEnabled, c.module) << c.what;
    EXPECT_EQ(s.deliveryEnabled, c.enabled) << c.what;
    EXPECT_EQ(s.fleetMode, c.fleet) << c.what;
  }
  // The settings carry the currency as well, and an extra key such as uses_platform_pool does not
  // disturb the reading.
  EXPECT_EQ(DeliverySettings::fromJson({{"currency", "EGP"}, {"uses_platform_pool", true}}).currency,
            QStringLiteral("EGP"));
}

// deliveryVisible decides in steps: the store's capability first, then the settings held, and its
// first argument only when no settings are held. The cases pass the argument that disagrees with
// the expected result wherever settings decide, so a wrong order of steps fails here.
TEST(DeliverySettingsRead, DeliveryShownNeedsTheCapabilityThenTheSettings)
{
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};  // never started: nothing here is sent
  vel::StoreCapabilities caps{http, prefs};
  vel::DeliverySettingsState none;
  EXPECT_TRUE(none.deliveryVisible(true, &caps)) << "no settings: the fallback";
  EXPECT_FALSE(none.deliveryVisible(false, &caps));
  vel::DeliverySettingsState on;
  on.settings = DeliverySettings::fromJson(Json::object());
  EXPECT_TRUE(on.deliveryVisible(false, &caps));
  vel::DeliverySettingsState noFleet;
  // delivery_enabled is sent as true so that deliveryEnabled reads true. Only the fleet word is
  // then left to hide delivery.
  noFleet.settings = DeliverySettings::fromJson({{"fleet_mode", "none"}, {"delivery_enabled", true}});
  EXPECT_FALSE(noFleet.deliveryVisible(true, &caps));
  vel::DeliverySettingsState moduleOff;
  moduleOff.settings = DeliverySettings::fromJson({{"delivery_module_enabled", false}, {"delivery_enabled", true}});
  EXPECT_FALSE(moduleOff.deliveryVisible(true, &caps));
  vel::DeliverySettingsState switchedOff;
  switchedOff.settings = DeliverySettings::fromJson({{"delivery_enabled", false}});
  EXPECT_FALSE(switchedOff.deliveryVisible(true, &caps));

  // The states built above are not rebuilt. Their result changes because the capabilities are
  // looked at on each call through the pointer, not copied into the state.
  caps.applyFrom({{"capabilities", {{"delivery", false}}}});
  EXPECT_FALSE(on.deliveryVisible(true, &caps)) << "the store's capability comes first";
  EXPECT_FALSE(none.deliveryVisible(true, &caps));
  EXPECT_TRUE(on.deliveryVisible(true, nullptr)) << "no capabilities: as they start";
}

// Runs the real repository and data source against a fake back end. Members are destroyed in
// reverse order, so the repository goes before the capabilities, client, preferences and clock it
// works with. The tests reach the store id through preferences, as the repository does.
class DeliveryRepositoryTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installDeliveryRoutes(backend);
    // A client that fails to start ends the set-up here, so no repository is built on a client
    // that is not running.
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // Made on the client just started, as the locator makes it on the root's helper.
    repo = std::make_shared<vel::DeliveryRepositoryImpl>(
        prefs,
        std::make_shared<vel::DeliveryRemoteDataSourceImpl>(prefs, startedClient()),
        [this] { return storeOf(); }, &caps);
    // The token and store are written after the repository exists, which works because they are
    // looked up at each use. Waiting for each write makes sure that the first request already sees
    // them.
    prefs.putString(QStringLiteral("token"), QStringLiteral("t-1")).waitForFinished();
    useStore("1");
  }
  // Changes the store under a living repository. The branch stays 11, so in these tests copies
  // differ by store alone.
  void useStore(const char* id)
  {
    prefs.putString(QStringLiteral("storeId"), QString::fromLatin1(id)).waitForFinished();
    prefs.putString(QStringLiteral("branchId"), QStringLiteral("11")).waitForFinished();
  }
  // Counts from the start of the test and includes requests that were answered with a failure.
  int settingsRequests() const { return int(backend.requestsTo(QStringLiteral("/api/store/delivery/settings")).size()); }
  std::optional<QString> storeOf() { return prefs.getDataString(QStringLiteral("storeId")); }
  // The client the locator hands the data source: the one just started.
  vel::HttpClientHandle startedClient() { return vel::HttpClientHandle(&http.client()); }

  // Handed to nobody, yet advancing it ages the repository's last fetch, so it has to be alive for
  // the whole test.
  vel::FakeClock clock;
  vtest::FakeBackend backend;
  // Declared before what it is given, so it outlives them.
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  // The till's store capabilities, which the settings answers correct.
  vel::StoreCapabilities caps{http, prefs};
  std::shared_ptr<vel::DeliveryRepositoryImpl> repo;
};

TEST_F(DeliveryRepositoryTest, TwoLoadsTogetherSendOneRequestAndAFetchIsReusedFor20Seconds)
{
  backend.seed()["delivery_settings"] = {{"fleet_mode", "own"}, {"delivery_enabled", false}, {"currency", "EGP"}};
  // Both loads are started before either is finished, so the second finds the first still under
  // way and must share its request. Finishing the first before starting the second would test the
  // 20 s reuse instead.
  auto first = vtest::start([r = repo] { return r->getSettings(); });
  auto second = vtest::start([r = repo] { return r->getSettings(); });
  ASSERT_TRUE(vtest::finish(first));
  ASSERT_TRUE(vtest::finish(second));
  ASSERT_TRUE(first->value->ok());
  ASSERT_TRUE(second->value->ok());
  EXPECT_EQ(first->value->value(), second->value->value());
  EXPECT_FALSE(first->value->value().deliveryEnabled);
  EXPECT_EQ(settingsRequests(), 1);
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/delivery/settings")).front();
  EXPECT_EQ(sent.header("Authorization"), QByteArray("Bearer t-1"));
  EXPECT_EQ(sent.header("Accept"), QByteArray("application/json"));

  clock.advance(19'000);
  ASSERT_TRUE(vtest::resultOf([r = repo] { return r->getSettings(); }).ok());
  EXPECT_EQ(settingsRequests(), 1) << "19 s later the fetch is reused";
  // Now 19 + 2 = 21 s since the fetch. The reuse at 19 s must not have renewed the time: counted
  // from there only 2 s have passed, and no second request would go out.
  clock.advance(2'000);
  ASSERT_TRUE(vtest::resultOf([r = repo] { return r->getSettings(); }).ok());
  EXPECT_EQ(settingsRequests(), 2) << "21 s later it is asked again";

  // The copy kept for this store and branch serves a repository made after
  // a restart, before it asks anything.
  auto restarted = std::make_shared<vel::DeliveryRepositoryImpl>(
      prefs,
      std::make_shared<vel::DeliveryRemoteDataSourceImpl>(prefs, startedClient()),
      [this] { return storeOf(); }, &caps);
  // Read straight from the preferences without a request. The currency checked next is the one
  // seeded at the top, so the copy holds the answer's values and not defaults.
  ASSERT_TRUE(restarted->cachedSettings());
  EXPECT_EQ(restarted->cachedSettings()->currency, QStringLiteral("EGP"));
}

// Both the kept copy and the time of the last fetch belong to one store. The clock stands still
// here, so a fetch time shared between stores would make the load for store 2 reuse the answer of
// store 1.
TEST_F(DeliveryRepositoryTest, AnotherStoreNeverSeesTheSettingsOfTheFirst)
{
  ASSERT_TRUE(vtest::resultOf([r = repo] { return r->getSettings(); }).ok());
  ASSERT_TRUE(repo->cachedSettings());
  useStore("2");
  EXPECT_FALSE(repo->cachedSettings()) << "no copy for store 2";
  ASSERT_TRUE(vtest::resultOf([r = repo] { return r->getSettings(); }).ok());
  EXPECT_EQ(settingsRequests(), 2) << "the first store's fetch time does not count for the second";
}

TEST_F(DeliveryRepositoryTest, AFailedLoadKeepsWhatWasKeptAndTheNextLoadAsksAtOnce)
{
  ASSERT_TRUE(vtest::resultOf([r = repo] { return r->getSettings(); }).ok());
  // Past the 20 s, or the load below would reuse the first answer and never meet the queued
  // failure.
  clock.advance(21'000);
  // A queued answer serves one request ahead of the installed route. The load after it gets the
  // route's normal answer again.
  backend.enqueue("GET", QStringLiteral("/api/store/delivery/settings"),
                  vtest::FakeResponse::json(503, {{"message", "down"}}));
  EXPECT_FALSE(vtest::resultOf([r = repo] { return r->getSettings(); }).ok());
  ASSERT_TRUE(repo->cachedSettings());
  EXPECT_TRUE(repo->cachedSettings()->deliveryEnabled);
  // No time has passed since the failure. The count of 3 is the first load, the failed one and
  // this one; had the failure counted as a fetch, it would stay at 2.
  ASSERT_TRUE(vtest::resultOf([r = repo] { return r->getSettings(); }).ok());
  EXPECT_EQ(settingsRequests(), 3);
}

TEST_F(DeliveryRepositoryTest, TheHolderStartsFromTheKeptSettingsLoadsAndFollowsTheCapabilities)
{
  // Puts a kept copy in place under the repository's own key. It must be there before the holder
  // is made, because the holder takes its first settings from it on construction.
  vel::OfflineConfigCache::save(prefs, QStringLiteral("delivery_settings"), {{"delivery_enabled", false}});
  vtest::drainEvents();
  vel::DeliverySettingsCubit holder(repo, &caps);
  ASSERT_TRUE(holder.state().settings);
  EXPECT_FALSE(holder.deliveryVisible(true)) << "the kept copy says off";
  QSignalSpy states(&holder, &vel::CubitBase::stateChanged);

  auto load = vtest::start([&holder] { return holder.load(); });
  ASSERT_TRUE(vtest::finish(load));
  EXPECT_EQ(states.count(), 2) << "loading, then the answer";
  EXPECT_FALSE(holder.state().loading);
  // The argument is false, so the true comes from the settings just loaded, which replaced the
  // kept copy that said off.
  EXPECT_TRUE(holder.deliveryVisible(false));

  // The settings answer carries the capabilities: delivery switched off.
  clock.advance(21'000);
  // The settings say on while the capabilities beside "data" say off. Delivery is hidden below
  // only if the repository also passes that second part on to the capabilities.
  backend.enqueue("GET", QStringLiteral("/api/store/delivery/settings"),
                  vtest::FakeResponse::json(200, {{"data", {{"delivery_enabled", true}}},
                                                  {"capabilities", {{"delivery", false}}}}));
  ASSERT_TRUE(vtest::finish(vtest::start([&holder] { return holder.load(); })));
  EXPECT_FALSE(holder.deliveryVisible(true));

  // A failure keeps the settings held and says why.
  clock.advance(21'000);
  backend.enqueue("GET", QStringLiteral("/api/store/delivery/settings"),
                  vtest::FakeResponse::json(500, {{"message", "broken"}}));
  ASSERT_TRUE(vtest::finish(vtest::start([&holder] { return holder.load(); })));
  ASSERT_TRUE(holder.state().settings);
  EXPECT_TRUE(holder.state().error);

  // A capability change alone is told to the listeners as a new state.
  const int before = int(states.count());
  caps.applyFrom({{"capabilities", {{"delivery", true}}}});
  EXPECT_EQ(states.count(), before + 1);
  EXPECT_TRUE(holder.deliveryVisible(false));
}

}  // namespace
