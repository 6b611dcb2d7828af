#pragma once
// Locks the till after a configurable idle time by pushing the PIN screen
// in lock mode over whatever is showing.
//
// DeviceLock holds the idle minutes (preference "device_lock_idle_minutes_v1",
// 0 = never) and the locked flag; DeviceLockGuard wraps the main layout
// screen and runs the idle timer while it is mounted: pointer presses inside
// it restart the timer, keys and scanner input do not. The composition root
// makes the till's one (QML: DeviceLock), which the guard is given.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class AppRouter;
class CacheHelper;
class ClockTimer;

class DeviceLock : public QObject {
  Q_OBJECT
  Q_PROPERTY(int idleMinutes READ idleMinutes WRITE setIdleMinutes NOTIFY idleChanged)
  Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)

 public:
  static inline const QString kPrefKey = QStringLiteral("device_lock_idle_minutes_v1");
  static inline const QString kLockLocation = QStringLiteral("/pinCodeScreen?lock=1");

  // The lock screen is pushed through `router`, which outlives the lock.
  DeviceLock(CacheHelper& prefs, AppRouter& router, QObject* parent = nullptr)
      : QObject(parent), prefs_(prefs), router_(router) {}

  // Read from the preference at first use; 0 when absent or unreadable.
  int idleMinutes();
  // Stores the preference too (write errors ignored).
  void setIdleMinutes(int minutes);
  bool locked() const { return locked_; }

  // Pushes the lock screen over the current page and completes when it has
  // been left. Does nothing while a lock is being shown, or when `context`
  // is gone. A failed push clears the lock and is passed on.
  QCoro::Task<void> lockNow(QPointer<QObject> context);
  Q_INVOKABLE void lockNowFromView(QObject* context);

 signals:
  void idleChanged();
  void lockedChanged();

 private:
  void setLocked(bool locked);
  static void dropFocus();

  CacheHelper& prefs_;
  AppRouter& router_;
  bool loaded_ = false;
  int idle_ = 0;
  bool locked_ = false;
  bool inProgress_ = false;
};

class DeviceLockGuard : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  // The lock it locks and whose idle minutes it times; without one it never
  // locks.
  Q_PROPERTY(vel::DeviceLock* lock READ lock WRITE setLock NOTIFY lockChanged)

 public:
  explicit DeviceLockGuard(QQuickItem* parent = nullptr);
  ~DeviceLockGuard() override;

  DeviceLock* lock() const { return lock_; }
  void setLock(DeviceLock* lock);

  // A pointer press: restart the idle timer.
  Q_INVOKABLE void noteActivity();
  bool timerRunning() const;

 signals:
  void lockChanged();

 protected:
  // Presses are watched on the window, before any item or pointer handler
  // takes them, so buttons, flickables and popups all count as activity.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void watchWindow(QQuickWindow* window);
  bool pressInside(QEvent* event) const;
  void restart();
  void fire();

  ClockTimer* timer_ = nullptr;
  QPointer<DeviceLock> lock_;
  QMetaObject::Connection idleFollow_;
  QPointer<QQuickWindow> watched_;
};

}  // namespace vel
