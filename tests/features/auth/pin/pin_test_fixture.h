#pragma once
// Shared set-up of the PIN tests: in-memory preferences, the fake back end
// with the sign-in and PIN routes, the shared HTTP client pointed at it, and
// a signed-in demo cashier.
#include <QCoroFuture>
#include <QCoroTask>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "auth_routes.h"
#include "core/env/app_info.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/network/http_helper.h"
#include "core/routes/navigation.h"
#include "core/session/device_identity.h"
#include "core/session/session_end.h"
#include "fake_backend.h"
#include "features/auth/data/models/login_model.h"
#include "features/auth/data/offline_pin_verifier.h"
#include "features/auth/data/pin_handover.h"
#include "future_wait.h"
#include "test_support.h"

namespace pintest {

using Json = nlohmann::ordered_json;

inline QCoro::Task<vel::PackageInfo> testPackage() { co_return vel::PackageInfo{"Velmora", "2.5.0", "77"}; }

class FakeNavigation : public vel::Navigation {
 public:
  bool isMounted() const override { return mounted; }
  QString currentPath() const override { return path; }
  void go(const QString& location) override
  {
    gone << location;
    path = location;
  }
  bool mounted = true;
  QString path = "/pinCodeScreen";
  QStringList gone;
};

class PinFixture : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vel::CacheHelper::initInMemoryForTesting();
    vel::CachingData::instance().resetForTesting();
    vel::DeviceIdentity::resetForTesting();
    vel::AppInfo::setLoaderForTesting(&testPackage);
    vel::SessionEnd::resetForTesting();
    vel::AccountReset::clearStepsForTesting();
    vel::PinHandover::resetForTesting();
    vel::HttpHelper::hooks() = {};
    vtest::installLoginRoutes(backend);
    vtest::installPinRoutes(backend);
    ASSERT_TRUE(backend.start());
    qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
    vel::HttpHelper::resetForTesting();
    vel::HttpHelper::init();
    ASSERT_TRUE(vtest::waitUntil([] { return vel::HttpHelper::deviceId() && vel::HttpHelper::appVersion(); }));
    deviceId = *vel::HttpHelper::deviceId();
    vel::Navigation::install(&nav);
    signIn("102");
  }

  void TearDown() override
  {
    vel::Navigation::install(nullptr);
    vel::HttpHelper::resetForTesting();
    vel::AppInfo::setLoaderForTesting({});
    qunsetenv("VELMORA_API_BASE_URL");
  }

  // The cached user and token of a seed user, as a sign-in leaves them.
  void signIn(const QString& userId)
  {
    Json model = {{"access_token", ("demo-token-" + userId).toStdString()},
                  {"user", {{"id", userId.toInt()}, {"name_en", "Demo"}, {"store", {{"id", 1}}}}}};
    vel::LoginModel m = vel::LoginModel::fromJson(model);
    settled(vel::CacheHelper::putString("token", "demo-token-" + userId));
    settled(vel::CachingData::instance().cacheUserDataInfo(m));
  }

  Json& seedUser(const QString& id)
  {
    for (auto& u : backend.seed()["users"])
      if (QString::fromStdString(u["id"].dump()) == id) return u;
    throw std::runtime_error("no such user");
  }

  vtest::FakeBackend backend;
  FakeNavigation nav;
  QString deviceId;
};

}  // namespace pintest
