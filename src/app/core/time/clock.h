#pragma once
// The till's one source of time. Everything whose period matters (probes,
// refreshes, keep-alive, retries) reads now() and schedules through ClockTimer,
// so tests can install a FakeClock and move time without waiting.
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ClockTimer : public QObject {
  Q_OBJECT

 public:
  explicit ClockTimer(QObject* parent = nullptr);
  ~ClockTimer() override;

  void setInterval(qint64 ms) { intervalMs_ = ms < 0 ? 0 : ms; }
  qint64 interval() const { return intervalMs_; }
  void setSingleShot(bool singleShot) { singleShot_ = singleShot; }
  bool isSingleShot() const { return singleShot_; }

  void start();
  void start(qint64 ms) { setInterval(ms); start(); }
  void stop();
  bool isActive() const { return active_; }
  // Milliseconds left before the next timeout; -1 when stopped.
  qint64 remainingMs() const;

 signals:
  void timeout();

 private:
  friend class FakeClock;
  void fire();

  QTimer real_;
  qint64 intervalMs_ = 0;
  qint64 dueMs_ = 0;
  quint64 order_ = 0;
  bool singleShot_ = false;
  bool active_ = false;
};

class Clock {
 public:
  static QDateTime now();
  static qint64 nowMs();  // milliseconds since the epoch, UTC
  // Milliseconds of running time from an arbitrary start: never set back by
  // a change of the wall clock, so a span measured on it ends when its
  // length has passed. A fake clock moves it with advance(), not setNow().
  static qint64 elapsedMs();
  // Runs fn once after ms; dropped when ctx is destroyed first.
  static void singleShot(qint64 ms, QObject* ctx, std::function<void()> fn);
  // Suspends the calling coroutine for ms of clock time.
  static QCoro::Task<void> sleep(qint64 ms);
  static bool isFake();
};

// What a fake clock does with the timers already running on its thread when
// it is installed. A test that installs it once the till is up, and keeps it
// to its end, has it take them over: they go on with the time they had left,
// and stop with it. Timers an earlier test of the same program left behind
// would be taken over too, so it is asked for, not done by every fake clock.
enum class RunningTimers { keepRealTime, takeOver };

// Installed by a test for its own scope; only one at a time.
class FakeClock {
 public:
  static QDateTime defaultStart() { return QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC); }
  explicit FakeClock(QDateTime start = defaultStart(), RunningTimers running = RunningTimers::keepRealTime);
  explicit FakeClock(RunningTimers running) : FakeClock(defaultStart(), running) {}
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  // Moves time forward, firing every timer that falls due on the way, in
  // order of due time, with now() reading each timer's due time as it fires.
  void advance(qint64 ms);
  // Jumps the wall clock (as a user changing the system time would); timers
  // keep their remaining time.
  void setNow(const QDateTime& now);
  int activeTimers() const;
};

}  // namespace vel
