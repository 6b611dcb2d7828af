// The expired-batch refusal and its text.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "features/pharmacy/batch_expiry.h"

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
  CacheHelper::initInMemoryForTesting();
  const Json body{{"code", "batch_expired"},
                  {"data", Json{{"expiry_date", "2025-03-01"}}},
                  {"errors", Json{{"expiry_date", "2024-01-01"}}}};
  EXPECT_EQ(batchExpiredMessage(body), QStringLiteral("العلبة دي منتهية الصلاحية (01/03/2025) — ماينفعش تتباع"));
  CacheHelper::putString("lang", "en");
  EXPECT_EQ(batchExpiredMessage(body), QStringLiteral("This box expired (01/03/2025) — it cannot be sold"));
  EXPECT_EQ(batchExpiredMessage(Json{{"code", "batch_expired"}, {"expiry_date", "2025-12-31T00:00:00Z"}}),
            QStringLiteral("This box expired (31/12/2025) — it cannot be sold"));
  EXPECT_EQ(batchExpiredMessage(Json{{"code", "batch_expired"}}), QStringLiteral("This box has expired — it cannot be sold"));
  EXPECT_EQ(batchExpiredMessage(Json{{"code", "batch_expired"}, {"expiry_date", Json::array()}}),
            QStringLiteral("This box has expired — it cannot be sold"));
}

}  // namespace

}  // namespace vel
