#pragma once
// The order change feed: keeps the till's view of orders converging on the
// back end's when realtime events are lost. It pulls "/store/order/changes"
// from a cursor kept per branch whenever something suggests orders changed
// (an order event, the socket or the network coming back, the foreground, a
// push message, a pulse), polls "/store/sync/pulse" every 300 s while the
// socket is live and every 30 to 60 s while it is not, and keeps a health
// value for the status views. Behind the live-sync flag "realtime_sync_v2".
// The composition root makes the till's one and hands it to the main
// screen's parts and the profile refresh; all its timers run on the
// project's clock.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "core/network/net_status.h"
#include "core/time/clock.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;
class RealtimeService;
struct OrderChangedEvent;

// How the live order link stands, as the change feed last judged it: off
// until the feed runs.
enum class SyncHealth { off, live, catchingUp, degraded, halted };

// Orders the change feed brought: changed rows (each with a non-empty "id"),
// removed ids, or a full load (then nothing else), and why it ran.
struct OrderDelta {
  std::vector<nlohmann::ordered_json> changed;
  QStringList removed;
  bool fullLoad = false;
  QString reason;
  bool operator==(const OrderDelta&) const = default;
};

// The server's pulse; a member it did not carry is none.
struct SyncPulse {
  std::optional<QString> ordersCursor;
  std::optional<int> pendingApprovalCount;
  std::optional<bool> kitchenOnline;
  std::optional<QString> settingsVersion;
  std::optional<QString> catalogVersion;
  bool operator==(const SyncPulse&) const = default;
  static SyncPulse fromJson(const nlohmann::ordered_json& body);
};

// The main screen's outbox replay: uploads the offline queue when sales are
// waiting, so they reach the back end before the feed pulls what changed.
class OutboxReplay {
 public:
  virtual ~OutboxReplay() = default;
  virtual QCoro::Task<void> replay() = 0;
};

class SyncListener : public QObject {
  Q_OBJECT
 public:
  static inline const QString kPrefKey = QStringLiteral("realtime_sync_v2");
  static inline const QString kCursorPrefix = QStringLiteral("rt_v2_cursor_");
  static inline const QString kCursorAtPrefix = QStringLiteral("rt_v2_cursor_at_");
  static inline const QString kEpochCursor = QStringLiteral("1970-01-01T00:00:00.000000Z|");
  static constexpr qint64 kNudgeMs = 400;
  static constexpr qint64 kWatchdogMs = 10'000;
  static constexpr qint64 kLivePulseMs = 300'000;
  static constexpr qint64 kReplayLimitMs = 30'000;
  static constexpr qint64 kUnsupportedMs = 1'800'000;
  static constexpr qint64 kCursorMaxAgeMs = 21'600'000;
  static constexpr int kMaxPages = 10;

  // `prefs`, `http` and `realtime` outlive the listener; `link` reports the
  // network link (the listener starts it on its first start).
  SyncListener(CacheHelper& prefs, HttpHelper& http, RealtimeService& realtime,
               std::unique_ptr<ConnectivitySource> link, QObject* parent = nullptr);
  ~SyncListener() override;

  // Stores "realtime_sync_v2" when it differs, tells the listeners, switches
  // the channel's smart mode and (while started) starts or stops the feed.
  QCoro::Task<void> setFlag(bool on);
  // The stored preference (no listener's own state).
  bool flag() const;

  // The main screen starts it (2 s after it opens), pauses and resumes it
  // with the till's background and foreground, and stops it when it closes.
  void start();
  void stop();
  void pause();
  void resume();
  // A catch-up 400 ms after the last of a burst of nudges.
  void nudge(const QString& reason);
  // One catch-up at a time: a call while one runs asks for one more run
  // (with the latest reason) and completes with the running one.
  QCoro::Task<void> catchUp(QString reason);
  // Started, the flag on, not refused (401, 403) and not told the feed is
  // missing (404, for 30 minutes).
  bool active();
  bool started() const { return started_; }
  bool paused() const { return paused_; }
  SyncHealth health() const { return health_; }
  bool catchUpRunning() const { return inFlight_ != nullptr; }
  // Sets the health as the feed does (listeners hear only of a change).
  void publishHealth(SyncHealth health) { setHealth(health); }
  // The main screen sets it when it is shown and clears it when it goes.
  void setOutboxReplay(std::shared_ptr<OutboxReplay> replay) { replay_ = std::move(replay); }

  // The branch's stored cursor ("" when none).
  QString cursorOf(const QString& branch) const;

  static QString formatCursorTime(const QDateTime& at);
  static std::optional<QDateTime> cursorTime(const std::optional<QString>& cursor);
  static std::optional<qint64> versionOf(const nlohmann::ordered_json& row);
  static std::optional<qint64> versionOfTimestamp(const std::optional<QString>& text);
  static std::optional<QString> tableIdOf(const nlohmann::ordered_json& row);

 signals:
  void flagChanged(bool on);
  void runChanged();
  void orderDelta(const vel::OrderDelta& delta);
  void pulse(const vel::SyncPulse& pulse);
  void healthChanged(vel::SyncHealth health);

 private:
  struct Flight;
  struct Fetched;

  // A catch-up or a pulse tick the timers start; its failure is reported.
  static QCoro::Task<void> spawned(QPointer<SyncListener> self, bool pulseTick, QString reason);
  void setHealth(SyncHealth health);
  void onActivated();
  void deactivate();
  void cancelHealthTimers();
  void armHealthTimers();
  void schedulePulse(qint64 ms);
  qint64 degradedIntervalMs();
  void onSocket();
  void onEvent(const OrderChangedEvent& event);
  void onConnectivity(ConnectivitySource::Status status);
  void finishFlight();
  QCoro::Task<void> pulseTick();
  QCoro::Task<void> runCatchUp(QString reason);
  QCoro::Task<void> deltaLoop(QString branch, QString cursor, QString reason);
  QCoro::Task<void> fullLoad(QString branch, QString reason);
  QCoro::Task<std::optional<SyncPulse>> fetchPulse(bool ignoreEtag);
  bool handleTerminal(int status);
  void emitDelta(OrderDelta delta);
  QString currentBranch() const;
  QString token() const;
  void saveCursor(const QString& branch, const QString& cursor);
  void touchCursor(const QString& branch);
  void clearCursor(const QString& branch);
  bool cursorTooOld(const QString& branch) const;
  // Still running with nothing that stops it.
  bool running();

  CacheHelper& prefs_;
  QPointer<HttpHelper> http_;
  QPointer<RealtimeService> realtime_;
  std::unique_ptr<ConnectivitySource> link_;
  bool linkStarted_ = false;
  std::shared_ptr<OutboxReplay> replay_;

  bool started_ = false;
  bool paused_ = false;
  bool halted_ = false;
  std::optional<QDateTime> unsupportedUntil_;
  bool socketUp_ = false;
  std::optional<QDateTime> degradedSince_;
  std::optional<QString> lastBranch_;
  std::optional<QByteArray> pulseEtag_;
  std::optional<QString> pulseOrdersCursor_;
  std::optional<ConnectivitySource::Status> lastLink_;
  SyncHealth health_ = SyncHealth::off;
  QString nudgeReason_;
  bool rerun_ = false;
  QString rerunReason_;
  std::shared_ptr<Flight> inFlight_;
  QList<QMetaObject::Connection> subscriptions_;

  ClockTimer nudge_;
  ClockTimer watchdog_;
  ClockTimer pulse_;
  ClockTimer unsupportedRetry_;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace vel
