// Key-hint visibility, the navigation click and the snapping rules.
#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/time/clock.h"
#include "core/widgets/keyboard/keyboard_presence.h"

namespace vel {

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override { prefs.initInMemory(); }
  FakeClock clock;
  void seenDaysAgo(int days) {
    prefs.putString(KeyboardPresence::kSeenKey,
                                          QString::number(Clock::nowMs() - qint64(days) * 24 * 3600 * 1000)).waitForFinished();
  }
};

// The till's sounds as the feedback plays them.
class CountedClick final : public NavClickSound {
 public:
  int played = 0;
  void playClick() override { ++played; }
};

TEST_F(KeyboardTest, DesktopAlwaysShowsHints) {
  seenDaysAgo(31);
  KeyboardPresence presence(prefs, true);
  EXPECT_TRUE(presence.visible());
}

TEST_F(KeyboardTest, ElsewhereAFunctionKeySeenIn30DaysShowsHints) {
  seenDaysAgo(29);
  EXPECT_TRUE(KeyboardPresence(prefs, false).visible());
  seenDaysAgo(31);
  KeyboardPresence presence(prefs, false);
  EXPECT_FALSE(presence.visible());
  presence.onKeyDown(Qt::Key_A);
  EXPECT_FALSE(presence.visible());
  presence.onKeyDown(Qt::Key_F1);
  EXPECT_TRUE(presence.visible());
  prefs.putString(KeyboardPresence::kSeenKey, "garbage").waitForFinished();
  EXPECT_FALSE(KeyboardPresence(prefs, false).visible());
}

// The root makes its presence before the preferences are open: what it
// shows comes from the store as it is when first read, and a function key
// pressed before that read still shows the hints.
TEST_F(KeyboardTest, ThePreferenceIsReadAtFirstUseNotWhenMade) {
  seenDaysAgo(31);
  KeyboardPresence early(prefs, false);
  seenDaysAgo(2);
  EXPECT_TRUE(early.visible());

  seenDaysAgo(31);
  KeyboardPresence pressed(prefs, false);
  pressed.onKeyDown(Qt::Key_F12);
  EXPECT_TRUE(pressed.visible());
}

// It watches the application's key presses aimed at windows.
TEST_F(KeyboardTest, AFunctionKeyPressedOnAWindowIsSeen) {
  seenDaysAgo(31);
  KeyboardPresence presence(prefs, false);
  ASSERT_FALSE(presence.visible());
  QWindow window;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &press);
  EXPECT_TRUE(presence.visible());
  EXPECT_EQ(prefs.getDataString(KeyboardPresence::kSeenKey), QString::number(Clock::nowMs()));
}

TEST_F(KeyboardTest, HoldingAKeyWritesOnceAnHourAtMost) {
  KeyboardPresence p(prefs, false);
  const qint64 start = Clock::nowMs();
  for (int i = 0; i < 60; ++i) {
    p.onKeyDown(Qt::Key_F5);
    clock.advance(1000);
  }
  EXPECT_EQ(prefs.getDataString(KeyboardPresence::kSeenKey), QString::number(start));
  clock.advance(2 * 3600 * 1000);
  p.onKeyDown(Qt::Key_F5);
  EXPECT_EQ(prefs.getDataString(KeyboardPresence::kSeenKey), QString::number(Clock::nowMs()));
}

TEST_F(KeyboardTest, TicksAreAtLeast40MsApartAndOnlyWhileEnabled) {
  CountedClick sound;
  NavFeedback f(prefs, sound);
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
  // Each counted click is played by the sounds it was made with.
  EXPECT_EQ(sound.played, 3);
  // The choice survives a restart.
  f.setShowCounts(true);
  f.setEnabled(false);
  NavFeedback restarted(prefs, sound);
  EXPECT_FALSE(restarted.enabled());
  EXPECT_TRUE(restarted.showCounts());
}

// Made before the preferences are open, it reads them at first use.
TEST_F(KeyboardTest, TheFeedbackReadsItsChoicesAtFirstUse) {
  CountedClick sound;
  NavFeedback f(prefs, sound);
  prefs.putBool(NavFeedback::kEnabledKey, false).waitForFinished();
  prefs.putBool(NavFeedback::kCountsKey, true).waitForFinished();
  f.tick();
  EXPECT_EQ(sound.played, 0);
  EXPECT_TRUE(f.showCounts());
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
