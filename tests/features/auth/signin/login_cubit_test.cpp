// LoginCubit in both modes against the fake back end: the exact bodies, the
// success writes, and the refusals replayed locally for their time.
#include "features/auth/presentation/login_cubit.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"

#include <QCoroFuture>

#include "core/env/device_identity.h"
#include "features/auth/data/offline_pin_verifier.h"
#include "core/time/clock.h"
#include "signin_fixture.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Tells a replayed refusal from a sent one by counting what reached the fake back end: login()
// runs an attempt to its end, and loginCalls() then shows whether it made a request.
class LoginCubitTest : public signin_test::SignInFixture {
 protected:
  int loginCalls(const char* path) const { return int(backend.requestsTo(QString::fromLatin1(path), "POST").size()); }

  void login(LoginCubit& c)
  {
    run([&c]() { return c.login(); });
  }

  void useEmail(LoginCubit& c, const QString& email, const QString& password)
  {
    // On a store without login_mode_v1 the cubit starts in employee mode, so without this switch
    // the attempt would go out as an employee sign-in.
    c.setEmployeeMode(false);
    c.email = email;
    c.password = password;
  }
};

TEST_F(LoginCubitTest, EmailSignInSendsTheExactBodyAndWritesEverything)
{
  LoginCubit c{http, prefs, appInfo};
  useEmail(c, "Owner@Demo.test ", "demo-owner-pass");
  backend.seed()["users"][0]["email"] = "Owner@Demo.test";
  // A branch of the user's own settles the choice, so branchId becomes "11" below. Without one the
  // key is removed, as SeveralBranchesWithoutAUserBranchRemoveTheKey shows.
  backend.seed()["users"][0]["branch_id"] = 11;
  login(c);
  ASSERT_EQ(c.state().kind, LoginState::Kind::success);

  const auto reqs = backend.requestsTo("/api/auth/user/login", "POST");
  ASSERT_EQ(reqs.size(), 1);
  const Json body = reqs[0].json();
  std::vector<std::string> keys;
  // ordered_json keeps keys in the order they arrived, where plain nlohmann::json would sort them,
  // so the comparison fails on a moved key as well as on a missing or added one.
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  const std::vector<std::string> expected = {"email", "password", "mac_address", "app", "device_id", "platform",
                                             "device_name", "form_factor", "screen_sw_dp", "device_model",
                                             "device_manufacturer", "os_version", "app_version"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(body["email"], "Owner@Demo.test");  // trimmed, capitals kept
  EXPECT_EQ(body["app"], "pos");
  EXPECT_EQ(body["platform"], "windows");
  EXPECT_EQ(body["device_id"], http.deviceId()->toStdString());
  EXPECT_EQ(body["mac_address"], DeviceIdentity::pseudoMacFor(*http.deviceId()).toStdString());
  EXPECT_TRUE(body["screen_sw_dp"].is_number_integer());
  EXPECT_EQ(body["app_version"], "2.5.0+77");
  EXPECT_FALSE(reqs[0].hasHeader("Authorization"));

  EXPECT_EQ(pref("login_mode_v1"), "email");
  EXPECT_EQ(pref("token"), "demo-token-101");
  EXPECT_EQ(pref("last_store_code_v1"), "CAFE42");
  EXPECT_EQ(pref("storeId"), "1");
  EXPECT_EQ(pref("branchId"), "11");
  EXPECT_TRUE(pref("branches")->contains("Airport"));
  EXPECT_EQ(prefs.getDataBool("is_onboarding_completed"), true);
  EXPECT_EQ(prefs.getDataBool("can_manage_availability"), false);
  EXPECT_FALSE(prefs.getKeys().contains("pending_password_change_token"));
  ASSERT_TRUE(CachingData::getCachedUserData(prefs));
  EXPECT_EQ(CachingData::getCachedUserData(prefs)->user->id, "101");
}

TEST_F(LoginCubitTest, EmployeeSignInSendsCredentialsTrimmedAndPinAsTyped)
{
  LoginCubit c{http, prefs, appInfo};
  EXPECT_TRUE(c.isEmployeeMode());  // absent mode means employee
  c.storeCode = " CAFE42 ";
  c.employeeCode = "1001 ";
  c.pin = "4321";
  login(c);
  ASSERT_EQ(c.state().kind, LoginState::Kind::success);
  const Json body = backend.requestsTo("/api/auth/user/employee-login", "POST").at(0).json();
  EXPECT_EQ(body.begin().key(), "store_code");
  EXPECT_EQ(body["store_code"], "CAFE42");
  EXPECT_EQ(body["employee_code"], "1001");
  EXPECT_EQ(body["pin"], "4321");
  EXPECT_FALSE(body.contains("email"));
  EXPECT_EQ(pref("login_mode_v1"), "employee");
  // The single branch of the reply becomes the branch.
  EXPECT_EQ(pref("branchId"), "11");
  EXPECT_EQ(pref("token"), "demo-token-102");
  // The next sign-in screen offers the store code again.
  LoginCubit next{http, prefs};
  EXPECT_EQ(next.storeCode, "CAFE42");
}

// The PIN an employee sign-in sent is kept for the offline check once the
// back end accepted it, unless it is a temporary PIN the PIN screen replaces
// next; an e-mail sign-in sends no PIN and keeps none.
TEST_F(LoginCubitTest, AnAcceptedEmployeePinIsKeptForTheOfflineCheck)
{
  struct Case {
    const char* what;
    bool employee;
    bool mustChange;
    bool kept;
  };
  const Case cases[] = {
      {"employee sign-in", true, false, true},
      {"employee sign-in with a PIN to replace", true, true, false},
      {"e-mail sign-in", false, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    backend.seed()["users"][1]["pos_pin_must_change"] = k.mustChange;
    // A store of the case's own: no till secret, no record, no device id yet.
    vtest::MemoryPrefs store;
    LoginCubit c{http, store, appInfo};
    if (k.employee) {
      c.setEmployeeMode(true);
      c.storeCode = "CAFE42";
      c.employeeCode = "1001";
      c.pin = "4321";
    } else {
      useEmail(c, "owner@demo.test", "demo-owner-pass");
    }
    login(c);
    ASSERT_EQ(c.state().kind, LoginState::Kind::success);
    const QString userId = k.employee ? QStringLiteral("102") : QStringLiteral("101");
    EXPECT_EQ(CachingData::getCachedUserData(store)->user->id, userId);
    if (!k.kept) {
      // A save makes the till's secret before anything else, at once.
      EXPECT_FALSE(store.getDataString(OfflinePinVerifier::kSecretKey));
      EXPECT_FALSE(store.getDataString(OfflinePinVerifier::kPrefKey));
      continue;
    }
    // The record may be written after login() has returned, so its arrival is waited for; a plain
    // check here could run too early.
    ASSERT_TRUE(vtest::waitUntil([&] { return store.getDataString(OfflinePinVerifier::kPrefKey).has_value(); }));
    const QString deviceId = vtest::resultOf([&] { return DeviceIdentity::id(store); });
    // The wrong PIN goes first: it shows that the record tells PINs apart, and the success after
    // it shows that one failed try does not lock the check.
    EXPECT_EQ(vtest::resultOf([&] { return OfflinePinVerifier::verify(store, deviceId, QStringLiteral("1234"), userId); }),
              OfflineVerifyResult::wrongPin);
    EXPECT_EQ(vtest::resultOf([&] { return OfflinePinVerifier::verify(store, deviceId, QStringLiteral("4321"), userId); }),
              OfflineVerifyResult::success);
  }
}

TEST_F(LoginCubitTest, AvailabilityRightsNeedTheExactPermissionName)
{
  struct Case {
    const char* what;
    Json names;
    bool manage;
    bool busy;
  };
  // Names must match as a whole: manage_availability_view contains a right and manage_avail begins
  // one, yet neither grants it. The first row also shows that manage_availability alone sets both
  // flags, while branch_busy_toggle sets only its own.
  const Case cases[] = {
      {"manage exact", {"manage_availability"}, true, true},
      {"busy exact", {"orders_view", "branch_busy_toggle"}, false, true},
      {"names containing them", {"manage_availability_view", "no_branch_busy_toggle_x"}, false, false},
      {"a prefix of them", {"manage_avail", "branch_busy"}, false, false},
      {"absent", Json::array(), false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The cases share the fixture's store. The first leaves true in both keys, which could pass
    // for a value the second case had failed to write.
    prefs.removeData("can_manage_availability");
    prefs.removeData("can_branch_busy_toggle");
    backend.seed()["users"][0]["permission_names"] = k.names;
    LoginCubit c{http, prefs, appInfo};
    useEmail(c, "owner@demo.test", "demo-owner-pass");
    login(c);
    ASSERT_EQ(c.state().kind, LoginState::Kind::success);
    EXPECT_EQ(prefs.getDataBool("can_manage_availability"), k.manage);
    EXPECT_EQ(prefs.getDataBool("can_branch_busy_toggle"), k.busy);
  }
}

TEST_F(LoginCubitTest, SeveralBranchesWithoutAUserBranchRemoveTheKey)
{
  // An old value has to be there first, or the check below would also pass if the sign-in merely
  // wrote no branch.
  prefs.putString("branchId", "99");
  LoginCubit c{http, prefs, appInfo};
  useEmail(c, "owner@demo.test", "demo-owner-pass");
  login(c);
  ASSERT_EQ(c.state().kind, LoginState::Kind::success);
  EXPECT_FALSE(prefs.getKeys().contains("branchId"));
  EXPECT_TRUE(SignInHandOver::branchChoiceNeeded(prefs));
}

TEST_F(LoginCubitTest, PendingDeviceIsReplayedLocallyForThirtySeconds)
{
  FakeClock clock(QDateTime::currentDateTimeUtc());
  backend.seed()["devices"] = {{http.deviceId()->toStdString(), "pending"}};
  LoginCubit c{http, prefs, appInfo};
  useEmail(c, "owner@demo.test", "demo-owner-pass");
  login(c);
  ASSERT_EQ(c.state().kind, LoginState::Kind::error);
  EXPECT_EQ(c.state().error.messageKey, "auth_err_device_pending_approval");
  const auto first = c.state().serial;
  login(c);
  EXPECT_EQ(loginCalls("/api/auth/user/login"), 1);
  EXPECT_EQ(c.state().kind, LoginState::Kind::error);
  EXPECT_GT(c.state().serial, first);  // shown again as a new state
  // One second past the thirty for which the refusal is replayed, so this attempt asks the back
  // end again and the count goes from 1 to 2.
  clock.advance(31'000);
  login(c);
  EXPECT_EQ(loginCalls("/api/auth/user/login"), 2);
}

TEST_F(LoginCubitTest, LockWithMinutesBlocksTheSameCredentialsOnly)
{
  FakeClock clock(QDateTime::currentDateTimeUtc());
  // Only one reply is queued, so the later attempt with the other password is answered by the
  // login route from the seed, which accepts it.
  backend.enqueue("POST", "/api/auth/user/login",
                  vtest::FakeResponse::json(423, {{"code", "account_locked"},
                                                  {"locked_until", QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODate).toStdString()}}));
  LoginCubit c{http, prefs, appInfo};
  useEmail(c, "owner@demo.test", "demo-owner-pas");
  login(c);
  ASSERT_EQ(c.state().error.kind, AuthErrorKind::accountLocked);
  // 240 s of the 300 s in locked_until have passed, so the attempt is still refused locally. This
  // is also well past the 30 s a pending device is replayed for, so the length has to come from
  // the reply.
  clock.advance(4 * 60'000);
  login(c);
  EXPECT_EQ(loginCalls("/api/auth/user/login"), 1);
  c.password = "demo-owner-pass";  // one character more: a new attempt at once
  login(c);
  EXPECT_EQ(loginCalls("/api/auth/user/login"), 2);
  EXPECT_EQ(c.state().kind, LoginState::Kind::success);
}

// One refusal as the back end answers it. Whether it is remembered is not stored in the row but
// follows from the status: the row with 403 is.
struct NotRemembered {
  const char* name;
  int status;
  Json body;
};

TEST_F(LoginCubitTest, WhichRefusalsAreRemembered)
{
  const std::vector<NotRemembered> cases = {
      {"wrong password", 401, {{"code", "invalid_credentials"}}},
      {"device conflict", 423, {{"code", "device_conflict"}}},
      {"must change without token (forbidden, 403: remembered)", 403, {{"code", "password_must_change"}}},
      {"server", 500, {{"message", "boom"}}},
      {"rate", 429, {{"message", "slow"}}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    backend.clearRequests();
    const bool remembered = k.status == 403;
    backend.enqueue("POST", "/api/auth/user/login", vtest::FakeResponse::json(k.status, k.body));
    // A refusal that is not remembered needs a reply for each of two requests: with 401 two are
    // queued and two taken, with 403 one is queued and the second attempt is replayed. A wrong
    // replay shows both in the count and in a leftover reply.
    if (!remembered) backend.enqueue("POST", "/api/auth/user/login", vtest::FakeResponse::json(k.status, k.body));
    // A new cubit for each row: the memory of a refusal is its own, so the remembered 403 does not
    // hold back the later rows, which use the same credentials.
    LoginCubit c{http, prefs, appInfo};
    useEmail(c, "owner@demo.test", "x");
    login(c);
    ASSERT_EQ(c.state().kind, LoginState::Kind::error);
    login(c);
    EXPECT_EQ(loginCalls("/api/auth/user/login"), remembered ? 1 : 2);
    EXPECT_EQ(backend.queuedCount(), 0);
  }
}

TEST_F(LoginCubitTest, MustChangeStoresThePendingTokenBeforeTheState)
{
  backend.seed()["users"][0]["must_change_password"] = true;
  LoginCubit c{http, prefs, appInfo};
  useEmail(c, " owner@demo.test ", "demo-owner-pass");
  std::optional<QString> tokenAtState;
  // Reads the store at the moment the state is announced. A check after login() could not tell
  // whether the token was written before or after the signal, and a listener may need it at once.
  QObject::connect(&c, &CubitBase::stateChanged, [&] {
    if (c.state().kind == LoginState::Kind::passwordMustChange) tokenAtState = pref("pending_password_change_token");
  });
  login(c);
  ASSERT_EQ(c.state().kind, LoginState::Kind::passwordMustChange);
  EXPECT_EQ(c.state().email, "owner@demo.test");
  EXPECT_EQ(c.state().password, "demo-owner-pass");
  EXPECT_EQ(tokenAtState, "pending-demo-token-101");
}

TEST_F(LoginCubitTest, AttemptKeyIgnoresCaseAndBlanksOfTheEmail)
{
  LoginCubit a{http, prefs}, b{http, prefs};
  a.setEmployeeMode(false);
  b.setEmployeeMode(false);
  a.email = "Owner@Demo.Test ";
  b.email = "owner@demo.test";
  a.password = b.password = "p";
  EXPECT_EQ(a.attemptKey(), b.attemptKey());
  // Passwords differ by case, so "p" and "P" are two attempts, and a refusal of one must not be
  // replayed for the other.
  b.password = "P";
  EXPECT_NE(a.attemptKey(), b.attemptKey());
}

TEST_F(LoginCubitTest, MissingDeviceFactsFailWithoutARequest)
{
  LoginCubit c{http, prefs, appInfo};
  useEmail(c, "owner@demo.test", "demo-owner-pass");
  // Replaces the source before the attempt starts. Having no facts ends the attempt with the
  // general error, and the count of zero shows that no body with gaps was sent.
  c.setDeviceFactsSource([]() -> QCoro::Task<std::optional<DeviceFacts>> { co_return std::nullopt; });
  login(c);
  EXPECT_EQ(c.state().kind, LoginState::Kind::error);
  EXPECT_EQ(c.state().error.messageKey, "auth_err_unknown");
  EXPECT_EQ(loginCalls("/api/auth/user/login"), 0);
}

TEST_F(LoginCubitTest, MalformedRepliesReadAsUnknown)
{
  // Each has status 200, so only the body can give it away: valid JSON that is no object, an
  // object whose user has the wrong type, and text that is no JSON at all.
  const std::vector<vtest::FakeResponse> replies = {
      vtest::FakeResponse::json(200, Json::array({1, 2})),
      vtest::FakeResponse::json(200, {{"user", "not an object"}}),
      vtest::FakeResponse::raw(200, "<html>"),
  };
  for (const auto& r : replies) {
    backend.enqueue("POST", "/api/auth/user/login", r);
    LoginCubit c{http, prefs, appInfo};
    useEmail(c, "owner@demo.test", "demo-owner-pass");
    login(c);
    EXPECT_EQ(c.state().kind, LoginState::Kind::error);
    EXPECT_FALSE(prefs.getKeys().contains("token"));
  }
}

TEST_F(LoginCubitTest, SecondAttemptWhileLoadingIsIgnored)
{
  // The delay keeps the first attempt loading long enough for the second to meet it, and on()
  // would answer a second request too, so the count alone decides.
  backend.on("POST", "/api/auth/user/login", [](const vtest::FakeRequest&) {
    auto r = vtest::FakeResponse::json(401, {{"code", "invalid_credentials"}});
    r.delayMs = 200;
    return r;
  });
  LoginCubit c{http, prefs, appInfo};
  useEmail(c, "owner@demo.test", "x");
  auto first = vtest::start([&] { return c.login(); });
  ASSERT_TRUE(vtest::waitUntil([&] { return c.state().kind == LoginState::Kind::loading; }));
  run([&c]() { return c.login(); });
  ASSERT_TRUE(vtest::finish(first));
  EXPECT_EQ(loginCalls("/api/auth/user/login"), 1);
}

TEST_F(LoginCubitTest, PhoneLoginDeviceBodyOrder)
{
  LoginCubit c{http, prefs, appInfo};
  Json body;
  run([&]() -> QCoro::Task<void> { body = co_await c.phoneLoginDeviceBody(); });
  std::vector<std::string> keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  ASSERT_GE(keys.size(), 7u);
  // mac_address follows device_id here, while in the e-mail body it comes before app. The keys
  // between these six and app_version are left open.
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 6),
            (std::vector<std::string>{"app", "platform", "device_id", "mac_address", "form_factor", "screen_sw_dp"}));
  EXPECT_EQ(keys.back(), "app_version");
}

}  // namespace

namespace {

TEST_F(LoginCubitTest, AHolderDeletedWhileSigningInStopsQuietly)
{
  // The screen closes (and deletes its holder) before the answer arrives.
  backend.enqueue("POST", "/api/auth/user/login", [] {
    vtest::FakeResponse r = vtest::FakeResponse::json(200, {{"access_token", "late-token"}});
    r.delayMs = 150;
    return r;
  }());
  auto c = std::make_unique<LoginCubit>(http, prefs);
  useEmail(*c, "owner@demo.test", "demo-owner-pass");
  // Held here and not passed to run(), which would block until the end and leave no moment to
  // delete the cubit.
  auto t = c->login();
  // Without this wait the cubit could be gone before the request left, and the late answer would
  // not be tested.
  ASSERT_TRUE(backend.waitForRequestsTo("/api/auth/user/login", 1));
  // Deletes the cubit while its coroutine is suspended on the reply. The task must still end, and
  // the late token must not reach the store.
  c.reset();
  ASSERT_TRUE(vtest::waitUntil([&] { return t.isReady(); }));
  EXPECT_FALSE(pref("token"));
}

}  // namespace

}  // namespace vel
