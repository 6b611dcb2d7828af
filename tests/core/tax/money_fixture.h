#pragma once
// Shared set-up of the money tests: a fresh preference store, no tax rules
// held, an empty invoice, a fixed local date, and a signed-in user whose
// store and branch carry the tax settings a test wants.
#include <QtCore/QDateTime>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/helpers/caching_data.h"
#include "core/money/decimal.h"
#include "core/network/http_helper.h"
#include "core/tax/pos_tax_rules.h"
#include "core/time/clock.h"
#include "features/sale/invoice_controller.h"

namespace vtest {

inline vel::Decimal dec(const char* text)
{
  const auto d = vel::Decimal::parse(text);
  EXPECT_TRUE(d.has_value()) << text;
  return d.value_or(vel::Decimal());
}

struct StoreSetup {
  std::string storeId = "1";
  std::optional<std::string> vat = "0.15";  // a fraction, as the store record holds it
  std::optional<std::string> currency = "SAR";
  std::optional<std::string> userBranchId = "11";
  // The login's branch objects as the server sends them.
  nlohmann::ordered_json branches = nlohmann::ordered_json::array();
};

class MoneyTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    prefs.initInMemory();
    setToday(QDate(2025, 7, 15));
  }
  void TearDown() override { clock_.reset(); }

  // Local noon of that day, so no time zone moves the date.
  void setToday(const QDate& day)
  {
    clock_.reset();
    clock_ = std::make_unique<vel::FakeClock>(QDateTime(day, QTime(12, 0), Qt::LocalTime));
  }

  void signIn(const StoreSetup& s)
  {
    using Json = nlohmann::ordered_json;
    Json store = {{"id", s.storeId}};
    if (s.vat) store["vat"] = *s.vat;
    if (s.currency) store["currency"] = *s.currency;
    Json user = {{"id", "101"}, {"store_id", s.storeId}, {"store", store}};
    if (s.userBranchId) user["branch_id"] = *s.userBranchId;
    Json login = {{"user", user}, {"branches", s.branches}};
    prefs.putString(QStringLiteral("userdata"), QString::fromStdString(login.dump()));
    ASSERT_TRUE(vel::CachingData::getCachedUserData(prefs));
  }

  // A stored rule list for store "1", read back on the first question.
  void storeRules(const nlohmann::ordered_json& rules, const std::string& storeId = "1")
  {
    prefs.putString(vel::PosTaxRules::kPrefKey,
                                QString::fromStdString(nlohmann::ordered_json{{"store_id", storeId}, {"rules", rules}}.dump()));
    freshTaxRules();
  }
  // A new rules object in the old one's place (the invoice keeps asking the
  // same one), which reads the preference again on its first question.
  void freshTaxRules() { taxRules_.emplace(http, prefs); }

  static nlohmann::ordered_json rule(const std::string& type, const nlohmann::ordered_json& rate,
                                     const nlohmann::ordered_json& branch, const nlohmann::ordered_json& from,
                                     const nlohmann::ordered_json& to = nullptr)
  {
    return {{"tax_type", type}, {"rate", rate},       {"name_ar", nullptr},   {"name_en", nullptr}, {"branch_id", branch},
            {"category_id", nullptr}, {"product_id", nullptr}, {"effective_from", from}, {"effective_to", to}};
  }

  // Each test prices with tax rules and an invoice of its own, as each cart
  // owner has.
  vel::PosTaxRules& taxRules() { return *taxRules_; }
  vel::INVOICEController& invoice() { return invoice_; }
  // The test's own helper (started only by the tests that refresh), before
  // the tax rules it is given.
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  std::optional<vel::PosTaxRules> taxRules_{std::in_place, http, prefs};
  vel::INVOICEController invoice_{prefs, *taxRules_};

  std::unique_ptr<vel::FakeClock> clock_;
};

}  // namespace vtest
