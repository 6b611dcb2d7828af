#include <QCoroTask>
#include <gtest/gtest.h>

#include "core/time/clock.h"
#include "features/auth/data/pos_pin_repo.h"
#include "pin_test_fixture.h"

namespace pintest {
using vel::PosPinError;
using vel::PosPinErrorKind;
using vel::PosPinRepo;

namespace {

template <class F>
std::optional<PosPinError> failureOf(F&& call)
{
  try {
    vtest::resultOf(call);
  } catch (const PosPinError& e) {
    return e;
  }
  return std::nullopt;
}

class PosPinRepoTest : public PinFixture {
 protected:
  PosPinRepo repo;
};

TEST_F(PosPinRepoTest, VerifySendsExactBodyAndHeaders)
{
  auto err = failureOf([&] { return repo.verifyPin(http, deviceId, "4321", "demo-token-102"); });
  ASSERT_FALSE(err) << err->messageKey.toStdString();
  const auto reqs = backend.requestsTo("/api/auth/user/pos-pin/verify", "POST");
  ASSERT_EQ(reqs.size(), 1);
  EXPECT_EQ(reqs[0].body.toStdString(), R"({"pin":"4321","device_id":")" + deviceId.toStdString() + R"("})");
  EXPECT_EQ(reqs[0].header("Authorization"), "Bearer demo-token-102");
  EXPECT_EQ(reqs[0].header("Accept"), "application/json");
  EXPECT_EQ(reqs[0].header("Content-Type"), "application/json");
}

TEST_F(PosPinRepoTest, SetPinBodiesKeepOrderAndDropEmptyFields)
{
  seedUser("102")["password"] = "pw-102";
  struct Case {
    std::optional<QString> current;
    std::optional<QString> password;
    const char* body;
  };
  const Case cases[] = {
      {QString("4321"), {}, R"({"pin":"1357","pin_confirmation":"1357","current_pin":"4321"})"},
      {QString(""), QString("pw-102"), R"({"pin":"2468","pin_confirmation":"2468","password":"pw-102"})"},
      {{}, QString(""), R"({"pin":"1470","pin_confirmation":"1470"})"},
  };
  const char* pins[] = {"1357", "2468", "1470"};
  for (int i = 0; i < 3; ++i) {
    backend.clearRequests();
    if (i == 2) seedUser("102").erase("pin");  // first PIN: nothing to prove
    auto err = failureOf([&] { return repo.setPin(http, cases[i].current, pins[i], "demo-token-102", cases[i].password); });
    EXPECT_FALSE(err) << i << " " << (err ? err->messageKey.toStdString() : "");
    const auto reqs = backend.requestsTo("/api/auth/user/pos-pin", "POST");
    ASSERT_EQ(reqs.size(), 1);
    EXPECT_EQ(reqs[0].body.toStdString(), cases[i].body);
  }
}

TEST_F(PosPinRepoTest, StatusReadsOnlyJsonTrue)
{
  struct Case {
    Json body;
    bool mustChange, set;
  };
  const Case cases[] = {
      {{{"data", {{"pos_pin_must_change", true}, {"pos_pin_set", true}}}}, true, true},
      {{{"data", {{"pos_pin_must_change", "true"}, {"pos_pin_set", 1}}}}, false, false},
      {{{"data", Json::array()}}, false, false},
      {Json::array(), false, false},
      {"text", false, false},
  };
  for (const auto& c : cases) {
    backend.enqueue("GET", "/api/auth/user/pos-pin/status", vtest::FakeResponse::json(200, c.body));
    vel::PosPinStatus s = QCoro::waitFor(repo.status(http, "demo-token-102"));
    EXPECT_EQ(s.mustChange, c.mustChange) << c.body.dump();
    EXPECT_EQ(s.set, c.set) << c.body.dump();
  }
}

TEST_F(PosPinRepoTest, RefusalsMapToKinds)
{
  struct Case {
    int status;
    Json body;
    PosPinErrorKind kind;
    const char* key;
  };
  const Case cases[] = {
      {401, {{"code", "invalid_pos_pin"}, {"attempts_left", 2}}, PosPinErrorKind::invalidPin, "auth.pinWrongLeft"},
      {401, {{"code", "invalid_pin"}}, PosPinErrorKind::invalidPin, "pos_pin_err_invalid"},
      {401, {{"code", "pos_pin_locked"}}, PosPinErrorKind::invalidPin, "pos_pin_err_invalid"},
      {403, {{"code", "device_pending"}}, PosPinErrorKind::sessionExpired, "pos_pin_err_unknown"},
      {404, {{"code", "pos_pin_not_set"}}, PosPinErrorKind::notSet, "pos_pin_err_not_set"},
      {422, {{"code", "invalid_current_pin"}}, PosPinErrorKind::wrongCurrent, "pos_pin_err_wrong_current"},
      {422, {{"code", "whatever"}}, PosPinErrorKind::invalidFormat, "pos_pin_err_invalid_format"},
      {423, {{"code", "pos_pin_account_locked"}}, PosPinErrorKind::accountLocked, "auth.pinAccountLocked"},
      {429, {{"code", "pos_pin_cooldown"}, {"retry_after", 75}}, PosPinErrorKind::locked, "auth.pinCooldown"},
      {429, {{"code", "pos_pin_cooldown"}, {"retry_after", 1e300}}, PosPinErrorKind::locked, "auth.pinCooldown"},
      {429, {{"message", "Try in 15 minutes"}}, PosPinErrorKind::locked, "pos_pin_err_locked_minutes"},
      {418, Json::object(), PosPinErrorKind::unknown, "pos_pin_err_unknown"},
      {503, Json::object(), PosPinErrorKind::server, "pos_pin_err_server"},
  };
  for (const auto& c : cases) {
    // A 401 that is not a PIN refusal is first taken for a stale token: the
    // client renews it and asks once more, so the back end refuses twice.
    const std::string code = c.body.value("code", "");
    const bool retried = c.status == 401 && code != "invalid_pos_pin" && code != "pos_pin_locked";
    for (int n = retried ? 2 : 1; n > 0; --n)
      backend.enqueue("POST", "/api/auth/user/pos-pin/verify", vtest::FakeResponse::json(c.status, c.body));
    auto err = failureOf([&] { return repo.verifyPin(http, deviceId, "4321", "demo-token-102"); });
    ASSERT_TRUE(err) << c.status;
    EXPECT_EQ(err->kind, c.kind) << c.status << c.body.dump();
    EXPECT_EQ(err->messageKey, QString(c.key)) << c.status << c.body.dump();
    EXPECT_EQ(backend.queuedCount(), 0) << c.status << c.body.dump();
  }
  // A malformed refusal body is no PIN refusal: after the renewed token is
  // refused the same way, the session is over. (The 403 above ended the
  // session: sign in again first.)
  signIn("102");
  for (int n = 0; n < 2; ++n)
    backend.enqueue("POST", "/api/auth/user/pos-pin/verify", vtest::FakeResponse::raw(401, "{not json"));
  auto err = failureOf([&] { return repo.verifyPin(http, deviceId, "4321", "demo-token-102"); });
  ASSERT_TRUE(err);
  EXPECT_EQ(err->kind, PosPinErrorKind::sessionExpired);
}

TEST_F(PosPinRepoTest, StaleTokenThatCannotBeRenewedReadsAsNoConnection)
{
  // The PIN screen then checks the PIN offline instead of ending the session.
  backend.removeRoute("POST", "/api/auth/user/refresh");
  backend.enqueue("POST", "/api/auth/user/pos-pin/verify", vtest::FakeResponse::json(401, {{"code", "token_expired"}}));
  auto err = failureOf([&] { return repo.verifyPin(http, deviceId, "4321", "demo-token-102"); });
  ASSERT_TRUE(err);
  EXPECT_EQ(err->kind, PosPinErrorKind::network);
}

TEST_F(PosPinRepoTest, NoAnswerIsNetwork)
{
  backend.stop();
  auto err = failureOf([&] { return repo.verifyPin(http, deviceId, "4321", "demo-token-102"); });
  ASSERT_TRUE(err);
  EXPECT_EQ(err->kind, PosPinErrorKind::network);
}

TEST_F(PosPinRepoTest, VerifyGivesUpAfterFiveSecondsOfClockTime)
{
  vtest::FakeResponse slow = vtest::FakeResponse::json(200, {{"ok", true}});
  slow.delayMs = 60000;
  backend.enqueue("POST", "/api/auth/user/pos-pin/verify", slow);
  vel::FakeClock clock;
  auto verify = vtest::start([&] { return repo.verifyPin(http, deviceId, "4321", "demo-token-102"); });
  ASSERT_TRUE(backend.waitForRequestsTo("/api/auth/user/pos-pin/verify", 1));
  clock.advance(4999);
  EXPECT_FALSE(verify->done);
  clock.advance(1);
  ASSERT_TRUE(vtest::finish(verify));
  const auto err = verify->errorAs<PosPinError>();
  ASSERT_TRUE(err);
  EXPECT_EQ(err->kind, PosPinErrorKind::timeout);
  EXPECT_EQ(err->messageKey, "pos_pin_err_timeout");
}

}  // namespace

}  // namespace pintest
