// Signing the device out: what the back end is told, in which order, that
// no step of it holds the others up, and what the device forgets.
#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/network/http_helper.h"
#include "core/env/device_identity.h"
#include "core/time/clock.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/menu/data/till_catalogs.h"
#include "fake_backend.h"
#include "test_support.h"

namespace vel {
using json = nlohmann::ordered_json;

namespace {

const QString kLogout = "/api/auth/user/logout";
const QString kDeviceToken = "/api/store/notifications/device-token/55";

// A push service whose token drop the test scripts.
class ScriptedPushTokenDrop final : public PushTokenDrop {
 public:
  std::function<QCoro::Task<void>()> drop;
  QCoro::Task<void> deleteToken() override { return drop(); }
};

LayoutServices pushServices(std::shared_ptr<PushTokenDrop> push) {
  LayoutServices services;
  services.pushToken = std::move(push);
  return services;
}

class LayoutLogoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    backend.reply("POST", "/api/auth/user/logout", 200, json{{"message", "ok"}});
    backend.reply("DELETE", "/api/store/notifications/device-token/:id", 200, json::object());
    // Records how many back-end calls had arrived when the push token went.
    push->drop = [this]() -> QCoro::Task<void> {
      pushDeletedAfter.append(int(backend.requests().size()));
      co_return;
    };
    for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"token", "tok"}, {"branchId", "7"}, {"userdata", "{}"}, {"current_shift_data", "{}"},
             {"fcm_device_row_id", "55"}, {"lang", "en"}})
      prefs.putString(k, v).waitForFinished();
  }
  // Runs the sign-out; the device side is done when it returns.
  void logout() {
    QCoro::waitFor(cubit.logout());
    EXPECT_EQ(cubit.state().session, LayoutCubitState::Session::loggedOut);
  }

  FakeClock clock;
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  std::shared_ptr<ScriptedPushTokenDrop> push = std::make_shared<ScriptedPushTokenDrop>();
  LayoutCubit cubit{http, prefs, pushServices(push), TillCatalogs{http, prefs}};
  QList<int> pushDeletedAfter;
};

TEST_F(LayoutLogoutTest, TellsTheBackEndInOrderThenDeletesThePushTokenAndForgetsTheSession) {
  logout();
  for (const char* k : {"token", "branchId", "userdata", "current_shift_data", "fcm_device_row_id"})
    EXPECT_FALSE(prefs.getDataString(k)) << k;
  EXPECT_EQ(prefs.getDataString("lang"), "en");

  ASSERT_TRUE(vtest::waitUntil([&] { return !pushDeletedAfter.isEmpty(); }));
  const auto all = backend.requests();
  ASSERT_EQ(all.size(), 2);
  EXPECT_EQ(pushDeletedAfter, QList<int>{2});
  EXPECT_EQ(all[0].method, "POST");
  EXPECT_EQ(all[0].path, kLogout);
  EXPECT_EQ(all[0].header("Authorization"), "Bearer tok");
  const json body = all[0].json();
  EXPECT_EQ(QString::fromStdString(body.value("device_id", "")), QCoro::waitFor(DeviceIdentity::id(prefs)));
  EXPECT_EQ(QString::fromStdString(body.value("mac_address", "")), QCoro::waitFor(DeviceIdentity::pseudoMac(prefs)));
  EXPECT_EQ(all[1].method, "DELETE");
  EXPECT_EQ(all[1].path, kDeviceToken);
  EXPECT_EQ(all[1].header("Authorization"), "Bearer tok");
}

TEST_F(LayoutLogoutTest, WithoutARegistrationIdOnlyThePushTokenFollows) {
  prefs.removeData("fcm_device_row_id").waitForFinished();
  logout();
  ASSERT_TRUE(vtest::waitUntil([&] { return !pushDeletedAfter.isEmpty(); }));
  EXPECT_EQ(pushDeletedAfter, QList<int>{1});
  EXPECT_TRUE(backend.requestsTo(kDeviceToken).isEmpty());
}

TEST_F(LayoutLogoutTest, FailedOrSilentStepsHoldNothingUp) {
  // The sign-out is refused and the registration delete never answers: the
  // device is still signed out at once, and each later step starts no later
  // than 5 s after the one before.
  backend.reply("POST", "/api/auth/user/logout", 500, json{{"message", "boom"}});
  vtest::FakeResponse silent = vtest::FakeResponse::json(200, json::object());
  silent.delayMs = 600'000;
  backend.enqueue("DELETE", "/api/store/notifications/device-token/55", silent);
  logout();
  ASSERT_TRUE(backend.waitForRequestsTo(kDeviceToken, 1));
  EXPECT_TRUE(pushDeletedAfter.isEmpty());
  clock.advance(4'999);
  QCoreApplication::processEvents();
  EXPECT_TRUE(pushDeletedAfter.isEmpty());
  clock.advance(1);
  ASSERT_TRUE(vtest::waitUntil([&] { return !pushDeletedAfter.isEmpty(); }));
  EXPECT_FALSE(prefs.getDataString("token"));
}

TEST_F(LayoutLogoutTest, APushServiceThatThrowsIsIgnored) {
  push->drop = []() -> QCoro::Task<void> {
    throw std::runtime_error("no service");
    co_return;
  };
  logout();
  ASSERT_TRUE(backend.waitForRequestsTo(kDeviceToken, 1));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(prefs.getDataString("token"));
}

}  // namespace

}  // namespace vel
