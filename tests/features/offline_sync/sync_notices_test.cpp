// What the cashier is told after each upload run, in both languages, and
// the cannot-reach notice once per stretch of failed runs.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "features/offline_sync/presentation/sync_notices.h"
#include "features/offline_sync/presentation/unsynced_queue.h"

namespace vel {
namespace {

// Hands SyncNotices made-up upload outcomes and queue states and compares the notices it chooses,
// wording included. Two small builders make the outcome and the state, and this sheet, which opens
// nothing, only fills the constructor's argument. choose remembers between calls that the
// cannot-reach notice was shown, so the table test takes a new SyncNotices for each case while the
// stretch test keeps one throughout. The wording of order counts is checked separately through
// static functions.
class NoticesSheet final : public OfflineQueueSheet {
 public:
  QCoro::Task<void> show(QQuickItem*, OfflineSyncState) override { co_return; }
};

SyncOutcome noticesOutcome(int synced, int duplicates, int failed, std::optional<QString> message = std::nullopt,
                           std::vector<SyncedNumber> numbers = {})
{
  SyncOutcome o;
  o.synced = synced;
  o.duplicates = duplicates;
  o.failed = failed;
  o.message = std::move(message);
  o.syncedNumbers = std::move(numbers);
  return o;
}

OfflineSyncState noticesState(bool online, int pending)
{
  OfflineSyncState s;
  s.isOnline = online;
  // Only the number of waiting orders matters to these tests, so they are left default-built.
  // pending must not be negative, since it is converted to an unsigned size.
  s.orders.resize(size_t(pending));
  return s;
}

TEST(SyncNoticesTest, EachRunIsToldInBothLanguages)
{
  // U+2066 and U+2069 open and close a left-to-right isolate. In the Arabic texts they keep slip
  // codes and numbers such as #1042 from being reordered by the right-to-left text around them.
  const QString l = QChar(0x2066);
  const QString r = QChar(0x2069);
  const std::vector<SyncedNumber> five = {{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}};
  struct Case {
    SyncOutcome outcome;
    bool arabic;
    std::vector<SyncNotice> notices;
  };
  // Duplicates count as synced: 0 + 1 reads as one order and 3 + 2 as five. A single order names
  // its slip if it has one; several list at most three numbers, so five give three and "+2 more".
  // Without numbers there is no detail.
  const Case cases[] = {
      {noticesOutcome(1, 0, 0, {}, {{"1042", "7C9E4B"}}), false,
       {{NoticeKind::success, "Synced 1 order ✓", QStringLiteral("Offline slip 7C9E4B is now order #1042")}}},
      {noticesOutcome(1, 0, 0, {}, {{"1042", "7C9E4B"}}), true,
       {{NoticeKind::success, "اتزامن طلب واحد ✓",
         QStringLiteral("إيصال أوفلاين ") + l + "7C9E4B" + r + QStringLiteral(" بقى طلب ") + l + "#1042" + r}}},
      {noticesOutcome(0, 1, 0, {}, {{"77", ""}}), false,
       {{NoticeKind::success, "Synced 1 order ✓", QStringLiteral("Now order #77")}}},
      {noticesOutcome(5, 0, 0, {}, five), false,
       {{NoticeKind::success, "Synced 5 orders ✓", QStringLiteral("Numbers: #1, #2, #3, +2 more")}}},
      {noticesOutcome(3, 2, 0, {}, five), true,
       {{NoticeKind::success, "اتزامن 5 طلبات ✓",
         QStringLiteral("أرقامها: ") + l + "#1" + r + "، " + l + "#2" + r + "، " + l + "#3" + r + QStringLiteral(" و2 كمان")}}},
      {noticesOutcome(3, 0, 0, {}, {{"1", ""}, {"2", ""}, {"3", ""}}), false,
       {{NoticeKind::success, "Synced 3 orders ✓", QStringLiteral("Numbers: #1, #2, #3")}}},
      {noticesOutcome(2, 0, 0), false, {{NoticeKind::success, "Synced 2 orders ✓", std::nullopt}}},
      {noticesOutcome(0, 0, 2), false,
       {{NoticeKind::warning, "2 orders need a look", QStringLiteral("The system refused it — open it to fix or remove"), true}}},
      {noticesOutcome(0, 0, 2), true,
       {{NoticeKind::warning, "طلبين محتاجة مراجعة", QStringLiteral("السيستم رفضه — افتحه وصلّحه أو امسحه"), true}}},
      {noticesOutcome(0, 0, 1), false,
       {{NoticeKind::warning, "One order needs a look", QStringLiteral("The system refused it — open it to fix or remove"), true}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n++);
    NoticesSheet sheet;
    // Made anew for each case, so nothing remembered from one outcome affects the next.
    SyncNotices notices(sheet);
    EXPECT_EQ(notices.choose(c.outcome, noticesState(true, 0), c.arabic), c.notices);
  }
}

// Unreachable for an hour, a failed retry every few minutes: one notice. A
// run that uploaded something in between lets the next failure tell again.
TEST(SyncNoticesTest, TheCannotReachNoticeComesOncePerStretch)
{
  NoticesSheet sheet;
  SyncNotices notices(sheet);
  // Nothing synced, nothing refused, but a message set: this is how a run that never got through
  // looks.
  const SyncOutcome failed = noticesOutcome(0, 0, 0, QStringLiteral("No connection"));
  const auto first = notices.choose(failed, noticesState(false, 3), false);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].kind, NoticeKind::offline);
  EXPECT_EQ(first[0].message, QStringLiteral("No internet — orders are saved and will sync by themselves"));
  EXPECT_EQ(first[0].detail, QStringLiteral("3 orders waiting on this device"));
  // The same failure again is silent, because the notice has already been given for this stretch.
  EXPECT_TRUE(notices.choose(failed, noticesState(false, 3), false).empty());
  EXPECT_TRUE(notices.choose(failed, noticesState(false, 3), false).empty());

  // Some uploaded, then the batch failed: the success alone, and the latch
  // is cleared.
  const auto partly = notices.choose(noticesOutcome(2, 0, 0, QStringLiteral("x")), noticesState(true, 1), false);
  ASSERT_EQ(partly.size(), 1u);
  EXPECT_EQ(partly[0].kind, NoticeKind::success);
  // The device is online this time, so the text says the system is not answering instead of
  // blaming the internet connection.
  const auto again = notices.choose(failed, noticesState(true, 0), true);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].message, QStringLiteral("السيستم مش بيرد دلوقتي — الطلبات محفوظة وهنجرّب تاني لوحدنا"));
  EXPECT_FALSE(again[0].detail) << "an empty queue: no detail";
}

TEST(SyncNoticesTest, OrderCountsInWords)
{
  struct Case {
    int n;
    const char* en;
    const char* ar;
  };
  // Arabic has separate words for one and two orders, a plural with the number for 3 and 10, and
  // the singular form again at 11, as for 0. The cases sit on both sides of these changes.
  const Case cases[] = {{0, "0 orders", "0 طلب"}, {1, "1 order", "طلب واحد"}, {2, "2 orders", "طلبين"},
                        {3, "3 orders", "3 طلبات"}, {10, "10 orders", "10 طلبات"}, {11, "11 orders", "11 طلب"}};
  for (const Case& c : cases) {
    EXPECT_EQ(SyncNotices::ordersEn(c.n), QString::fromUtf8(c.en));
    // The expected texts are UTF-8 bytes, so the Arabic has to be decoded with fromUtf8 before
    // comparing.
    EXPECT_EQ(SyncNotices::ordersAr(c.n), QString::fromUtf8(c.ar));
  }
}

}  // namespace
}  // namespace vel
