#include <QCoroTask>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "test_support.h"

#include "core/time/clock.h"

namespace {

TEST(FakeClockTest, NowFollowsAdvance) {
  vel::FakeClock clock;
  const qint64 start = vel::Clock::nowMs();
  clock.advance(21'600'000);
  EXPECT_EQ(vel::Clock::nowMs() - start, 21'600'000);
  EXPECT_TRUE(vel::Clock::isFake());
}

// Running time moves with the clock's time, also inside a timer that fires
// on the way, and not with a wall clock set back or on; it goes on from the
// real one's value, so a span begun before a clock was installed keeps what
// it had left.
TEST(FakeClockTest, ElapsedTimeMovesWithAdvanceAndNotWithTheWall) {
  const qint64 realBefore = vel::Clock::elapsedMs();
  vel::FakeClock clock;
  const qint64 start = vel::Clock::elapsedMs();
  EXPECT_GE(start, realBefore);
  qint64 seenInside = -1;
  vel::Clock::singleShot(1'000, nullptr, [&] { seenInside = vel::Clock::elapsedMs(); });
  clock.advance(5'000);
  EXPECT_EQ(seenInside - start, 1'000);
  EXPECT_EQ(vel::Clock::elapsedMs() - start, 5'000);
  clock.setNow(vel::Clock::now().addSecs(-3600));
  EXPECT_EQ(vel::Clock::elapsedMs() - start, 5'000);
  clock.setNow(vel::Clock::now().addDays(2));
  clock.advance(1);
  EXPECT_EQ(vel::Clock::elapsedMs() - start, 5'001);
}

TEST(FakeClockTest, PeriodicTimerFiresOncePerPeriod) {
  vel::FakeClock clock;
  vel::ClockTimer timer;
  timer.setInterval(600'000);
  QSignalSpy spy(&timer, &vel::ClockTimer::timeout);
  timer.start();
  clock.advance(599'999);
  EXPECT_EQ(spy.count(), 0);
  clock.advance(1);
  EXPECT_EQ(spy.count(), 1);
  clock.advance(600'000 * 3);
  EXPECT_EQ(spy.count(), 4);
  EXPECT_EQ(timer.remainingMs(), 600'000);
}

TEST(FakeClockTest, TimersFireInDueOrderAndSeeTheirDueTime) {
  vel::FakeClock clock;
  const qint64 t0 = vel::Clock::nowMs();
  QList<QPair<QString, qint64>> fired;
  vel::Clock::singleShot(300, nullptr, [&] { fired.append({"b", vel::Clock::nowMs() - t0}); });
  vel::Clock::singleShot(100, nullptr, [&] {
    fired.append({"a", vel::Clock::nowMs() - t0});
    // A timer started from inside a timeout falls due within the same advance.
    vel::Clock::singleShot(50, nullptr, [&] { fired.append({"c", vel::Clock::nowMs() - t0}); });
  });
  clock.advance(1000);
  ASSERT_EQ(fired.size(), 3);
  EXPECT_EQ(fired[0], qMakePair(QString("a"), qint64(100)));
  EXPECT_EQ(fired[1], qMakePair(QString("c"), qint64(150)));
  EXPECT_EQ(fired[2], qMakePair(QString("b"), qint64(300)));
  EXPECT_EQ(clock.activeTimers(), 0);
}

TEST(FakeClockTest, SingleShotIsDroppedWithItsContext) {
  vel::FakeClock clock;
  bool ran = false;
  auto* ctx = new QObject;
  vel::Clock::singleShot(10, ctx, [&] { ran = true; });
  delete ctx;
  clock.advance(100);
  EXPECT_FALSE(ran);
}

TEST(FakeClockTest, StoppedTimerDoesNotFire) {
  vel::FakeClock clock;
  vel::ClockTimer timer;
  timer.setSingleShot(true);
  QSignalSpy spy(&timer, &vel::ClockTimer::timeout);
  timer.start(100);
  timer.stop();
  clock.advance(500);
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(timer.remainingMs(), -1);
}

TEST(FakeClockTest, SleepResumesAfterClockTime) {
  vel::FakeClock clock;
  auto sleep = vtest::start([] { return vel::Clock::sleep(5000); });
  clock.advance(4999);
  EXPECT_FALSE(sleep->done);
  clock.advance(1);
  EXPECT_TRUE(sleep->done);
}

// A road installs its fake clock once the till is up: the timers the till
// started by then move to the fake time with what they had left, and stop
// with it, as the ones started under it do. A clock that is not asked to
// leaves them on real time.
TEST(FakeClockTest, TimersRunningBeforeItMoveToItAndStopWithIt) {
  vel::ClockTimer once;
  once.setSingleShot(true);
  QSignalSpy onceSpy(&once, &vel::ClockTimer::timeout);
  vel::ClockTimer periodic;
  periodic.setInterval(60'000);
  QSignalSpy periodicSpy(&periodic, &vel::ClockTimer::timeout);
  vel::ClockTimer stopped;
  stopped.setSingleShot(true);
  stopped.start(10);
  stopped.stop();
  once.start(600'000);
  periodic.start();
  {
    vel::FakeClock leaves;
    EXPECT_EQ(leaves.activeTimers(), 0);
  }
  ASSERT_TRUE(once.isActive() && periodic.isActive());
  {
    vel::FakeClock clock(vel::RunningTimers::takeOver);
    EXPECT_EQ(clock.activeTimers(), 2);
    EXPECT_GT(once.remainingMs(), 590'000);
    EXPECT_LE(once.remainingMs(), 600'000);
    clock.advance(59'000);
    EXPECT_EQ(periodicSpy.count(), 0);
    clock.advance(1'000);
    EXPECT_EQ(periodicSpy.count(), 1);
    clock.advance(539'000);
    EXPECT_EQ(onceSpy.count(), 0);
    EXPECT_EQ(periodicSpy.count(), 9);
    clock.advance(1'000);
    EXPECT_EQ(onceSpy.count(), 1);
    EXPECT_EQ(periodicSpy.count(), 10);
    EXPECT_FALSE(once.isActive());
    once.start(1'000);
  }
  EXPECT_FALSE(once.isActive());
  EXPECT_FALSE(periodic.isActive());
  // A timer started again on the real clock is taken over by the next one.
  periodic.start();
  vel::FakeClock again(vel::RunningTimers::takeOver);
  EXPECT_EQ(again.activeTimers(), 1);
  again.advance(60'000);
  EXPECT_EQ(periodicSpy.count(), 11);
}

TEST(RealClockTest, SingleShotRunsOnTheEventLoop) {
  bool ran = false;
  vel::Clock::singleShot(1, nullptr, [&] { ran = true; });
  QSignalSpy wait(QCoreApplication::instance(), &QObject::destroyed);
  for (int i = 0; i < 200 && !ran; ++i) wait.wait(5);
  EXPECT_TRUE(ran);
}

}  // namespace
