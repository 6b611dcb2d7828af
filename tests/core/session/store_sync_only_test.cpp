// The paused store: entering, extending and leaving sync-only mode, its bounds
// and its texts.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "test_support.h"
#include "core/network/store_sync_only.h"
#include "core/time/clock.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Checks the paused-store flag by feeding it refusal bodies under a fake clock. markFrom turns a
// body into an end time, and the tests then read the seconds left, the banner text and the number
// of untilChanged signals. The clock is declared before the flag, so it is in place when the flag
// is made and outlives it. Times are whole seconds, which lets the checks compare exact values.
class StoreSyncOnlyTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override
  {
    prefs.initInMemory();
    QObject::connect(&paused, &StoreSyncOnly::untilChanged, &context, [this] { ++changes; });
  }

  // Without an argument the body has no "sync_only_until" key at all, which is a different case
  // from an unreadable value.
  static Json refusal(std::optional<QString> until = std::nullopt)
  {
    Json body{{"code", "store_sync_only"}};
    if (until) body["sync_only_until"] = until->toStdString();
    return body;
  }
  // Needs an active pause: it dereferences the end time without checking that there is one.
  qint64 secondsLeft() const { return Clock::now().secsTo(*paused.until()); }
  static QString isoIn(qint64 seconds) { return Clock::now().toUTC().addSecs(seconds).toString(Qt::ISODate); }

  FakeClock clock{QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC)};
  // The till's flag, as the root makes it.
  StoreSyncOnly paused;
  QObject context;
  int changes = 0;
};

TEST_F(StoreSyncOnlyTest, AnHourLongPauseEndsAfterAnHour)
{
  ASSERT_TRUE(paused.markFrom(refusal(isoIn(3600))));
  EXPECT_TRUE(paused.isActive());
  EXPECT_EQ(secondsLeft(), 3600);
  EXPECT_EQ(changes, 1);

  vtest::setLanguage(prefs, "en");
  const QString time = QLocale(QLocale::English).toString(*paused.until(), QStringLiteral("dd/MM HH:mm"));
  EXPECT_EQ(paused.bannerMessage(),
            QStringLiteral("This store is paused, so new sales are stopped (until ") + time +
                QStringLiteral("). Saved offline orders still upload, and you can close the shift."));

  // The clock moves in milliseconds and lands exactly on the end, which already counts as over.
  // The second signal is the one for the end.
  clock.advance(3600 * 1000);
  EXPECT_FALSE(paused.isActive());
  EXPECT_FALSE(paused.until());
  EXPECT_EQ(changes, 2);
}

TEST_F(StoreSyncOnlyTest, EndTimesAreBounded)
{
  // An end ten minutes in the past is raised to five minutes from now, so the refusal still starts
  // a pause.
  ASSERT_TRUE(paused.markFrom(refusal(isoIn(-600))));
  EXPECT_EQ(secondsLeft(), 300);

  paused.clear();
  // The upper bound is three days, 3 * 86400 = 259200 seconds; 45 days are cut to it. A refusal
  // without an end gets the same length.
  ASSERT_TRUE(paused.markFrom(refusal(isoIn(45 * 86400))));
  EXPECT_EQ(secondsLeft(), 259200);

  paused.clear();
  ASSERT_TRUE(paused.markFrom(refusal()));
  EXPECT_EQ(secondsLeft(), 259200);

  // A later refusal without an end keeps the current end.
  paused.clear();
  ASSERT_TRUE(paused.markFrom(refusal(isoIn(7200))));
  clock.advance(60 * 1000);
  ASSERT_TRUE(paused.markFrom(refusal()));
  // 7200 seconds less the minute that passed. A value of 259200 here would mean the default had
  // replaced the known end.
  EXPECT_EQ(secondsLeft(), 7140);
  // ... and a new end moves it.
  ASSERT_TRUE(paused.markFrom(refusal(isoIn(600))));
  // The new end wins even though it is earlier than the current one.
  EXPECT_EQ(secondsLeft(), 600);
}

TEST_F(StoreSyncOnlyTest, UnreadableEndTimesFallBack)
{
  for (Json until : {Json(""), Json("   "), Json("tomorrow"), Json(1767261600), Json::object()}) {
    // Each round starts without a pause, since an end left from the round before would give the
    // same 259200 and hide a failure.
    paused.clear();
    Json body{{"code", "store_sync_only"}, {"sync_only_until", until}};
    ASSERT_TRUE(paused.markFrom(body)) << until.dump();
    EXPECT_EQ(secondsLeft(), 259200) << until.dump();
  }
  paused.clear();
  // A space in place of the "T" and six fractional digits are accepted. From 09:00 to 10:30 UTC is
  // 5400 seconds.
  ASSERT_TRUE(paused.markFrom(refusal(QStringLiteral("2026-03-10 10:30:00.000000Z"))));
  EXPECT_EQ(secondsLeft(), 5400);
}

TEST_F(StoreSyncOnlyTest, OnlyTheExactCodeCounts)
{
  // The code must match in full and in case, and must sit under "code": the same text under
  // "error" or as a bare string does not count.
  for (const Json& body : {Json{{"code", "store_sync_only_v2"}}, Json{{"code", "STORE_SYNC_ONLY"}},
                           Json{{"error", "store_sync_only"}}, Json("store_sync_only"), Json::array(), Json()}) {
    EXPECT_FALSE(paused.markFrom(body)) << body.dump();
  }
  EXPECT_FALSE(paused.isActive());
  EXPECT_EQ(changes, 0);
}

TEST_F(StoreSyncOnlyTest, SyncPathsAreALowerCasedSubstringTest)
{
  // "/AUTH/USER/REFRESH" needs the lower-casing, and "/x/refresh-tokens" shows that a match may
  // sit anywhere in the path. "/store/order/batch" stays out although "/store/order/batch-sync" is
  // in.
  for (const char* path : {"/store/order/batch-sync", "/store/shift/current", "/store/shifts", "/AUTH/USER/REFRESH",
                           "/x/refresh-tokens", "/auth/user/logout"})
    EXPECT_TRUE(StoreSyncOnly::isSyncPath(path)) << path;
  for (const char* path : {"/store/orders", "/store/order", "/store/order/batch", "/auth/user/profile"})
    EXPECT_FALSE(StoreSyncOnly::isSyncPath(path)) << path;
}

TEST_F(StoreSyncOnlyTest, TextsFollowTheRequestLanguage)
{
  // No language has been set yet, which gives Arabic; "fr" below gives the English text.
  EXPECT_EQ(StoreSyncOnly::saleBlockedMessage(),
            QStringLiteral("البيع الجديد واقف لأن المحل متوقف مؤقتًا. الطلبات القديمة بتترفع عادي."));
  // With no pause marked there is no end time, so the banner leaves out the part in brackets.
  EXPECT_EQ(paused.bannerMessage(),
            QStringLiteral("المحل متوقف مؤقتًا، فالبيع الجديد واقف. الطلبات المحفوظة أوفلاين بتترفع عادي، وتقدر تقفل الوردية."));
  vtest::setLanguage(prefs, "fr");
  EXPECT_EQ(StoreSyncOnly::saleBlockedMessage(),
            QStringLiteral("New sales are stopped because the store is paused. Earlier orders still upload."));
  ASSERT_TRUE(paused.markFrom(refusal(isoIn(3600))));
  // The pause was marked under "fr", so the Arabic banner shows that the text is built when asked
  // for, not when the refusal arrives.
  vtest::setLanguage(prefs, "ar");
  EXPECT_TRUE(paused.bannerMessage().contains(QStringLiteral(" (لحد ")));
  // The Arabic banner writes its time with Latin digits, as the English one.
  const QString time = QLocale(QLocale::English).toString(*paused.until(), QStringLiteral("dd/MM HH:mm"));
  EXPECT_TRUE(paused.bannerMessage().contains(QStringLiteral(" (لحد ") + time + u')'))
      << paused.bannerMessage().toStdString();
}

}  // namespace

}  // namespace vel
