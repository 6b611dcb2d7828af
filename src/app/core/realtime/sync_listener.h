#pragma once
// The realtime order sync (least form: the live-sync flag and its
// preference, the listener's run state, and the deltas and pulses its feed
// publishes; the feed itself reacts to flagChanged and the run state). The
// composition root makes the till's one and hands it to the main screen's
// parts and the profile refresh.
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

// How the live order link stands, as the change feed last judged it: off
// until the feed runs.
enum class SyncHealth { off, live, catchingUp, degraded, halted };

// Orders the change feed brought: changed rows, removed ids, or a full load.
struct OrderDelta {
  std::vector<nlohmann::ordered_json> changed;
  QStringList removed;
  bool fullLoad = false;
  bool operator==(const OrderDelta&) const = default;
};

// The server's pulse; a member it did not carry is none.
struct SyncPulse {
  std::optional<int> pendingApprovalCount;
  std::optional<bool> kitchenOnline;
  std::optional<QString> settingsVersion;
  std::optional<QString> catalogVersion;
  bool operator==(const SyncPulse&) const = default;
};

class SyncListener : public QObject {
  Q_OBJECT
 public:
  static inline const QString kPrefKey = QStringLiteral("realtime_sync_v2");
  explicit SyncListener(CacheHelper& prefs, QObject* parent = nullptr) : QObject(parent), prefs_(prefs) {}
  // Stores "realtime_sync_v2" when it differs and tells the listeners.
  QCoro::Task<void> setFlag(bool on);
  // The stored preference (no listener's own state).
  bool flag() const;

  // The main screen starts it (2 s after it opens), pauses and resumes it
  // with the till's background and foreground, and stops it when it closes.
  void start();
  void stop();
  void pause();
  void resume();
  // A catch-up shortly after (a push message arrived).
  void nudge(const QString& reason);
  // Started, the live-sync flag on and not paused: the feed then owns the
  // orders list's updates.
  bool active() const;
  bool started() const { return started_; }
  int nudges() const { return nudges_; }
  SyncHealth health() const { return health_; }

  // Handed on by the feed.
  void publishDelta(const OrderDelta& delta) { emit orderDelta(delta); }
  void publishPulse(const SyncPulse& beat) { emit pulse(beat); }
  // Listeners hear only of a change.
  void publishHealth(SyncHealth health)
  {
    if (health == health_) return;
    health_ = health;
    emit healthChanged(health);
  }

 signals:
  void flagChanged(bool on);
  void runChanged();
  void orderDelta(const vel::OrderDelta& delta);
  void pulse(const vel::SyncPulse& pulse);
  void healthChanged(vel::SyncHealth health);

 private:
  CacheHelper& prefs_;
  bool started_ = false;
  bool paused_ = false;
  int nudges_ = 0;
  SyncHealth health_ = SyncHealth::off;
};

}  // namespace vel
