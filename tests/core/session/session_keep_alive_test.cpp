// The keep-alive renews the token at start, every six hours and on resume,
// and only when the token expires within a day.
#include <QCoroFuture>
#include <QCoroTask>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

#include "client_start.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "core/session/session_keep_alive.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Blocks until a preference write has landed.
constexpr qint64 kStart = 1767261600;

class KeepAliveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs.initInMemory();
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // Every renewal hands out a token good for two more days.
    backend.on("POST", "/api/auth/user/refresh", [](const vtest::FakeRequest&) {
      return vtest::FakeResponse::json(200, Json{{"access_token", vtest::jwtWithExp(Clock::nowMs() / 1000 + 2 * 86400).toStdString()}});
    });
  }
  void TearDown() override {
    keepAlive.reset();
  }
  void token(qint64 secondsLeft) {
    vtest::futureResult(prefs.putString("token", vtest::jwtWithExp(Clock::nowMs() / 1000 + secondsLeft)));
  }
  int renewals() const { return int(backend.requestsTo("/api/auth/user/refresh").size()); }
  // Whatever the last call started has ended: no renewal runs and nothing
  // is on the wire. A renewal starts within the call that asks for it.
  void settled() {
    ASSERT_TRUE(vtest::waitUntil([this] { return !http.refreshInFlight() && http.client().inFlight() == 0; }));
  }

  FakeClock clock{QDateTime::fromSecsSinceEpoch(kStart, Qt::UTC)};
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  // The keep-alive under test, as the root makes it; a case may start over.
  std::unique_ptr<SessionKeepAlive> keepAlive = std::make_unique<SessionKeepAlive>(http);
};

TEST_F(KeepAliveTest, RenewsAtStartOnlyWhenTheTokenIsShort) {
  token(2 * 86400);
  keepAlive->start();
  settled();
  EXPECT_EQ(renewals(), 0);
  keepAlive = std::make_unique<SessionKeepAlive>(http);
  token(20 * 3600);
  keepAlive->start();
  keepAlive->start();  // once per keep-alive
  ASSERT_TRUE(vtest::waitUntil([&] { return renewals() == 1; }));
  settled();
  EXPECT_EQ(renewals(), 1);
}

TEST_F(KeepAliveTest, ResumeRenewsOnlyATokenThatExpiresWithinADay) {
  token(2 * 86400);
  keepAlive->start();
  keepAlive->onResumed();
  settled();
  EXPECT_EQ(renewals(), 0);
  token(20 * 3600);
  keepAlive->onResumed();
  ASSERT_TRUE(vtest::waitUntil([&] { return renewals() == 1; }));
}

TEST_F(KeepAliveTest, TheSixHourTimerKeepsALongRunningTillSignedIn) {
  token(29 * 3600);  // 29 h left: nothing at start
  keepAlive->start();
  settled();
  EXPECT_EQ(renewals(), 0);
  const auto first = prefs.getDataString("token");
  clock.advance(SessionKeepAlive::kPeriodMs);  // 23 h left now
  ASSERT_TRUE(vtest::waitUntil([&] { return renewals() == 1; }));
  // Fake hours must not pass while the renewal is on the wire: its request
  // would time out and the old token stay.
  ASSERT_TRUE(vtest::waitUntil([&] { return prefs.getDataString("token") != first; }));
  // The new token has two days: the next two periods send nothing.
  clock.advance(SessionKeepAlive::kPeriodMs);
  settled();
  clock.advance(SessionKeepAlive::kPeriodMs);
  settled();
  EXPECT_EQ(renewals(), 1);
}

}  // namespace

}  // namespace vel
