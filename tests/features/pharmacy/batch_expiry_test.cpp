// The expired-batch refusal and its text.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "test_support.h"
#include "features/pharmacy/data/batch_expiry.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

TEST(BatchExpiryTest, RecognisedByCodeErrorCodeOrErrorsCode)
{
  EXPECT_TRUE(isBatchExpired(Json{{"code", "batch_expired"}}));
  EXPECT_TRUE(isBatchExpired(Json{{"error_code", "batch_expired"}}));
  EXPECT_TRUE(isBatchExpired(Json{{"errors", Json{{"code", "batch_expired"}}}}));
  EXPECT_FALSE(isBatchExpired(Json{{"code", "batch_expired_soon"}}));
  EXPECT_FALSE(isBatchExpired(Json{{"errors", Json::array({"batch_expired"})}}));
  EXPECT_FALSE(isBatchExpired(Json("batch_expired")));
}

TEST(BatchExpiryTest, MessageNamesTheFirstExpiryDate)
{
  vtest::MemoryPrefs prefs;
  prefs.initInMemory();
  const Json body{{"code", "batch_expired"},
                  {"data", Json{{"expiry_date", "2025-03-01"}}},
                  {"errors", Json{{"expiry_date", "2024-01-01"}}}};
  EXPECT_EQ(batchExpiredMessage(body), QStringLiteral("العلبة دي منتهية الصلاحية (\u200E01/03/2025\u200E) — ماينفعش تتباع"));
  vtest::setLanguage(prefs, "en");
  EXPECT_EQ(batchExpiredMessage(body), QStringLiteral("This box expired (\u200E01/03/2025\u200E) — it cannot be sold"));
  EXPECT_EQ(batchExpiredMessage(Json{{"code", "batch_expired"}, {"expiry_date", "2025-12-31T00:00:00Z"}}),
            QStringLiteral("This box expired (\u200E31/12/2025\u200E) — it cannot be sold"));
  EXPECT_EQ(batchExpiredMessage(Json{{"code", "batch_expired"}}), QStringLiteral("This box has expired — it cannot be sold"));
  EXPECT_EQ(batchExpiredMessage(Json{{"code", "batch_expired"}, {"expiry_date", Json::array()}}),
            QStringLiteral("This box has expired — it cannot be sold"));
  // The dated text names the date of the errors map when only it has one.
  EXPECT_EQ(batchExpiredMessage(Json{{"code", "batch_expired"}, {"errors", Json{{"expiry_date", "2026-03-05"}}}}),
            QStringLiteral("This box expired (\u200E05/03/2026\u200E) — it cannot be sold"));
}

}  // namespace

}  // namespace vel
