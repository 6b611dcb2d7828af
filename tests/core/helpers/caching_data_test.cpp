/*
 * Exercises CachingData against in-memory preferences: sign-ins go in through
 * replaceCachedUserData or cacheUserDataInfo and come back through the shared and the copying
 * readers. Three preference entries carry the state: the user text under "userdata", the access
 * token under "token" and the sign-in time under "last_login_at". Several tests write these
 * entries directly to imitate a changed token or a damaged text. The writing calls return futures,
 * which have to be finished before the result is read.
 */
#include "core/helpers/caching_data.h"
#include "memory_prefs.h"

#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "test_support.h"

using vel::CacheHelper;
using vel::CachingData;
using vel::LoginModel;

namespace {

// Builds a sign-in reply by parsing JSON text, so a test goes through the same fromJson path as a
// real reply. The id fills both places marked %2: signIn("1") gives a user "1" whose store has
// owner_id "1" as well.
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
  vtest::MemoryPrefs prefs;
  // Each test starts on empty preferences, so no user, token or sign-in time carries over from
  // another test.
  void SetUp() override {
    prefs.initInMemory();
  }
};

TEST_F(CachingDataTest, NoUserDataGivesNothing) {
  // A missing "userdata" entry is an ordinary state and not a failure: the result is null and the
  // error stays empty. Unreadable text also gives null, but with the error filled, so callers need
  // the error to tell the two apart.
  QString error;
  EXPECT_EQ(CachingData::getCachedUserData(prefs, &error), nullptr);
  EXPECT_TRUE(error.isEmpty());
  EXPECT_FALSE(CachingData::getCachedUserDataCopy(prefs));
}

TEST_F(CachingDataTest, TheSharedUserIsMemoisedUntilUserDataChanges) {
  ASSERT_TRUE(vtest::futureResult(CachingData::replaceCachedUserData(prefs, signIn("1"))));
  const auto first = CachingData::getCachedUserData(prefs);
  ASSERT_NE(first, nullptr);
  // Compares pointers, not contents: a second read with nothing changed has to hand out the very
  // same object.
  EXPECT_EQ(CachingData::getCachedUserData(prefs), first);
  // Copies are fresh objects every time.
  auto copy = CachingData::getCachedUserDataCopy(prefs);
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, *first);
  // Editing the copy must not reach the shared user, which other holders may still be reading.
  copy->user->nameEn = QStringLiteral("changed");
  EXPECT_EQ(first->user->nameEn, QStringLiteral("Sara"));

  ASSERT_TRUE(vtest::futureResult(CachingData::replaceCachedUserData(prefs, signIn("2"))));
  const auto second = CachingData::getCachedUserData(prefs);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->user->id, QStringLiteral("2"));

  // Removing the entry behind the memo has to count as a change too, otherwise the old user would
  // outlive its data.
  prefs.removeData("userdata");
  EXPECT_EQ(CachingData::getCachedUserData(prefs), nullptr);
}

TEST_F(CachingDataTest, TheStoredTextCarriesNoTokenAndTheUserGetsTheCurrentOne) {
  // The token has its own entry, and the user handed out is completed from there. That is why it
  // must be present before the reads below.
  prefs.putString("token", "tok-abc");
  ASSERT_TRUE(vtest::futureResult(CachingData::cacheUserDataInfo(prefs, signIn("1", "tok-abc"))));
  const QString text = *prefs.getDataString("userdata");
  EXPECT_FALSE(text.contains("tok-abc"));
  EXPECT_FALSE(text.contains("access_token"));
  EXPECT_FALSE(text.contains("pos_pin_must_change"));

  auto user = CachingData::getCachedUserData(prefs);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->accessToken, QStringLiteral("tok-abc"));
  EXPECT_FALSE(user->posPinMustChange);
  // Compares exact text, so the key order (id before name) and the absence of spaces are part of
  // the expectation.
  EXPECT_EQ(user->branchesJson(), QStringLiteral(R"([{"id":1,"name":"Main"}])"));

  // A refreshed token shows in the next read without a new "userdata".
  prefs.putString("token", "tok-new");
  user = CachingData::getCachedUserData(prefs);
  EXPECT_EQ(user->accessToken, QStringLiteral("tok-new"));
}

TEST_F(CachingDataTest, UnreadableUserDataFailsWithoutCrashing) {
  // The cases go from no JSON at all, through JSON whose top level is not an object, to objects
  // with a field of the wrong type. A stored empty text belongs here as well: unlike a missing
  // entry, it is an error.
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
    prefs.putString("userdata", QString::fromUtf8(text));
    QString error;
    EXPECT_EQ(CachingData::getCachedUserData(prefs, &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    // Emptied between the two reads, so the second check can only be met by a message from
    // getCachedUserDataCopy itself.
    error.clear();
    EXPECT_FALSE(CachingData::getCachedUserDataCopy(prefs, &error));
    EXPECT_FALSE(error.isEmpty());
  }
  // A good text after a bad one reads again.
  ASSERT_TRUE(vtest::futureResult(CachingData::replaceCachedUserData(prefs, signIn("3"))));
  ASSERT_NE(CachingData::getCachedUserData(prefs), nullptr);
  EXPECT_EQ(CachingData::getCachedUserData(prefs)->user->id, QStringLiteral("3"));
}

TEST_F(CachingDataTest, CacheUserDataInfoStampsTheLocalSignInTime) {
  // Pins the current time, which makes the stamp predictable. The 89 milliseconds must be written
  // with three digits, as .089, and the text carries no zone, so reading it back has to take it as
  // local time.
  vel::FakeClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::LocalTime));
  ASSERT_TRUE(vtest::futureResult(CachingData::cacheUserDataInfo(prefs, signIn("1"))));
  EXPECT_EQ(prefs.getDataString("last_login_at"), QStringLiteral("2026-03-04T05:06:07.089"));
  EXPECT_EQ(CachingData::getLastLoginAt(prefs), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::LocalTime));

  // Blank text, plain words and a well-shaped date with month 13 and hour 99 all have to read as
  // no sign-in time.
  for (const char* bad : {"", "  ", "yesterday", "2026-13-45T99:00:00"}) {
    prefs.putString("last_login_at", bad);
    EXPECT_FALSE(CachingData::getLastLoginAt(prefs)) << bad;
  }
  prefs.removeData("last_login_at");
  EXPECT_FALSE(CachingData::getLastLoginAt(prefs));
}

TEST_F(CachingDataTest, UpdateCachedStoreLogoRewritesOnlyAUserWithAStore) {
  ASSERT_TRUE(vtest::futureResult(CachingData::replaceCachedUserData(prefs, signIn("1"))));
  const auto before = CachingData::getCachedUserData(prefs);
  ASSERT_TRUE(vtest::futureResult(CachingData::updateCachedStoreLogo(prefs, "https://cdn.example/new.png")));
  const auto after = CachingData::getCachedUserData(prefs);
  EXPECT_NE(after, before);
  EXPECT_EQ(after->user->store->logo, QStringLiteral("https://cdn.example/new.png"));
  EXPECT_EQ(after->user->store->name, QStringLiteral("Dukkan"));

  // A user without a store is a successful no-op: the future gives true and the stored text stays
  // the same to the character.
  prefs.putString("userdata", R"({"user":{"id":"1"}})");
  ASSERT_TRUE(vtest::futureResult(CachingData::updateCachedStoreLogo(prefs, "x.png")));
  EXPECT_EQ(prefs.getDataString("userdata"), QStringLiteral(R"({"user":{"id":"1"}})"));

  // Unreadable text gives false and is left as it was, not replaced by a new user built around the
  // logo.
  prefs.putString("userdata", "garbage");
  EXPECT_FALSE(vtest::futureResult(CachingData::updateCachedStoreLogo(prefs, "x.png")));
  EXPECT_EQ(prefs.getDataString("userdata"), QStringLiteral("garbage"));
}

}  // namespace
