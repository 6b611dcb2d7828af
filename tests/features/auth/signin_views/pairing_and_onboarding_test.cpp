// Pairing a waiting device by code and completing onboarding, against the
// fake back end.
#include <QAbstractItemModelTester>
#include <QCoroTask>

#include "../signin/signin_fixture.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/env/device_identity.h"
#include "features/auth/presentation/signin_views/pair_device_model.h"
#include "features/onboarding/presentation/onboarding_view_model.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Runs the pairing model and the onboarding view model against the fake back end and checks both
// what they report and which requests arrived. Neither fixture installs routes, so a test that
// needs an answer registers it before it submits. Pairing goes from setCode through submitAsync to
// a POST, then to the paired signal or an error key. Onboarding ends in a route change, which the
// second fixture records.
class PairingTest : public signin_test::SignInFixture {
 protected:
  void installRoutes() override {}
  QList<vtest::FakeRequest> pairs() const { return backend.requestsTo("/api/pos-devices/pair", "POST"); }
};

TEST_F(PairingTest, ArabicDigitsWithHyphensAreSentAsSixAsciiDigits)
{
  backend.reply("POST", "/api/pos-devices/pair", 200, Json{{"ok", true}});
  PairDeviceModel m{appInfo};
  m.setHttp(&http);
  m.setPrefs(&prefs);
  int paired = 0;
  QObject::connect(&m, &PairDeviceModel::paired, [&] { ++paired; });
  // The model keeps the text as typed, so code() still returns Arabic digits and hyphens; only the
  // request body carries the ASCII form, 123456.
  m.setCode(QString::fromUtf8("١٢-٣٤-٥٦"));
  EXPECT_EQ(m.code(), QString::fromUtf8("١٢-٣٤-٥٦"));
  EXPECT_TRUE(QCoro::waitFor(m.submitAsync()));
  EXPECT_EQ(paired, 1);
  ASSERT_EQ(pairs().size(), 1);
  const vtest::FakeRequest req = pairs()[0];
  const Json body = req.json();
  std::vector<std::string> keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  // Guards the iterator arithmetic below, which needs at least six keys. The order can be checked
  // because ordered_json keeps keys as they were inserted.
  ASSERT_GE(keys.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 6),
            (std::vector<std::string>{"code", "device_id", "app", "platform", "form_factor", "screen_sw_dp"}));
  // Only the first six keys and the last have a fixed place here; mac_address lies somewhere
  // between them.
  EXPECT_EQ(keys.back(), "app_version");
  EXPECT_EQ(body["code"], "123456");
  EXPECT_EQ(body["device_id"], http.deviceId()->toStdString());
  EXPECT_EQ(body["app"], "pos");
  EXPECT_EQ(body["platform"], "windows");
  EXPECT_TRUE(body["screen_sw_dp"].is_number_integer());
  // The address is derived from the device id, so the two fields of one request must agree.
  EXPECT_EQ(body["mac_address"], DeviceIdentity::pseudoMacFor(*http.deviceId()).toStdString());
  EXPECT_EQ(body["app_version"], "2.5.0+77");
  EXPECT_FALSE(req.hasHeader("Authorization"));
}

TEST_F(PairingTest, FormatErrorsSendNothingAndUpperCaseCannotBeTyped)
{
  PairDeviceModel m{appInfo};
  m.setHttp(&http);
  m.setPrefs(&prefs);
  // One digit short, nothing at all, and text that the typing filter lets through but that holds
  // no digit.
  for (const char* code : {"12345", "", "ab-cd"}) {
    m.setCode(code);
    EXPECT_FALSE(QCoro::waitFor(m.submitAsync())) << code;
    EXPECT_EQ(m.error(), "pairDevice.errFormat") << code;
  }
  // Capitals are dropped as the text is set, so only 123 is left.
  m.setCode("ABC123");
  EXPECT_EQ(m.code(), "123");
  EXPECT_TRUE(pairs().isEmpty());
}

TEST_F(PairingTest, RefusalsStayInTheDialogAndOnlyOneSubmitRunsAtATime)
{
  struct Case {
    const char* name;
    vtest::FakeResponse response;
    const char* message;
  } cases[] = {
      {"throttled", vtest::FakeResponse::json(429, Json::object()), "pairDevice.errThrottle"},
      {"server error", vtest::FakeResponse::json(500, {{"message", "boom"}}), "pairDevice.errGeneric"},
      {"expired", vtest::FakeResponse::json(422, {{"code", "code_expired"}}), "pairDevice.errExpired"},
  };
  for (auto& c : cases) {
    backend.enqueue("POST", "/api/pos-devices/pair", c.response);
    // A new model for each case, so an error left by the case before cannot satisfy the check.
    PairDeviceModel m{appInfo};
    m.setHttp(&http);
    m.setPrefs(&prefs);
    // Seven digits are not a format error: the last six are sent, so 1234567 goes out as 234567,
    // checked after the loop.
    m.setCode("1234567");
    EXPECT_FALSE(QCoro::waitFor(m.submitAsync())) << c.name;
    EXPECT_EQ(m.error(), c.message) << c.name;
    EXPECT_FALSE(m.busy());
  }
  EXPECT_EQ(pairs().last().json()["code"], "234567");

  auto slow = vtest::FakeResponse::json(200, Json::object());
  // The delay holds the first submit open long enough for the second to meet a busy model.
  slow.delayMs = 200;
  backend.enqueue("POST", "/api/pos-devices/pair", slow);
  // Forgets the three refused requests, so that the final count covers this model alone.
  backend.clearRequests();
  PairDeviceModel m{appInfo};
  m.setHttp(&http);
  m.setPrefs(&prefs);
  m.setCode("654321");
  // Starts the request without waiting for it, unlike submitAsync under waitFor; busy must already
  // be set on return.
  m.submit();
  EXPECT_TRUE(m.busy());
  EXPECT_FALSE(QCoro::waitFor(m.submitAsync()));  // ignored while busy
  ASSERT_TRUE(backend.waitForRequestsTo("/api/pos-devices/pair", 1));
  bool paired = false;
  QObject::connect(&m, &PairDeviceModel::paired, [&] { paired = true; });
  ASSERT_TRUE(vtest::waitUntil([&] { return paired; }));
  EXPECT_EQ(pairs().size(), 1);
}

TEST_F(PairingTest, NoAnswerAtAllIsANetworkError)
{
  vtest::FakeResponse dropped;
  dropped.dropWithoutResponse = true;
  // The network layer may send a request again once when the connection
  // closes under it: every attempt is dropped.
  backend.on("POST", "/api/pos-devices/pair", [dropped](const vtest::FakeRequest&) { return dropped; });
  PairDeviceModel m{appInfo};
  m.setHttp(&http);
  m.setPrefs(&prefs);
  m.setCode("123456");
  EXPECT_FALSE(QCoro::waitFor(m.submitAsync()));
  // A lost connection has its own message, apart from the generic one that a 500 answer gives.
  EXPECT_EQ(m.error(), "pairDevice.errNetwork");
}

// Records each location the router reports, so a test can check both where the screen went and
// that it went there once.
class OnboardingTest : public signin_test::SignInFixture {
 protected:
  void installRoutes() override {}
  QList<vtest::FakeRequest> completions() const
  {
    return backend.requestsTo("/api/store/onboarding/complete", "POST");
  }
  // The router the screen goes on through, and where it was sent.
  AppRouter router{prefs};
  QStringList routed;
  // Members are initialised in declaration order, so this connection must stay below the router it
  // listens to and the list it fills.
  QMetaObject::Connection following =
      QObject::connect(&router, &AppRouter::locationChanged, [this] { routed << router.location(); });
};

TEST_F(OnboardingTest, WithoutATokenOnlyThePreferenceIsSetAndTheScreenMovesOn)
{
  OnboardingViewModel vm;
  vm.setHttp(&http);
  vm.setPrefs(&prefs);
  vm.setRouter(&router);
  // Fatal mode aborts the run as soon as the slides model breaks the item model contract.
  QAbstractItemModelTester tester(vm.slides(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  // The last slide is the one whose Next finishes.
  ASSERT_EQ(vm.slides()->rowCount(), vm.count());
  // Two steps from the first slide must reach the last one, so adding or removing a slide breaks
  // this test.
  vm.next();
  vm.next();
  ASSERT_TRUE(vm.last());
  vm.next();  // "Get Started"
  ASSERT_TRUE(vtest::waitUntil([&] { return !routed.isEmpty(); }));
  EXPECT_EQ(routed, QStringList{"/layoutScreen"});
  EXPECT_EQ(prefs.getDataBool("is_onboarding_completed"), true);
  EXPECT_TRUE(completions().isEmpty());
  EXPECT_TRUE(vm.finishing());  // stays set
}

TEST_F(OnboardingTest, ARefusedCompletionStillLeavesAndTwoPressesSendOneCall)
{
  // The token decides whether completion is reported at all; it also becomes the bearer value
  // checked below.
  prefs.putString("token", "tok-9");
  backend.reply("POST", "/api/store/onboarding/complete", 500, Json{{"message", "down"}});
  EXPECT_FALSE(QCoro::waitFor(OnboardingService::complete(http, prefs)));
  // The direct call above has already reached the back end and must not count towards the view
  // model's single request.
  backend.clearRequests();

  OnboardingViewModel vm;

  vm.setHttp(&http);
  vm.setPrefs(&prefs);
  vm.setRouter(&router);
  vm.back();  // nothing before the first slide
  EXPECT_EQ(vm.index(), 0);
  vm.finish();  // Skip
  vm.finish();
  // After finish, next must neither send a second completion nor route again.
  vm.next();
  ASSERT_TRUE(vtest::waitUntil([&] { return !routed.isEmpty(); }));
  EXPECT_EQ(routed, QStringList{"/layoutScreen"});
  ASSERT_EQ(completions().size(), 1);
  EXPECT_EQ(completions()[0].header("Authorization"), "Bearer tok-9");
  // The body is an empty JSON object, not an empty payload.
  EXPECT_EQ(completions()[0].json(), Json::object());

  // The same call now returns true, which shows that the earlier false came from the refusal.
  backend.reply("POST", "/api/store/onboarding/complete", 200, Json{{"ok", true}});
  EXPECT_TRUE(QCoro::waitFor(OnboardingService::complete(http, prefs)));
}

}  // namespace

}  // namespace vel
