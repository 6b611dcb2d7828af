// Key-hint visibility, the navigation click and the snapping rules.
#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "core/widgets/keyboard/keyboard_presence.h"

namespace vel {

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { CacheHelper::initInMemoryForTesting(); }
  FakeClock clock;
  static void seenDaysAgo(int days) {
    CacheHelper::putString(KeyboardPresence::kSeenKey,
                                          QString::number(Clock::nowMs() - qint64(days) * 24 * 3600 * 1000)).waitForFinished();
  }
};

TEST_F(KeyboardTest, DesktopAlwaysShowsHints) {
  KeyboardPresence::resetForTesting(true);
  EXPECT_TRUE(KeyboardPresence::instance().visible());
}

TEST_F(KeyboardTest, ElsewhereAFunctionKeySeenIn30DaysShowsHints) {
  seenDaysAgo(29);
  KeyboardPresence::resetForTesting(false);
  EXPECT_TRUE(KeyboardPresence::instance().visible());
  seenDaysAgo(31);
  KeyboardPresence::resetForTesting(false);
  EXPECT_FALSE(KeyboardPresence::instance().visible());
  KeyboardPresence::instance().onKeyDown(Qt::Key_A);
  EXPECT_FALSE(KeyboardPresence::instance().visible());
  KeyboardPresence::instance().onKeyDown(Qt::Key_F1);
  EXPECT_TRUE(KeyboardPresence::instance().visible());
  CacheHelper::putString(KeyboardPresence::kSeenKey, "garbage").waitForFinished();
  KeyboardPresence::resetForTesting(false);
  EXPECT_FALSE(KeyboardPresence::instance().visible());
}

TEST_F(KeyboardTest, HoldingAKeyWritesOnceAnHourAtMost) {
  KeyboardPresence::resetForTesting(false);
  auto& p = KeyboardPresence::instance();
  const qint64 start = Clock::nowMs();
  for (int i = 0; i < 60; ++i) {
    p.onKeyDown(Qt::Key_F5);
    clock.advance(1000);
  }
  EXPECT_EQ(CacheHelper::getDataString(KeyboardPresence::kSeenKey), QString::number(start));
  clock.advance(2 * 3600 * 1000);
  p.onKeyDown(Qt::Key_F5);
  EXPECT_EQ(CacheHelper::getDataString(KeyboardPresence::kSeenKey), QString::number(Clock::nowMs()));
}

TEST_F(KeyboardTest, TicksAreAtLeast40MsApartAndOnlyWhileEnabled) {
  NavFeedback::resetForTesting();
  auto& f = NavFeedback::instance();
  EXPECT_TRUE(f.enabled());
  EXPECT_FALSE(f.showCounts());
  f.tick();
  clock.advance(30);
  f.tick();
  EXPECT_EQ(f.clicks(), 1);
  clock.advance(10);
  f.tick();
  EXPECT_EQ(f.clicks(), 2);
  f.setEnabled(false);
  clock.advance(100);
  f.tick();
  EXPECT_EQ(f.clicks(), 2);
  f.setEnabled(true);
  f.tick();
  EXPECT_EQ(f.clicks(), 3);
  // The choice survives a restart.
  f.setShowCounts(true);
  f.setEnabled(false);
  NavFeedback::resetForTesting();
  EXPECT_FALSE(NavFeedback::instance().enabled());
  EXPECT_TRUE(NavFeedback::instance().showCounts());
}

TEST(SnapToRows, RoundsToRowsAndSnapsToTheEnd) {
  EXPECT_DOUBLE_EQ(snapToRows(1000, 130, 100), 100);
  EXPECT_DOUBLE_EQ(snapToRows(1000, 150, 100), 200);
  EXPECT_DOUBLE_EQ(snapToRows(1000, 951, 100), 1000);
  EXPECT_DOUBLE_EQ(snapToRows(1000, 949, 100), 900);
  EXPECT_DOUBLE_EQ(snapToRows(1000, 123, 0), 123);
}

TEST(ChipSnap, NearestChipWithin200OfTheChipsElseTheTarget) {
  const QList<double> chips{0, 120, 260, 400};
  EXPECT_DOUBLE_EQ(chipSnap(0, 2000, chips, 0.5), 0);
  EXPECT_DOUBLE_EQ(chipSnap(0, 2000, chips, 1999.5), 2000);
  EXPECT_DOUBLE_EQ(chipSnap(0, 2000, chips, 190), 120);  // tie 120/260: the first found
  EXPECT_DOUBLE_EQ(chipSnap(0, 2000, chips, 550), 400);  // 150 past the last chip
  EXPECT_DOUBLE_EQ(chipSnap(0, 2000, chips, 650), 650);  // 250 past it
  EXPECT_DOUBLE_EQ(chipSnap(0, 2000, {}, 650), 650);
}

}  // namespace

}  // namespace vel
