#include "core/helpers/caching_data.h"

#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "test_support.h"

using vel::CacheHelper;
using vel::CachingData;
using vel::LoginModel;

namespace {

LoginModel signIn(const char* userId, const char* token = "tok-abc") {
  return LoginModel::fromJson(nlohmann::ordered_json::parse(QStringLiteral(R"({
    "access_token": "%1", "token_type": "Bearer", "expires_in": 3600,
    "user": {"id": "%2", "name_en": "Sara", "permission_names": ["sell"],
             "store": {"id": 9, "name": "Dukkan", "logo": "old.png", "owner_id": "%2"}},
    "branches": [{"id": 1, "name": "Main"}], "pos_pin_must_change": true
  })").arg(token, userId).toStdString()));
}

class CachingDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CacheHelper::shared().initInMemory();
  }
};

TEST_F(CachingDataTest, NoUserDataGivesNothing) {
  QString error;
  EXPECT_EQ(CachingData::getCachedUserData(vel::CacheHelper::shared(), &error), nullptr);
  EXPECT_TRUE(error.isEmpty());
  EXPECT_FALSE(CachingData::getCachedUserDataCopy(vel::CacheHelper::shared()));
}

TEST_F(CachingDataTest, TheSharedUserIsMemoisedUntilUserDataChanges) {
  ASSERT_TRUE(vtest::futureResult(CachingData::replaceCachedUserData(vel::CacheHelper::shared(), signIn("1"))));
  const auto first = CachingData::getCachedUserData(vel::CacheHelper::shared());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CachingData::getCachedUserData(vel::CacheHelper::shared()), first);
  // Copies are fresh objects every time.
  auto copy = CachingData::getCachedUserDataCopy(vel::CacheHelper::shared());
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, *first);
  copy->user->nameEn = QStringLiteral("changed");
  EXPECT_EQ(first->user->nameEn, QStringLiteral("Sara"));

  ASSERT_TRUE(vtest::futureResult(CachingData::replaceCachedUserData(vel::CacheHelper::shared(), signIn("2"))));
  const auto second = CachingData::getCachedUserData(vel::CacheHelper::shared());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->user->id, QStringLiteral("2"));

  CacheHelper::shared().removeData("userdata");
  EXPECT_EQ(CachingData::getCachedUserData(vel::CacheHelper::shared()), nullptr);
}

TEST_F(CachingDataTest, TheStoredTextCarriesNoTokenAndTheUserGetsTheCurrentOne) {
  CacheHelper::shared().putString("token", "tok-abc");
  ASSERT_TRUE(vtest::futureResult(CachingData::cacheUserDataInfo(vel::CacheHelper::shared(), signIn("1", "tok-abc"))));
  const QString text = *CacheHelper::shared().getDataString("userdata");
  EXPECT_FALSE(text.contains("tok-abc"));
  EXPECT_FALSE(text.contains("access_token"));
  EXPECT_FALSE(text.contains("pos_pin_must_change"));

  auto user = CachingData::getCachedUserData(vel::CacheHelper::shared());
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->accessToken, QStringLiteral("tok-abc"));
  EXPECT_FALSE(user->posPinMustChange);
  EXPECT_EQ(user->branchesJson(), QStringLiteral(R"([{"id":1,"name":"Main"}])"));

  // A refreshed token shows in the next read without a new "userdata".
  CacheHelper::shared().putString("token", "tok-new");
  user = CachingData::getCachedUserData(vel::CacheHelper::shared());
  EXPECT_EQ(user->accessToken, QStringLiteral("tok-new"));
}

TEST_F(CachingDataTest, UnreadableUserDataFailsWithoutCrashing) {
  const char* cases[] = {
      "",
      "{not json",
      "[1, 2]",
      "\"text\"",
      R"({"user": 5})",
      R"({"user": {"store": "shop"}})",
      R"({"user": {"permission_names": "sell"}})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    CacheHelper::shared().putString("userdata", QString::fromUtf8(text));
    QString error;
    EXPECT_EQ(CachingData::getCachedUserData(vel::CacheHelper::shared(), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(CachingData::getCachedUserDataCopy(vel::CacheHelper::shared(), &error));
    EXPECT_FALSE(error.isEmpty());
  }
  // A good text after a bad one reads again.
  ASSERT_TRUE(vtest::futureResult(CachingData::replaceCachedUserData(vel::CacheHelper::shared(), signIn("3"))));
  ASSERT_NE(CachingData::getCachedUserData(vel::CacheHelper::shared()), nullptr);
  EXPECT_EQ(CachingData::getCachedUserData(vel::CacheHelper::shared())->user->id, QStringLiteral("3"));
}

TEST_F(CachingDataTest, CacheUserDataInfoStampsTheLocalSignInTime) {
  vel::FakeClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::LocalTime));
  ASSERT_TRUE(vtest::futureResult(CachingData::cacheUserDataInfo(vel::CacheHelper::shared(), signIn("1"))));
  EXPECT_EQ(CacheHelper::shared().getDataString("last_login_at"), QStringLiteral("2026-03-04T05:06:07.089"));
  EXPECT_EQ(CachingData::getLastLoginAt(vel::CacheHelper::shared()), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::LocalTime));

  for (const char* bad : {"", "  ", "yesterday", "2026-13-45T99:00:00"}) {
    CacheHelper::shared().putString("last_login_at", bad);
    EXPECT_FALSE(CachingData::getLastLoginAt(vel::CacheHelper::shared())) << bad;
  }
  CacheHelper::shared().removeData("last_login_at");
  EXPECT_FALSE(CachingData::getLastLoginAt(vel::CacheHelper::shared()));
}

TEST_F(CachingDataTest, UpdateCachedStoreLogoRewritesOnlyAUserWithAStore) {
  ASSERT_TRUE(vtest::futureResult(CachingData::replaceCachedUserData(vel::CacheHelper::shared(), signIn("1"))));
  const auto before = CachingData::getCachedUserData(vel::CacheHelper::shared());
  ASSERT_TRUE(vtest::futureResult(CachingData::updateCachedStoreLogo(vel::CacheHelper::shared(), "https://cdn.example/new.png")));
  const auto after = CachingData::getCachedUserData(vel::CacheHelper::shared());
  EXPECT_NE(after, before);
  EXPECT_EQ(after->user->store->logo, QStringLiteral("https://cdn.example/new.png"));
  EXPECT_EQ(after->user->store->name, QStringLiteral("Dukkan"));

  CacheHelper::shared().putString("userdata", R"({"user":{"id":"1"}})");
  ASSERT_TRUE(vtest::futureResult(CachingData::updateCachedStoreLogo(vel::CacheHelper::shared(), "x.png")));
  EXPECT_EQ(CacheHelper::shared().getDataString("userdata"), QStringLiteral(R"({"user":{"id":"1"}})"));

  CacheHelper::shared().putString("userdata", "garbage");
  EXPECT_FALSE(vtest::futureResult(CachingData::updateCachedStoreLogo(vel::CacheHelper::shared(), "x.png")));
  EXPECT_EQ(CacheHelper::shared().getDataString("userdata"), QStringLiteral("garbage"));
}

}  // namespace
