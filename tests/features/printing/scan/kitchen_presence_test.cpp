// The kitchen display's presence against the fake back end on the fake
// clock: the 30 s poll, the 45 s a pulse spares, the stored registered
// fact, the capability switch and the refusal that stops the asking.
#include <QCoroTask>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "client_start.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/session/store_capabilities.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "kitchen_presence_routes.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using PresenceJson = nlohmann::ordered_json;
using KPS = KitchenPresenceState;

// The service is built inside each test and not here, so that a test can choose the capabilities
// and stored facts it starts from, or build a second one over the same preferences.
class KitchenPresenceTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    prefs.initInMemory();
    vtest::installKitchenPresenceRoute(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    // The kitchen capability is on by default, since with it off the service answers "none" and
    // asks nothing.
    caps.applyFrom(PresenceJson{{"capabilities", {{"kds", true}}}});
  }
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  // Counts the requests the back end received since the test began, so the expected numbers below
  // add up over a whole test.
  int asked() const { return int(backend.requestsTo(QStringLiteral("/api/store/kitchen/presence"), "GET").size()); }
  void answer(const PresenceJson& presence) { backend.seed()["kitchen_presence"] = presence; }
  // The service's presence once the back end was asked `n` times in all
  // and the answer has landed.
  bool askedAndSettled(const KitchenPresenceService& s, int n, KPS want)
  {
    // Both conditions are needed: the request is counted when it arrives, which is before the
    // service has read the answer.
    return vtest::waitUntil([&] { return asked() >= n && s.current() == want; });
  }

  FakeClock clock;
  vtest::MemoryPrefs prefs;
  vtest::FakeBackend backend;
  HttpHelper http{prefs};
  StoreCapabilities caps{http, prefs};
};

TEST_F(KitchenPresenceTest, AnswersReadOnlyTrueAsTrue)
{
  const struct {
    const char* what;
    PresenceJson body;
    KPS state;
  } cases[] = {
      {"registered and online", {{"registered", true}, {"online", true}}, KPS::online},
      {"registered, not online", {{"registered", true}, {"online", false}}, KPS::offline},
      {"online given as text", {{"registered", true}, {"online", "true"}}, KPS::offline},
      {"registered given as text", {{"registered", "true"}, {"online", true}}, KPS::none},
      {"registered as a number", {{"registered", 1}, {"online", true}}, KPS::none},
      {"an empty object", PresenceJson::object(), KPS::none},
      {"a list", PresenceJson::array({true}), KPS::unknown},
      {"null", PresenceJson(), KPS::unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(KitchenPresenceService::parse(c.body), c.state);
  }
  // And through the wire: a text "registered" is no display at all.
  KitchenPresenceService presence(http, prefs, caps);
  answer({{"registered", "true"}, {"online", true}});
  // Never started, so this refresh is the single request.
  EXPECT_EQ(vtest::resultOf([&] { return presence.refresh(); }), KPS::none);
  EXPECT_EQ(asked(), 1);
}

TEST_F(KitchenPresenceTest, PollsEveryThirtySecondsAndAPulseSparesTheNextFortyFive)
{
  KitchenPresenceService presence(http, prefs, caps);
  answer({{"registered", true}, {"online", true}});
  // The first request goes out at once, without waiting for the first 30 s.
  presence.start();
  presence.start();  // once: a second start asks nothing more
  ASSERT_TRUE(askedAndSettled(presence, 1, KPS::online));
  clock.advance(29'000);
  EXPECT_EQ(asked(), 1);
  // Changed before the tick, so that seeing offline proves the second answer was read.
  answer({{"registered", true}, {"online", false}});
  clock.advance(1'000);
  ASSERT_TRUE(askedAndSettled(presence, 2, KPS::offline));

  // A true pulse turns it online at once, and the ticks within 45 s ask
  // nothing; the first tick after asks again.
  presence.applyPulse(PresenceJson(true));
  EXPECT_EQ(presence.current(), KPS::online);
  clock.advance(30'000);
  EXPECT_EQ(asked(), 2) << "the tick 30 s after the pulse is spared";
  clock.advance(30'000);
  ASSERT_TRUE(askedAndSettled(presence, 3, KPS::offline));

  // Stopped: no more asking.
  presence.stop();
  // Four poll periods without a request.
  clock.advance(120'000);
  EXPECT_EQ(asked(), 3);
  EXPECT_FALSE(presence.polling());
}

TEST_F(KitchenPresenceTest, PulsesFollowTheirTable)
{
  KitchenPresenceService presence(http, prefs, caps);
  // false only from online; a number or text is no pulse.
  presence.applyPulse(PresenceJson(false));
  EXPECT_EQ(presence.current(), KPS::unknown);
  presence.applyPulse(PresenceJson(1));
  presence.applyPulse(PresenceJson("true"));
  EXPECT_EQ(presence.current(), KPS::unknown);
  // An object pulse is read by its two fields, as an answer is, and can set offline straight from
  // unknown.
  presence.applyPulse(PresenceJson{{"registered", true}, {"online", false}});
  EXPECT_EQ(presence.current(), KPS::offline);
  presence.applyPulse(PresenceJson(false));
  EXPECT_EQ(presence.current(), KPS::offline);
  // A true pulse first brings it online, and from there the false one does take effect.
  presence.applyPulse(PresenceJson(true));
  presence.applyPulse(PresenceJson(false));
  EXPECT_EQ(presence.current(), KPS::offline);

  // A false pulse that changes nothing still spares the polls.
  KitchenPresenceService other(http, prefs, caps);
  // A pulse before start() does not hold back the first request, as the wait below shows.
  other.applyPulse(PresenceJson(false));
  other.start();
  ASSERT_TRUE(vtest::waitUntil([&] { return asked() == 1; }));
  // The state does not change, but the time of the pulse counts: the tick 30 s later falls within
  // the 45 s.
  other.applyPulse(PresenceJson(false));
  clock.advance(30'000);
  EXPECT_EQ(asked(), 1);
}

TEST_F(KitchenPresenceTest, TheCapabilityOffIsNoneWithoutAskingAndOnAgainAsks)
{
  KitchenPresenceService presence(http, prefs, caps);
  answer({{"registered", true}, {"online", false}});
  presence.start();
  ASSERT_TRUE(askedAndSettled(presence, 1, KPS::offline));
  // The service hears of the change from the capabilities object itself; nothing is called on it
  // here.
  caps.applyFrom(PresenceJson{{"capabilities", {{"kds", false}}}});
  EXPECT_EQ(presence.current(), KPS::none) << "the red chip goes at once";
  EXPECT_EQ(vtest::resultOf([&] { return presence.refresh(); }), KPS::none);
  // Even a true pulse cannot bring the display back while the capability is off.
  presence.applyPulse(PresenceJson(true));
  EXPECT_EQ(presence.current(), KPS::none);
  clock.advance(30'000);
  // Neither the refresh nor the tick reached the back end, though the polling was not stopped.
  EXPECT_EQ(asked(), 1);
  EXPECT_TRUE(presence.branchHasNoKds());

  // Set before the capability returns, because the request goes out at once and would otherwise
  // read the old answer.
  answer({{"registered", true}, {"online", true}});
  caps.applyFrom(PresenceJson{{"capabilities", {{"kds", true}}}});
  ASSERT_TRUE(askedAndSettled(presence, 2, KPS::online)) << "on again while polling: asked at once";
}

TEST_F(KitchenPresenceTest, FailuresAreUnknownAndTheModuleRefusalStopsPolling)
{
  KitchenPresenceService presence(http, prefs, caps);
  answer({{"registered", true}, {"online", true}});
  presence.start();
  ASSERT_TRUE(askedAndSettled(presence, 1, KPS::online));

  backend.seed()["kitchen_presence_status"] = 500;
  clock.advance(30'000);
  // The last known online is not kept after a failure: the state falls back to unknown.
  ASSERT_TRUE(askedAndSettled(presence, 2, KPS::unknown));
  EXPECT_TRUE(presence.polling()) << "a server error keeps the asking";

  backend.seed()["kitchen_presence_status"] = 403;
  clock.advance(30'000);
  // Waits on the polling flag, since the state was already unknown and could not show that the 403
  // had arrived.
  ASSERT_TRUE(vtest::waitUntil([&] { return !presence.polling(); }));
  EXPECT_EQ(presence.current(), KPS::unknown);
  clock.advance(300'000);
  // One request at the start, one answered with 500 and one with 403. Ten more periods add none.
  EXPECT_EQ(asked(), 3);

  // A later main-screen visit starts it again.
  backend.seed().erase("kitchen_presence_status");
  // Being stopped by the refusal is not final: start() works again and asks at once.
  presence.start();
  ASSERT_TRUE(askedAndSettled(presence, 4, KPS::online));
}

TEST_F(KitchenPresenceTest, TheRegisteredFactOutlivesTheServiceAndAnswersBeforeTheFirstAsk)
{
  {
    KitchenPresenceService presence(http, prefs, caps);
    EXPECT_FALSE(presence.branchHasNoKds()) << "nothing stored and nothing known: not assumed absent";
    // A proper answer that denies the display is what gets stored; the inner scope then destroys
    // the service and leaves the preference.
    answer({{"registered", false}, {"online", false}});
    EXPECT_EQ(vtest::resultOf([&] { return presence.refresh(); }), KPS::none);
  }
  EXPECT_EQ(prefs.getDataBool(KitchenPresenceService::kRegisteredKey), std::optional<bool>(false));
  {
    KitchenPresenceService restarted(http, prefs, caps);
    // The state itself is not restored, just the registered fact, so a new service starts as
    // unknown and can still say that the branch has no display.
    EXPECT_EQ(restarted.current(), KPS::unknown);
    EXPECT_TRUE(restarted.branchHasNoKds()) << "the stored fact answers before any ask";
    answer({{"registered", true}, {"online", false}});
    EXPECT_EQ(vtest::resultOf([&] { return restarted.refresh(); }), KPS::offline);
    EXPECT_FALSE(restarted.branchHasNoKds());
    // A failed ask leaves the fact as it was.
    backend.seed()["kitchen_presence_status"] = 500;
    EXPECT_EQ(vtest::resultOf([&] { return restarted.refresh(); }), KPS::unknown);
    EXPECT_FALSE(restarted.branchHasNoKds());
  }
  // Read after the second service is gone: the later answer replaced the stored false.
  EXPECT_EQ(prefs.getDataBool(KitchenPresenceService::kRegisteredKey), std::optional<bool>(true));
}

}  // namespace
}  // namespace vel
