/*
 * Shows the lock screen on request or after idle time. The guard filters its window's events and
 * restarts a single-shot timer on presses inside it; when the timer runs out, it starts lockNow(),
 * which pushes the lock location and waits until that is gone. A change of the idle minutes
 * restarts the timer through idleChanged.
 */
#include "core/session/device_lock.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtQml/QJSEngine>
#include <QtQuick/QQuickWindow>
#include <QCoroFuture>
#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "core/routes/app_router.h"
#include "core/time/clock.h"
#include "core/observability/report_caught.h"

namespace vel {
namespace {

// QCoro tasks start at once and run on when the returned Task is dropped, so callers may ignore
// it. Nobody awaits the result, which is why exceptions end here.
QCoro::Task<void> lockDetached(QPointer<DeviceLock> lock, QPointer<QObject> context) {
  if (!lock) co_return;
  try {
    co_await lock->lockNow(context);
  } catch (...) {
    reportCaught(u"locking the device");
  }
}

}  // namespace

int DeviceLock::idleMinutes() {
  if (!loaded_) {
    // Set before the read, so a preference that throws is not tried again on each call.
    loaded_ = true;
    try {
      const auto v = prefs_.getDataInt(kPrefKey);
      // Accepts 1 to 1440 minutes; 1441 or -5 reads as 0, which is never.
      idle_ = v && *v > 0 && *v <= 24 * 60 ? int(*v) : 0;
    } catch (...) {
      idle_ = 0;
    }
  }
  return idle_;
}

void DeviceLock::setIdleMinutes(int minutes) {
  // Loads the old value first: the comparison below needs it, and a later first read can no longer
  // overwrite idle_.
  idleMinutes();
  const int value = std::max(0, minutes);
  prefs_.putInt(kPrefKey, value);
  if (value == idle_) return;
  idle_ = value;
  emit idleChanged();
}

void DeviceLock::setLocked(bool locked) {
  if (locked_ == locked) return;
  locked_ = locked;
  emit lockedChanged();
}

void DeviceLock::dropFocus() {
  if (auto* window = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow()))
    if (auto* item = window->activeFocusItem()) item->setFocus(false);
}

QCoro::Task<void> DeviceLock::lockNow(QPointer<QObject> context) {
  if (inProgress_ || !context) co_return;
  // Set before the first suspension, so a second request made while the screen is up returns at
  // once.
  inProgress_ = true;
  setLocked(true);
  dropFocus();
  // The root's lock may go while its screen is shown (a test's root, the
  // process ending): then nothing of it is left to clear.
  const QPointer<DeviceLock> self(this);
  // Held back until the flags are reset, then rethrown, so a failed push does not leave the till
  // marked as locked.
  std::exception_ptr failure;
  try {
    co_await router_.pushUntilGone(kLockLocation);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  inProgress_ = false;
  setLocked(false);
  dropFocus();
  if (failure) std::rethrow_exception(failure);
}

void DeviceLock::lockNowFromView(QObject* context) {
  lockDetached(QPointer<DeviceLock>(this), QPointer<QObject>(context));
}

DeviceLockGuard::DeviceLockGuard(QQuickItem* parent) : QQuickItem(parent) {
  timer_ = new ClockTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &ClockTimer::timeout, this, [this] { fire(); });
  // Made with a parent already on a window: no scene change follows.
  watchWindow(window());
  restart();
}

DeviceLockGuard::~DeviceLockGuard() {
  timer_->stop();
  watchWindow(nullptr);
}

void DeviceLockGuard::setLock(DeviceLock* lock) {
  if (lock_ == lock) return;
  // The previous lock's idleChanged must not go on restarting this timer.
  disconnect(idleFollow_);
  lock_ = lock;
  if (lock_) idleFollow_ = connect(lock_, &DeviceLock::idleChanged, this, [this] { restart(); });
  emit lockChanged();
  restart();
}

bool DeviceLockGuard::timerRunning() const { return timer_->isActive(); }

void DeviceLockGuard::noteActivity() { restart(); }

void DeviceLockGuard::restart() {
  timer_->stop();
  const int minutes = lock_ ? lock_->idleMinutes() : 0;
  // Five minutes become 300000 ms; with 0 the timer stays stopped.
  if (minutes > 0) timer_->start(qint64(minutes) * 60'000);
}

// The timer is single-shot, so after this it rests until restart() runs again, for example on the
// next press.
void DeviceLockGuard::fire() { lockDetached(lock_, QPointer<QObject>(this)); }

void DeviceLockGuard::itemChange(ItemChange change, const ItemChangeData& value) {
  // The window is null when the item leaves its scene, which takes the filter off.
  if (change == ItemSceneChange) watchWindow(value.window);
  QQuickItem::itemChange(change, value);
}

void DeviceLockGuard::watchWindow(QQuickWindow* window) {
  if (watched_ == window) return;
  if (watched_) watched_->removeEventFilter(this);
  watched_ = window;
  if (watched_) watched_->installEventFilter(this);
}

bool DeviceLockGuard::pressInside(QEvent* event) const {
  // The cast relies on eventFilter() passing only mouse, touch and tablet presses. With several
  // touch points, one inside is enough.
  const auto* pointer = static_cast<QPointerEvent*>(event);
  for (const auto& point : pointer->points())
    if (contains(mapFromScene(point.scenePosition()))) return true;
  return false;
}

bool DeviceLockGuard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watched_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::TouchBegin:
      case QEvent::TabletPress:
        if (pressInside(event)) restart();
        break;
      default: break;
    }
  }
  // Seen, never taken: the controls still get the press.
  return false;
}

}  // namespace vel
