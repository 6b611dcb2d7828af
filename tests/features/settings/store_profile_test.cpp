// The store profile: read from the answer of /store field by field, fetched
// once for callers that ask together, reused for a minute with the same
// token, shown from the kept copy first, and never replaced by a failure.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include "client_start.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/settings/data/my_store_repo.h"
#include "features/settings/presentation/setting_cubit.h"
#include "store_routes.h"
#include "test_support.h"

namespace {

using ProfileJson = nlohmann::ordered_json;
using ProfileKind = vel::SettingState::Kind;

TEST(StoreProfileRead, FieldsSwitchesAndWhatFailsTheRead)
{
  // Numbers and texts are mixed on purpose: the status is sent as text and read as a number, while
  // the id is sent as a number and read as text.
  const ProfileJson body = {{"status", "200"},
                            {"message", "OK"},
                            {"store",
                             {{"id", 7},
                              {"name", "Cafe"},
                              {"points_per_currency", 10},
                              {"tax_registration_number", "300123"},
                              {"review", "4"},
                              {"types", {{{"id", "2"}, {"name", "Cafe"}}}},
                              {"delivery_module_enabled", "true"},
                              {"qr_pay_enabled", 1},
                              {"qr_pay_wallet_enabled", "yes"},
                              {"is_verified", true},
                              {"max_concurrent_deliveries", "3"},
                              {"default_prep_minutes", 15}}}};
  const auto m = vel::MyStoreModel::fromJson(body);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->status, 200);
  EXPECT_EQ(m->store.id, "7");
  EXPECT_EQ(m->store.pointsPerCurrency, "10");
  EXPECT_EQ(m->store.taxRegistrationNumber, 300123);
  EXPECT_EQ(m->store.review, 4);
  ASSERT_TRUE(m->store.types);
  EXPECT_EQ(m->store.types->front().id, 2);
  EXPECT_TRUE(m->store.deliveryModuleEnabled);
  EXPECT_TRUE(m->store.qrPayEnabled);
  EXPECT_FALSE(m->store.qrPayWalletEnabled) << "only true, 1, \"1\" and \"true\" switch on";
  EXPECT_TRUE(m->store.isVerified);
  EXPECT_EQ(m->store.maxConcurrentDeliveries, 3);
  EXPECT_EQ(m->store.defaultPrepMinutes, 15);

  // A missing field and an unreadable one end the same way: one delivery at a time and no tax
  // number. "30-01" is dropped whole, not cut to 30.
  const struct {
    const char* what;
    ProfileJson store;
    qint64 deliveries;
    std::optional<qint64> tax;
  } cases[] = {
      {"nothing sent", ProfileJson::object(), 1, std::nullopt},
      {"a word for a number", {{"max_concurrent_deliveries", "many"}, {"tax_registration_number", "30-01"}}, 1,
       std::nullopt},
  };
  for (const auto& c : cases) {
    const auto read = vel::MyStoreModel::fromJson({{"store", c.store}});
    ASSERT_TRUE(read) << c.what;
    EXPECT_EQ(read->store.maxConcurrentDeliveries, c.deliveries) << c.what;
    EXPECT_EQ(read->store.taxRegistrationNumber, c.tax) << c.what;
    EXPECT_FALSE(read->store.qrPayEnabled) << c.what;
  }
  // A bad single value falls back to a default, but a wrong shape fails the whole read: a store
  // that is text, no store at all, or a list entry that is a number.
  EXPECT_FALSE(vel::MyStoreModel::fromJson({{"store", "x"}}));
  EXPECT_FALSE(vel::MyStoreModel::fromJson({{"status", 200}}));
  EXPECT_FALSE(vel::MyStoreModel::fromJson({{"store", {{"types", {1}}}}})) << "a type that is not an object";
  // The match is exact: upper-case "TRUE" and the number 2 stay off, so neither case folding nor a
  // plain non-zero test would do.
  for (const ProfileJson& off : {ProfileJson(false), ProfileJson(0), ProfileJson("TRUE"), ProfileJson(nullptr), ProfileJson(2)})
    EXPECT_FALSE(vel::storeFlag(off)) << off.dump();
}

class StoreProfileTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installStoreProfileRoute(backend);
    backend.seed()["store"] = {{"id", 1}, {"name", "Velmora"}};
    backend.seed()["store_profile"] = {{"qr_pay_enabled", true}, {"points_per_currency", "10"}};
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // Each write is waited for, so the token and ids are in place before the cubit is built and
    // asked to load.
    for (const auto& [k, v] : {std::pair{"token", "t-1"}, std::pair{"storeId", "1"}, std::pair{"branchId", "11"}})
      prefs.putString(k, v).waitForFinished();
    // The cubit and its repository share the fixture's prefs, so a token or store id changed there
    // by a test reaches both.
    cubit = std::make_unique<vel::SettingCubit>(prefs,
                                                std::make_shared<vel::MyStoreRepoImpl>(http, prefs));
  }
  // Counts the requests that reached the back end, so an answer served from memory or from the
  // kept copy leaves the number unchanged.
  int fetches() const { return int(backend.requestsTo(QStringLiteral("/api/store"), "GET").size()); }
  // Tests read fetches() and the state straight after this, so it has to see the load through to
  // its end.
  void load(bool force = false)
  {
    vtest::resultOf([c = cubit.get(), force] { return c->getMyStoreData(force); });
  }

  vel::FakeClock clock;
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  // Declared last and so destroyed first, while the prefs and the HTTP helper it was built on
  // still exist.
  std::unique_ptr<vel::SettingCubit> cubit;
};

TEST_F(StoreProfileTest, CallersTogetherShareOneFetchReusedForAMinuteWithTheSameToken)
{
  // Both calls start before either is finished. Run one after the other, the second would be
  // served by the one-minute reuse and would prove nothing about sharing.
  auto first = vtest::start([c = cubit.get()] { return c->getMyStoreData(); });
  auto second = vtest::start([c = cubit.get()] { return c->getMyStoreData(); });
  ASSERT_TRUE(vtest::finish(first));
  ASSERT_TRUE(vtest::finish(second));
  EXPECT_EQ(fetches(), 1);
  EXPECT_EQ(cubit->state().kind, ProfileKind::successStoreData);
  EXPECT_TRUE(cubit->qrPayEnabled());
  EXPECT_EQ(cubit->pointsPerCurrency(), "10");
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store")).front().header("Authorization"), QByteArray("Bearer t-1"));

  // The clock moves in milliseconds, so this is one second short of the minute.
  clock.advance(59'000);
  load();
  EXPECT_EQ(fetches(), 1) << "59 s later with the same token";
  load(true);
  EXPECT_EQ(fetches(), 2) << "forced";
  // The clock has not moved since the forced fetch, so only the changed token can explain the
  // third request.
  prefs.putString("token", "t-2").waitForFinished();
  load();
  EXPECT_EQ(fetches(), 3) << "another token";
  // The token is unchanged since the last fetch, which is now 61 seconds old, so age alone causes
  // the fourth request.
  clock.advance(61'000);
  load();
  EXPECT_EQ(fetches(), 4) << "a minute on";

  prefs.putString("token", "").waitForFinished();
  QSignalSpy states(cubit.get(), &vel::CubitBase::stateChanged);
  // Forcing rules out reuse as the reason for the unchanged count. The spy also shows that no
  // loading or error state is emitted.
  load(true);
  EXPECT_EQ(fetches(), 4) << "no token: nothing asked";
  EXPECT_EQ(states.count(), 0);
}

TEST_F(StoreProfileTest, TheKeptCopyShowsFirstAndAFailureNeverReplacesAProfile)
{
  // This load leaves behind the kept copy that the second cubit starts from.
  load();
  ASSERT_TRUE(cubit->myStoreModel());
  // After a restart without the back end: the kept copy, and no error.
  backend.reply("GET", "/api/store", 500, ProfileJson{{"message", "down"}});
  // A new cubit and repository over the same prefs stand for the restart: what was held in memory
  // is gone, what was stored remains.
  auto restarted = std::make_unique<vel::SettingCubit>(
      prefs, std::make_shared<vel::MyStoreRepoImpl>(http, prefs));
  std::vector<ProfileKind> kinds;
  // Every change is recorded in order, because the final state alone would hide a loading or error
  // state shown on the way.
  QObject::connect(restarted.get(), &vel::CubitBase::stateChanged, [&] { kinds.push_back(restarted->state().kind); });
  vtest::resultOf([c = restarted.get()] { return c->getMyStoreData(); });
  // Exactly one state: the copy appears without a loading state before it, and the 500 answer adds
  // no error after it.
  EXPECT_EQ(kinds, std::vector<ProfileKind>{ProfileKind::successStoreData});
  EXPECT_TRUE(restarted->qrPayEnabled());

  // Another account: the profile goes, and with no copy a failure shows.
  restarted->clearStoreModel();
  EXPECT_FALSE(restarted->myStoreModel());
  prefs.putString("storeId", "2").waitForFinished();
  // Drops the states recorded so far, so the next check covers only the load for store 2.
  kinds.clear();
  vtest::resultOf([c = restarted.get()] { return c->getMyStoreData(); });
  // Store 2 has no kept copy, so loading shows first and the same 500 answer now surfaces, with
  // its message taken from the response body.
  EXPECT_EQ(kinds, (std::vector<ProfileKind>{ProfileKind::loadingStoreData, ProfileKind::errorStoreData}));
  EXPECT_EQ(restarted->state().message, "down");
  // With no profile held, the switch reads as off.
  EXPECT_FALSE(restarted->qrPayEnabled());
}

}  // namespace
