#pragma once
// Shared set-up of the PIN tests: the sign-in tests' set-up with the PIN
// routes as well, and a signed-in demo cashier.
#include <QCoroFuture>
#include <QCoroTask>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../signin/signin_fixture.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/models/login_model.h"
#include "features/auth/data/offline_pin_verifier.h"
#include "future_wait.h"

namespace pintest {

using Json = nlohmann::ordered_json;

class PinFixture : public signin_test::SignInFixture {
 protected:
  void SetUp() override
  {
    nav.path = QStringLiteral("/pinCodeScreen");
    SignInFixture::SetUp();
    if (HasFatalFailure()) return;
    deviceId = *http.deviceId();
    signIn("102");
  }
  void installRoutes() override { vtest::installAuthRoutes(backend); }

  // The cached user and token of a seed user, as a sign-in leaves them.
  void signIn(const QString& userId)
  {
    Json model = {{"access_token", ("demo-token-" + userId).toStdString()},
                  {"user", {{"id", userId.toInt()}, {"name_en", "Demo"}, {"store", {{"id", 1}}}}}};
    vel::LoginModel m = vel::LoginModel::fromJson(model);
    settled(prefs.putString("token", "demo-token-" + userId));
    settled(vel::CachingData::cacheUserDataInfo(prefs, m));
  }

  Json& seedUser(const QString& id)
  {
    for (auto& u : backend.seed()["users"])
      if (QString::fromStdString(u["id"].dump()) == id) return u;
    throw std::runtime_error("no such user");
  }

  QString deviceId;
};

}  // namespace pintest
