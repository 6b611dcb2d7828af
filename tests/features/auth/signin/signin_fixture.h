#pragma once
// Shared set-up of the sign-in tests: an in-memory preference store, the fake
// back end with its sign-in routes, the HTTP helper pointed at it, a
// recording navigator and a session end of its own.
#include <QCoroTask>
#include <gtest/gtest.h>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "client_start.h"
#include "core/env/app_info.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/network/http_helper.h"
#include "core/routes/navigation.h"
#include "core/session/session_end.h"
#include "fake_backend.h"
#include "features/auth/domain/sign_in_hand_over.h"
#include "test_doubles.h"
#include "test_support.h"

namespace signin_test {

class SignInFixture : public ::testing::Test {
 protected:
  void SetUp() override
  {
    prefs.initInMemory();
    installRoutes();
    ASSERT_TRUE(vtest::startClientOn(backend, http, {.waitForIdentity = true}));
  }
  void TearDown() override
  {
    qunsetenv("VELMORA_API_BASE_URL");
  }

  // Runs a task to its end, spinning the event loop. It blocks until the
  // end (a hang is the test's time-out): the body may write the test's
  // locals, so nothing may return before it has finished.
  template <class F>
  void run(F body)
  {
    vtest::resultOf(std::move(body));
  }

  // The PIN and flow tests add the PIN routes.
  virtual void installRoutes() { vtest::installLoginRoutes(backend); }

  std::optional<QString> pref(const char* key) { return prefs.getDataString(QString::fromLatin1(key)); }

  vtest::FakeBackend backend;
  // The helper the sign-in parts are given, which SetUp points at the fake
  // back end (no events installed: nobody is told). Declared before what the
  // tests hand it to, so it outlives them.
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vtest::RecordingNavigation nav{QStringLiteral("/LoginScreen")};
  // The session end the views sign out through, as the root makes it (no
  // reset steps of a till).
  std::shared_ptr<vel::SessionEnd> sessionEnd = std::make_shared<vel::SessionEnd>(prefs);
  // The package information the sign-in and pairing bodies carry.
  vel::AppInfo appInfo{&vtest::testPackage};
};

}  // namespace signin_test
