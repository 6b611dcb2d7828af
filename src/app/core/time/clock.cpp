#include "core/time/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QCoroSignal>
#include <QCoroTask>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <limits>

namespace vel {

namespace {
// Coroutines awaiting a signal resume through queued calls, and Qt leaves
// events posted while it delivers posted events for its next round: a chain of
// resumptions needs several rounds before the work a timeout started is done.
void drainPostedEvents() {
  for (int round = 0; round < 32; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

struct FakeState {
  qint64 nowMs = 0;
  qint64 elapsedMs = 0;
  quint64 nextOrder = 0;
  QSet<ClockTimer*> active;
};
FakeState* g_fake = nullptr;

// The timers running on the real clock, for a fake clock that takes them
// over. A timer may run on another thread, so the set is locked.
struct RealTimers {
  QMutex lock;
  QSet<ClockTimer*> running;
};
RealTimers& realTimers() {
  static RealTimers timers;
  return timers;
}
void markRealRunning(ClockTimer* timer, bool running) {
  RealTimers& real = realTimers();
  QMutexLocker locked(&real.lock);
  if (running) real.running.insert(timer);
  else real.running.remove(timer);
}

qint64 realNowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// The process's running time, started at the first question.
qint64 realElapsedMs() {
  static const QElapsedTimer started = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return started.elapsed();
}
}  // namespace

ClockTimer::ClockTimer(QObject* parent) : QObject(parent) {
  real_.setTimerType(Qt::PreciseTimer);
  connect(&real_, &QTimer::timeout, this, &ClockTimer::fire);
}

ClockTimer::~ClockTimer() {
  if (g_fake) g_fake->active.remove(this);
  markRealRunning(this, false);
}

void ClockTimer::start() {
  stop();
  active_ = true;
  if (g_fake) {
    dueMs_ = g_fake->nowMs + intervalMs_;
    order_ = g_fake->nextOrder++;
    g_fake->active.insert(this);
  } else {
    dueMs_ = realNowMs() + intervalMs_;
    real_.setSingleShot(singleShot_);
    real_.start(static_cast<int>(qMin<qint64>(intervalMs_, std::numeric_limits<int>::max())));
    markRealRunning(this, true);
  }
}

void ClockTimer::stop() {
  active_ = false;
  real_.stop();
  markRealRunning(this, false);
  if (g_fake) g_fake->active.remove(this);
}

qint64 ClockTimer::remainingMs() const {
  if (!active_) return -1;
  return qMax<qint64>(0, dueMs_ - Clock::nowMs());
}

void ClockTimer::fire() {
  if (!active_) return;
  if (singleShot_) {
    stop();
  } else {
    dueMs_ += intervalMs_;
    if (g_fake) order_ = g_fake->nextOrder++;
  }
  emit timeout();
}

QDateTime Clock::now() {
  if (g_fake) return QDateTime::fromMSecsSinceEpoch(g_fake->nowMs, Qt::UTC).toLocalTime();
  return QDateTime::currentDateTime();
}

qint64 Clock::nowMs() { return g_fake ? g_fake->nowMs : QDateTime::currentMSecsSinceEpoch(); }

qint64 Clock::elapsedMs() { return g_fake ? g_fake->elapsedMs : realElapsedMs(); }

bool Clock::isFake() { return g_fake != nullptr; }

void Clock::singleShot(qint64 ms, QObject* ctx, std::function<void()> fn) {
  auto* timer = new ClockTimer(ctx);
  timer->setSingleShot(true);
  QObject::connect(timer, &ClockTimer::timeout, timer, [timer, fn = std::move(fn)] {
    timer->deleteLater();
    fn();
  });
  timer->start(ms);
}

QCoro::Task<void> Clock::sleep(qint64 ms) {
  ClockTimer timer;
  timer.setSingleShot(true);
  timer.start(ms);
  co_await qCoro(&timer, &ClockTimer::timeout);
}

FakeClock::FakeClock(QDateTime start, RunningTimers running) {
  Q_ASSERT(!g_fake);
  g_fake = new FakeState;
  g_fake->nowMs = start.toMSecsSinceEpoch();
  // Running time goes on from where the real one stood: a span begun before
  // the clock was installed keeps what it had left.
  g_fake->elapsedMs = realElapsedMs();
  if (running == RunningTimers::keepRealTime) return;
  // The running timers of this thread go on with the time they had left, in
  // the order they fall due; another thread's keep real time, as a timeout
  // fired from here would reach them on the wrong thread.
  std::vector<ClockTimer*> taken;
  {
    RealTimers& real = realTimers();
    QMutexLocker locked(&real.lock);
    for (ClockTimer* t : std::as_const(real.running))
      if (t->active_ && t->thread() == QThread::currentThread()) taken.push_back(t);
    for (ClockTimer* t : taken) real.running.remove(t);
  }
  std::sort(taken.begin(), taken.end(), [](const ClockTimer* a, const ClockTimer* b) { return a->dueMs_ < b->dueMs_; });
  const qint64 realNow = realNowMs();
  for (ClockTimer* t : taken) {
    t->real_.stop();
    t->dueMs_ = g_fake->nowMs + qMax<qint64>(0, t->dueMs_ - realNow);
    t->order_ = g_fake->nextOrder++;
    g_fake->active.insert(t);
  }
}

FakeClock::~FakeClock() {
  for (ClockTimer* t : std::as_const(g_fake->active)) t->active_ = false;
  delete g_fake;
  g_fake = nullptr;
}

void FakeClock::advance(qint64 ms) {
  const qint64 target = g_fake->nowMs + qMax<qint64>(0, ms);
  // Running time follows the wall while timers fire on the way.
  const qint64 elapsedAtStart = g_fake->elapsedMs - g_fake->nowMs;
  for (;;) {
    ClockTimer* next = nullptr;
    for (ClockTimer* t : std::as_const(g_fake->active)) {
      if (t->dueMs_ > target) continue;
      if (!next || t->dueMs_ < next->dueMs_ || (t->dueMs_ == next->dueMs_ && t->order_ < next->order_)) next = t;
    }
    if (!next) break;
    g_fake->nowMs = qMax(g_fake->nowMs, next->dueMs_);
    g_fake->elapsedMs = elapsedAtStart + g_fake->nowMs;
    next->fire();
    // Work the timeout started runs before the next timer is looked at.
    drainPostedEvents();
  }
  g_fake->nowMs = target;
  g_fake->elapsedMs = elapsedAtStart + target;
  drainPostedEvents();
}

void FakeClock::setNow(const QDateTime& now) {
  const qint64 delta = now.toMSecsSinceEpoch() - g_fake->nowMs;
  g_fake->nowMs += delta;
  for (ClockTimer* t : std::as_const(g_fake->active)) t->dueMs_ += delta;
}

int FakeClock::activeTimers() const { return g_fake->active.size(); }

}  // namespace vel
