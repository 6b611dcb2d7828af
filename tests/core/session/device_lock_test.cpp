// The idle lock: the guard's timer, what counts as activity, and lockNow.
#include <QCoroFuture>
#include <QCoroTask>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "core/routes/app_router.h"
#include "core/session/device_lock.h"
#include "core/time/clock.h"
#include "test_support.h"

using namespace vel;

namespace {

// Blocks until a preference write has landed.
template <typename T>
T vwait(QFuture<T> f) {
  f.waitForFinished();
  return f.result();
}

class DeviceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CacheHelper::initInMemoryForTesting();
    DeviceLock::resetForTesting();
    AppRouter::resetForTesting();
    configureAppRouter();
    window.resize(400, 300);
    guard = new DeviceLockGuard(window.contentItem());
    guard->setSize(QSizeF(400, 300));
    button = new QQuickItem(guard);
    button->setSize(QSizeF(100, 100));
    button->setAcceptedMouseButtons(Qt::LeftButton);
    window.show();
  }
  void TearDown() override {
    delete guard;
    AppRouter::resetForTesting();
    DeviceLock::resetForTesting();
  }
  static int lockPushes() {
    int n = 0;
    for (const auto& e : appRouter()->entries())
      if (e.location == DeviceLock::kLockLocation) ++n;
    return n;
  }
  void touch() { QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 50)); }
  void minutes(int m) { clock.advance(qint64(m) * 60000); }

  FakeClock clock;
  QQuickWindow window;
  DeviceLockGuard* guard = nullptr;
  QQuickItem* button = nullptr;
};

TEST_F(DeviceLockTest, IdleMinutesComeFromThePreference) {
  EXPECT_EQ(DeviceLock::instance().idleMinutes(), 0);
  for (const auto& [stored, read] : std::vector<std::pair<QVariant, int>>{{7, 7}, {-3, 0}, {"5", 0}, {true, 0}}) {
    DeviceLock::resetForTesting();
    vwait(CacheHelper::put(DeviceLock::kPrefKey, stored));
    EXPECT_EQ(DeviceLock::instance().idleMinutes(), read) << stored.toString().toStdString();
  }
  DeviceLock::instance().setIdleMinutes(12);
  EXPECT_EQ(CacheHelper::getDataInt(DeviceLock::kPrefKey), 12);
}

TEST_F(DeviceLockTest, TouchesKeepItOpenKeysDoNot) {
  DeviceLock::instance().setIdleMinutes(5);
  for (int i = 0; i < 4; ++i) {
    minutes(4);
    touch();
  }
  EXPECT_EQ(lockPushes(), 0);
  for (int i = 0; i < 6; ++i) {
    QTest::keyClick(&window, Qt::Key_A);
    minutes(1);
  }
  ASSERT_TRUE(vtest::waitUntil([] { return lockPushes() == 1; }));
  EXPECT_TRUE(DeviceLock::instance().locked());
  EXPECT_EQ(appRouter()->location(), DeviceLock::kLockLocation);
  appRouter()->pop();
  ASSERT_TRUE(vtest::waitUntil([] { return !DeviceLock::instance().locked(); }));
}

TEST_F(DeviceLockTest, ZeroCancelsTheRunningTimer) {
  DeviceLock::instance().setIdleMinutes(5);
  EXPECT_TRUE(guard->timerRunning());
  DeviceLock::instance().setIdleMinutes(0);
  EXPECT_FALSE(guard->timerRunning());
  minutes(10);
  EXPECT_EQ(lockPushes(), 0);
}

TEST_F(DeviceLockTest, ASecondLockDoesNotStackAndLeavingClearsIt) {
  QObject context;
  bool firstDone = false;
  vtest::spawn([&]() -> QCoro::Task<void> {
    co_await DeviceLock::instance().lockNow(&context);
    firstDone = true;
  });
  ASSERT_TRUE(DeviceLock::instance().locked());
  bool secondDone = false;
  vtest::spawn([&]() -> QCoro::Task<void> {
    co_await DeviceLock::instance().lockNow(&context);
    secondDone = true;
  });
  EXPECT_TRUE(secondDone);
  EXPECT_EQ(lockPushes(), 1);
  appRouter()->pop();
  ASSERT_TRUE(vtest::waitUntil([&] { return firstDone; }));
  EXPECT_FALSE(DeviceLock::instance().locked());

  // A context that is gone locks nothing.
  auto* gone = new QObject;
  QPointer<QObject> weak(gone);
  delete gone;
  QCoro::waitFor(DeviceLock::instance().lockNow(weak));
  EXPECT_EQ(lockPushes(), 0);
}

}  // namespace
