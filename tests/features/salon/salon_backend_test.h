#pragma once
// The salon's states against the fake back end on the salon seed, with the
// client of a signed-in cashier, in English.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "auth_routes.h"
#include "test_support.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/salon/domain/salon_records.h"
#include "memory_prefs.h"
#include "salon_routes.h"
#include "store_kinds.h"

namespace vtest {

class SalonBackendTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vel::I18n::instance().setCurrentLanguage("en");
    ASSERT_TRUE(backend.loadSeed(storeSeedPath(QStringLiteral("salon"))));
    installAuthRoutes(backend);
    installSalonRoutes(backend);
    ASSERT_TRUE(startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102")).waitForFinished();
  }
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  // The appointment as the back end holds it now.
  vel::AppointmentModel stored(const char* id)
  {
    for (const nlohmann::ordered_json& a : backend.seed()["appointments"])
      if (a.value("id", "") == id) return vel::AppointmentModel::fromJson(a);
    return {};
  }

  MemoryPrefs prefs;
  FakeBackend backend;
  vel::HttpHelper http{prefs};
};

}  // namespace vtest
