/*
 * Sets up a signed-in client against a fake back end, with a small menu, for the tests built on
 * it. SetUp starts the client, installs the routes, seeds the products and only then stores the
 * sign-in, the right and the language. A test changes seeds, replies or prefs after that and
 * before it loads anything. The cubit's kept list is static, so it is dropped both before and
 * after a test.
 */
#pragma once
// A signed-in till talking to the fake back end with its availability paths.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "catalog_routes.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/stop_list/data/pending_ops_queue.h"
#include "features/stop_list/data/stock_records.h"
#include "features/stop_list/presentation/stock_screen_cubit.h"
#include "stop_list_routes.h"
#include "test_support.h"

namespace sltest {

using namespace vel;

using Json = nlohmann::ordered_json;

// Three products; the second has a size group with two options.
inline Json menuProducts() {
  // Tests lean on these details: "Lat" matches only product 2, category 2 holds only product 3,
  // and product 3 arrives already sold out with a resume time.
  return Json::parse(R"([
    {"id": 1, "name": "Espresso", "name_ar": "إسبريسو", "name_en": "Espresso", "price": "9",
     "category": {"id": 1, "name": "Coffee"}},
    {"id": 2, "name": "Latte", "name_ar": "لاتيه", "name_en": "Latte", "price": "14.5",
     "category": {"id": 1, "name": "Coffee"},
     "option_groups": [{"id": 9, "name_en": "Size", "name_ar": "الحجم",
                        "options": [{"id": 21, "name_en": "Small", "name_ar": "صغير"},
                                    {"id": 22, "name_en": "Large", "name_ar": "كبير"}]}]},
    {"id": 3, "name": "Date cake", "name_ar": "كيكة التمر", "name_en": "Date cake", "price": "18",
     "category": {"id": 2, "name": "Sweets"}, "stock_status": "sold_out_today",
     "resume_at": "2026-01-02T05:00:00Z"}
  ])");
}

class StopListFixture : public ::testing::Test {
 protected:
  // The client must be running first, because the routes and the seed are put on that back end.
  void SetUp() override {
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    vtest::installCatalogRoutes(backend);
    vtest::installStopListRoutes(backend);
    backend.seed()["products"] = menuProducts();
    for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"token", "tok"}, {"storeId", "1"}, {"branchId", "11"}, {"lang", "en"}})
      prefs.putString(k, v).waitForFinished();
    prefs.putBool("can_manage_availability", true).waitForFinished();
    I18n::instance().setCurrentLanguage("en");
    vel::StockScreenCubit::forgetKeptList();
  }
  void TearDown() override {
    vel::StockScreenCubit::forgetKeptList();
  }

  // Store and branch match the ones stored in SetUp.
  static vel::OpScope scope() { return {"1", "11", "5"}; }
  vel::PendingOp op(const char* kind, const char* id, const char* state) const { return {kind, id, state, scope()}; }

  // The (method, path) of every request to a stop path, in order.
  QStringList stopCalls() const {
    // Takes stops (POST) and resumes (DELETE) alike, so an empty list shows that neither was sent.
    // Reads of the stop list end in another path and are not counted.
    QStringList out;
    for (const auto& r : backend.requests())
      if (r.path.endsWith("/stop")) out << QString::fromLatin1(r.method) + " " + r.path;
    return out;
  }

  vtest::FakeBackend backend;
  // Declared before the helper, which is built on it and goes first.
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
};

}  // namespace sltest
