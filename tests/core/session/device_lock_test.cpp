// The idle lock: the guard's timer, what counts as activity, and lockNow.
#include <QCoroFuture>
#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "app_root/app_providers.h"
#include "memory_prefs.h"
#include "app_root/locator_setup.h"
#include "core/helpers/cache_helper.h"
#include "core/routes/app_router.h"
#include "core/session/device_lock.h"
#include "core/time/clock.h"
#include "qml_view_host.h"
#include "test_support.h"

namespace vel {

namespace {

// A control that takes every press it gets, as a button does.
class PressTaker : public QQuickItem {
 public:
  using QQuickItem::QQuickItem;
  int presses = 0;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    ++presses;
    event->accept();
  }
};

// Blocks until a preference write has landed.
class DeviceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs.initInMemory();
    router.start();
    window.resize(400, 300);
    guard = new DeviceLockGuard(window.contentItem());
    guard->setLock(&lock);
    guard->setSize(QSizeF(400, 300));
    button = new PressTaker(guard);
    button->setSize(QSizeF(100, 100));
    button->setAcceptedMouseButtons(Qt::LeftButton);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void TearDown() override { delete guard; }
  int lockPushes() const {
    int n = 0;
    for (const auto& e : router.entries())
      if (e.location == DeviceLock::kLockLocation) ++n;
    return n;
  }
  void touch() { QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 50)); }
  void minutes(int m) { clock.advance(qint64(m) * 60000); }

  vtest::MemoryPrefs prefs;
  FakeClock clock;
  AppRouter router{prefs};
  // The till's lock, as the root makes it.
  DeviceLock lock{prefs, router};
  QQuickWindow window;
  DeviceLockGuard* guard = nullptr;
  PressTaker* button = nullptr;
};

TEST_F(DeviceLockTest, IdleMinutesComeFromThePreference) {
  EXPECT_EQ(lock.idleMinutes(), 0);
  for (const auto& [stored, read] : std::vector<std::pair<QVariant, int>>{{7, 7}, {-3, 0}, {"5", 0}, {true, 0}}) {
    vtest::futureResult(prefs.put(DeviceLock::kPrefKey, stored));
    EXPECT_EQ(DeviceLock(prefs, router).idleMinutes(), read) << stored.toString().toStdString();
  }
  lock.setIdleMinutes(12);
  EXPECT_EQ(prefs.getDataInt(DeviceLock::kPrefKey), 12);
}

TEST_F(DeviceLockTest, TouchesKeepItOpenKeysDoNot) {
  lock.setIdleMinutes(5);
  for (int i = 0; i < 4; ++i) {
    minutes(4);
    touch();
  }
  EXPECT_EQ(lockPushes(), 0);
  EXPECT_EQ(button->presses, 4);  // the control still got every press
  for (int i = 0; i < 6; ++i) {
    QTest::keyClick(&window, Qt::Key_A);
    minutes(1);
  }
  ASSERT_TRUE(vtest::waitUntil([this] { return lockPushes() == 1; }));
  EXPECT_TRUE(lock.locked());
  EXPECT_EQ(router.location(), DeviceLock::kLockLocation);
  router.pop();
  ASSERT_TRUE(vtest::waitUntil([&] { return !lock.locked(); }));
}

TEST_F(DeviceLockTest, OnlyPressesInsideTheGuardCount) {
  // The guard covers the left half; a press on the right half is elsewhere.
  guard->setSize(QSizeF(200, 300));
  lock.setIdleMinutes(5);
  minutes(4);
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(300, 50));
  minutes(1);
  ASSERT_TRUE(vtest::waitUntil([this] { return lockPushes() == 1; }));
  router.pop();
  ASSERT_TRUE(vtest::waitUntil([&] { return !lock.locked(); }));
}

TEST_F(DeviceLockTest, ARemovedGuardNeverLocks) {
  lock.setIdleMinutes(5);
  delete guard;
  guard = nullptr;
  minutes(10);
  touch();
  EXPECT_EQ(lockPushes(), 0);
}

// A guard the root's lock was not given to (or whose lock went) times nothing.
TEST_F(DeviceLockTest, AGuardWithoutItsLockNeverLocks) {
  lock.setIdleMinutes(5);
  ASSERT_TRUE(guard->timerRunning());
  guard->setLock(nullptr);
  EXPECT_FALSE(guard->timerRunning());
  minutes(10);
  EXPECT_EQ(lockPushes(), 0);
  lock.setIdleMinutes(1);  // the lock it no longer has starts nothing
  EXPECT_FALSE(guard->timerRunning());
  guard->setLock(&lock);
  EXPECT_TRUE(guard->timerRunning());
}

TEST_F(DeviceLockTest, ZeroCancelsTheRunningTimer) {
  lock.setIdleMinutes(5);
  EXPECT_TRUE(guard->timerRunning());
  lock.setIdleMinutes(0);
  EXPECT_FALSE(guard->timerRunning());
  minutes(10);
  EXPECT_EQ(lockPushes(), 0);
}

TEST_F(DeviceLockTest, ASecondLockDoesNotStackAndLeavingClearsIt) {
  QObject context;
  auto first = vtest::start([&] { return lock.lockNow(&context); });
  ASSERT_TRUE(lock.locked());
  auto second = vtest::start([&] { return lock.lockNow(&context); });
  EXPECT_TRUE(second->done);
  EXPECT_EQ(lockPushes(), 1);
  router.pop();
  ASSERT_TRUE(vtest::finish(first));
  EXPECT_FALSE(lock.locked());

  // A context that is gone locks nothing.
  auto* gone = new QObject;
  QPointer<QObject> weak(gone);
  delete gone;
  QCoro::waitFor(lock.lockNow(weak));
  EXPECT_EQ(lockPushes(), 0);
}

// The main screen as the app draws it: its presses keep the till open.
TEST(DeviceLockOnTheMainScreen, TheLayoutScreenIsGuarded) {
  vtest::MemoryPrefs prefs;
  AppRouter router{prefs};
  router.start();
  // The main screen's guard reads the till's lock, as the root gives it.
  DeviceLock lock{prefs, router};
  // The main screen shows the cart, whose holders come from the locator.
  HttpHelper http{prefs};
  const auto providers = std::make_unique<AppProviders>(http, prefs);
  providers->qml().put<vel::DeviceLock>(&lock);
  setup(*providers);
  FakeClock clock;
  lock.setIdleMinutes(5);
  QString why;
  const std::unique_ptr<QQuickView> shown = vtest::showQml(
      "import Velmora\nLayoutScreen {}",
      {.size = {400, 300}, .beforeCreate = [&](QQuickView& v) {
                     providers->serve(*v.engine());
                     router.serve(*v.engine());
                   }}, &why);
  ASSERT_TRUE(shown) << why.toStdString();
  QQuickView& view = *shown;
  const auto locks = [&router] {
    int n = 0;
    for (const auto& e : router.entries())
      if (e.location == DeviceLock::kLockLocation) ++n;
    return n;
  };
  clock.advance(4 * 60000);
  QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 150));
  clock.advance(4 * 60000);
  EXPECT_EQ(locks(), 0);
  clock.advance(60000);
  ASSERT_TRUE(vtest::waitUntil([&] { return locks() == 1; }));
  router.pop();
  ASSERT_TRUE(vtest::waitUntil([&] { return !lock.locked(); }));
}

}  // namespace

}  // namespace vel
