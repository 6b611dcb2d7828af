#pragma once
// The one holder of the offline order queue for the life of the process:
// every queued sale in memory, when to upload, the upload of the signed-in
// store's sales in chunks of 10 through the batch upload, the per-order
// results applied to the queue, the back-end ids handed on, the totals
// checked, and the retries. Two schedules: while the back end answers and
// asks for retries, a fixed ladder (15 s, 60 s, 300 s, each plus up to
// 20 %); after failed runs, full-jitter back-off from 60 s. One retry timer
// is armed from the start until close, on vel::Clock.
//
// Sales without a store id ("quarantined") and sales of another store are
// never sent; the views count them. A chunk holds the sales of one branch
// (each goes up under the branch it was sold in); one the back end refuses
// whole for what it holds (400, 413, 422) is sent again in halves, down to
// the one sale, which is then refused with the back end's words, so one bad
// sale never holds back the rest. A sale whose payload cannot be read is
// counted as refused and never sent, retried, discarded or rewritten; a
// queue file that cannot be read at all counts as one unsynced sale. Every change of the queue goes through
// OfflineOrderStore::writeAll with the whole working list, so a sale
// enqueued by the sale screen meanwhile is kept.
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include "core/network/net_status.h"
#include "core/state/cubit.h"
#include "features/offline_sync/data/offline_order_store.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class BatchSyncRemote;
class CacheHelper;
class ClockTimer;
class RiskEventQueue;
struct OrderSyncResult;

// An uploaded order's number on the back end and the offline slip printed
// for it ("" when none).
struct SyncedNumber {
  QString no;
  QString slip;
  bool operator==(const SyncedNumber&) const = default;
};

struct SyncOutcome {
  int synced = 0;      // the answers' "synced" summary counts
  int duplicates = 0;  // their "duplicate" counts
  int failed = 0;      // sales this run set to failed
  std::optional<QString> message;  // the failure that stopped the run
  std::vector<SyncedNumber> syncedNumbers;
  bool operator==(const SyncOutcome&) const = default;
};

struct OfflineSyncState {
  std::vector<QueuedOrder> orders;  // the signed-in store's, in queue order
  bool isSyncing = false;
  bool isOnline = true;
  std::optional<SyncOutcome> lastOutcome;  // none while a run is on and before the first
  int quarantinedCount = 0;        // sales without a store id, any status
  int otherStorePendingCount = 0;  // another store's sales not synced
  // The queue file could not be opened or read at the last look: what it
  // holds is unknown, and it counts as one unsynced sale.
  bool queueUnreadable = false;
  bool operator==(const OfflineSyncState&) const = default;

  // Not synced (pending, syncing, failed), plus one for a file that cannot
  // be read.
  int pendingCount() const;
  int failedCount() const;
  int retryableCount() const;  // pending or syncing
  bool hasPending() const { return pendingCount() > 0; }
  bool hasFailed() const { return failedCount() > 0; }
  bool hasRetryable() const { return retryableCount() > 0; }
};

// What the holder needs of the rest of the till; the root implements it.
class OfflineSyncPorts {
 public:
  virtual ~OfflineSyncPorts() = default;
  // The signed-in user's store; none without a user or a store.
  virtual std::optional<QString> currentStoreId() = 0;
  // An uploaded sale's back-end id, for whatever keeps the sale by its
  // client id (the card attempts, the manual card slips, the LAN hub).
  virtual QCoro::Task<void> attachServerId(QString clientOrderId, QString serverOrderId) = 0;
  // The warning that the back end changed uploaded totals.
  virtual void warnTotalsChanged(QString title, QString detail) = 0;
  // Whether the back end is spoken to in Arabic.
  virtual bool arabicApi() = 0;
  // The till's preference store, which remembers the one-time backfill.
  virtual CacheHelper& prefs() = 0;
};

class OfflineSyncCubit : public Cubit<OfflineSyncState> {
  Q_OBJECT
  Q_PROPERTY(int pending READ pending NOTIFY stateChanged)
  Q_PROPERTY(bool syncing READ syncing NOTIFY stateChanged)
  Q_PROPERTY(int failedCount READ failedCount NOTIFY stateChanged)
  Q_PROPERTY(bool online READ online NOTIFY stateChanged)
  Q_PROPERTY(int quarantinedCount READ quarantinedCount NOTIFY stateChanged)
  Q_PROPERTY(int otherStorePendingCount READ otherStorePendingCount NOTIFY stateChanged)
  Q_PROPERTY(bool queueUnreadable READ queueUnreadable NOTIFY stateChanged)

 public:
  static constexpr int kChunkSize = 10;
  static constexpr int kTotalChecksPerChunk = 10;
  static constexpr qint64 kLadderMs[3] = {15'000, 60'000, 300'000};
  static constexpr qint64 kBackoffBaseMs = 60'000;

  // `risk` may be none. Nothing runs before start().
  OfflineSyncCubit(std::shared_ptr<OfflineOrderStore> store, BatchSyncRemote& remote, OfflineSyncPorts& ports,
                   RiskEventQueue* risk, QObject* parent = nullptr);
  ~OfflineSyncCubit() override;

  // Once the preferences are open (the root view is there): the one-time
  // store backfill, the first read of the queue, following the store's
  // revision, the retry timer and the risk event upload. Once.
  void start();

  int pending() const { return state().pendingCount(); }
  bool syncing() const { return state().isSyncing; }
  int failedCount() const { return state().failedCount(); }
  bool online() const { return state().isOnline; }
  int quarantinedCount() const { return state().quarantinedCount; }
  int otherStorePendingCount() const { return state().otherStorePendingCount; }
  bool queueUnreadable() const { return state().queueUnreadable; }

  // One upload run; the empty outcome when one is running or nothing waits.
  QCoro::Task<SyncOutcome> syncNow();
  // The main screen's delayed start: reload, risk upload, and a run when
  // online with something to retry.
  QCoro::Task<void> onSessionStarted();
  // The queue read again from the store (a sale saved offline).
  QCoro::Task<void> reload();
  QCoro::Task<void> retryFailed();
  QCoro::Task<void> retryOne(QString clientOrderId);
  QCoro::Task<void> discard(QString clientOrderId);
  QCoro::Task<void> discardFailed();
  QCoro::Task<void> assignQuarantinedToCurrentStore();
  // Whether a store is signed in to take the store-less sales.
  bool hasCurrentStore() { return ports_.currentStoreId().has_value(); }
  std::vector<QueuedOrder> quarantinedOrders() const;

  // The platform's link kind, and whether the back end answers.
  void onConnectivityChanged(ConnectivitySource::Status status);
  void onReachabilityChanged(bool reachable);

  // For tests: the armed retry's delay and streaks.
  qint64 retryInMs() const;
  int failureStreak() const { return failureStreak_; }
  int retryStreak() const { return retryStreak_; }
  bool started() const { return started_; }

 signals:
  // After the first read of the queue at start.
  void startedChanged();

 private:
  struct ChunkAck {
    int hardFailed = 0;
    int retrying = 0;
  };
  static QCoro::Task<void> init(QPointer<OfflineSyncCubit> self);
  static QCoro::Task<SyncOutcome> run(QPointer<OfflineSyncCubit> self);
  static QCoro::Task<void> adoptStored(QPointer<OfflineSyncCubit> self);
  static QCoro::Task<void> checkServerTotals(QPointer<OfflineSyncCubit> self,
                                             std::vector<std::pair<QString, Decimal>> pairs);
  QCoro::Task<ChunkAck> applyAck(std::vector<OrderSyncResult> results, std::vector<QString> chunk);
  // The stored queue read again; none (and the file marked unreadable, told
  // to the error reporter once) when it cannot be read.
  QCoro::Task<std::optional<std::vector<QueuedOrder>>> readStore();
  // Candidates in chunks of one branch each, at most kChunkSize, in queue
  // order within each branch.
  std::vector<std::vector<QString>> chunksOf(const std::vector<QString>& candidates) const;
  // The whole working list, with the ids that leave.
  QCoro::Task<void> writeQueue(QSet<QString> remove);
  QCoro::Task<void> writeQueueAll();
  // What the store was just read to hold.
  void noteRead(const std::vector<QueuedOrder>& stored);
  void emitWith(std::optional<bool> isSyncing = std::nullopt, std::optional<bool> isOnline = std::nullopt,
                std::optional<SyncOutcome> outcome = std::nullopt, bool clearOutcome = false);
  void scheduleRetry(std::optional<qint64> fixedMs = std::nullopt);
  void onRetryTimer();
  void startRiskUpload();
  void kickIfOnline();
  void setStatus(const QSet<QString>& ids, const QString& status, bool clearError);

  std::shared_ptr<OfflineOrderStore> store_;
  BatchSyncRemote& remote_;
  OfflineSyncPorts& ports_;
  QPointer<RiskEventQueue> risk_;
  std::vector<QueuedOrder> all_;
  // Ids this holder removed: a read of the store that was on its way
  // before the removal was written never brings them back.
  QSet<QString> removed_;
  int failureStreak_ = 0;
  int retryStreak_ = 0;
  QRandomGenerator random_;
  std::unique_ptr<ClockTimer> retry_;
  bool linkUp_ = true;
  bool reachable_ = true;
  bool reloadRunning_ = false;
  bool reloadAgain_ = false;
  bool started_ = false;
  bool starting_ = false;
  bool queueUnreadable_ = false;
  std::vector<SyncedNumber> syncedNumbers_;
  // The rows as this holder last read or wrote them.
  QHash<QString, QueuedOrder> written_;
  // Each chunk's (server id, local total) pairs, checked after the run.
  std::vector<std::vector<std::pair<QString, Decimal>>> totalChecks_;
};

}  // namespace vel
