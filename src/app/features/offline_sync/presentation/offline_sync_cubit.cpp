/*
 * Keeps a working copy of the offline queue in memory, uploads the signed-in store's waiting sales
 * and writes the results back to the store. A change is made to the working list first, then
 * published through emitWith, then persisted through writeQueue, so views and later runs read the
 * published state rather than the disk. A run cuts candidates into chunks, sends them one after
 * another, applies the answers and arms the retry timer again. Coroutines may outlive the holder,
 * so they keep a QPointer and test it after a wait before touching members. start() has to come
 * first, because it loads the queue and arms the timer.
 */
#include "features/offline_sync/presentation/offline_sync_cubit.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>

#include <QCoroTask>

#include <algorithm>
#include <chrono>
#include <deque>

#include "core/errors/failures.h"
#include "core/money/decimal.h"
#include "core/observability/error_reporter.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/offline_sync/data/batch_sync_remote_ds.h"
#include "features/offline_sync/domain/retry_backoff.h"
#include "features/offline_sync/data/risk_event_queue.h"

Q_LOGGING_CATEGORY(lcOfflineSync, "vel.offlineSync")

namespace vel {
namespace {

// "syncing" counts as retryable so that a sale left in that status by a run that never finished is
// picked up again. Refused sales are not: they need retryFailed or retryOne to become pending
// first.
bool offlineSyncRetryable(const QueuedOrder& o)
{
  return !o.unreadable && (o.status == QueuedOrderStatus::pending || o.status == QueuedOrderStatus::syncing);
}

// Nobody awaits this task, so an exception has to be caught and reported here. The QPointer lets
// the uploader be absent or already destroyed.
QCoro::Task<void> offlineSyncDetachedRisk(QPointer<RiskEventQueue> risk)
{
  if (!risk) co_return;
  try {
    co_await risk->flush();
  } catch (...) {
    reportCaught(u"uploading the risk events after a sync");
  }
}

// The timer and connectivity paths start a run through here without awaiting it. The outcome is
// dropped because run() has already published it in the state.
QCoro::Task<void> offlineSyncDetachedRun(QPointer<OfflineSyncCubit> self)
{
  if (!self) co_return;
  try {
    co_await self->syncNow();
  } catch (...) {
    reportCaught(u"uploading the offline queue");
  }
}

}  // namespace

// Counts refused sales as well. With 3 pending, 1 failed, 1 synced and an unreadable file the
// result is 3 + 1 + 1 = 5.
int OfflineSyncState::pendingCount() const
{
  return int(std::count_if(orders.begin(), orders.end(),
                           [](const QueuedOrder& o) { return o.status != QueuedOrderStatus::synced; })) +
         (queueUnreadable ? 1 : 0);
}

int OfflineSyncState::failedCount() const
{
  return int(std::count_if(orders.begin(), orders.end(),
                           [](const QueuedOrder& o) { return o.status == QueuedOrderStatus::failed; }));
}

int OfflineSyncState::retryableCount() const
{
  return int(std::count_if(orders.begin(), orders.end(), offlineSyncRetryable));
}

OfflineSyncCubit::OfflineSyncCubit(std::shared_ptr<OfflineOrderStore> store, BatchSyncRemote& remote,
                                   OfflineSyncPorts& ports, RiskEventQueue* risk, QObject* parent)
    : Cubit(OfflineSyncState{}, parent),
      store_(std::move(store)),
      remote_(remote),
      ports_(ports),
      risk_(risk),
      random_(QRandomGenerator::system()->generate()),
      retry_(std::make_unique<ClockTimer>())
{
  // One shot only, so each firing has to lead to a new scheduleRetry, either directly in
  // onRetryTimer or at the end of the run it starts.
  retry_->setSingleShot(true);
  connect(retry_.get(), &ClockTimer::timeout, this, &OfflineSyncCubit::onRetryTimer);
  // Closing stops the timer, and scheduleRetry refuses to arm it again once closed, so a run that
  // ends after the close leaves no timer behind.
  connect(this, &CubitBase::closedChanged, this, [this] {
    if (isClosed()) retry_->stop();
  });
}

void OfflineSyncCubit::start()
{
  if (starting_) return;
  // Set before init suspends for the first time, so a second start() during the first read cannot
  // connect to the store twice.
  starting_ = true;
  init(this);
}

OfflineSyncCubit::~OfflineSyncCubit() = default;

QCoro::Task<void> OfflineSyncCubit::init(QPointer<OfflineSyncCubit> self)
{
  try {
    std::shared_ptr<OfflineOrderStore> store = self->store_;
    // Sales queued before the store was recorded belong to whoever is
    // signed in the first time this runs; with nobody signed in they wait
    // for a manager to assign them.
    if (!OfflineOrderStore::legacyBackfillDone(self->ports_.prefs())) {
      const std::optional<QString> current = self->ports_.currentStoreId();
      // With nobody signed in nothing is assigned, yet the backfill is still marked done below.
      // Those sales then stay without a store until assignQuarantinedToCurrentStore.
      if (current) {
        std::vector<QueuedOrder> stored = co_await store->readAll();
        if (!self) co_return;
        bool any = false;
        for (auto& o : stored)
          if (!o.storeId) {
            o.storeId = current;
            any = true;
          }
        const QSet<QString> none;
        if (any) co_await store->writeAll(std::move(stored), none);
        if (!self) co_return;
      }
      // Marked only after the write has returned. An exception before this point leaves the mark
      // unset, so the next start tries again.
      OfflineOrderStore::markLegacyBackfillDone(self->ports_.prefs());
    }
    // Must follow the backfill, otherwise the first published state would show the freshly
    // assigned sales as quarantined.
    co_await self->reload();
    if (!self) co_return;
  } catch (...) {
    reportCaught(u"starting the offline queue");
    if (!self) co_return;
  }
  // Its own writes tell this holder nothing new; a sale the sale screen
  // queued does.
  connect(self->store_.get(), &OfflineOrderStore::orderAdded, self.data(), [self] { adoptStored(self); });
  // Reached after a caught error too, so a failed first read still leaves a holder that listens to
  // the store and retries.
  self->scheduleRetry();
  self->startRiskUpload();
  // Set before the signal so that a listener asking started() gets true.
  self->started_ = true;
  emit self->startedChanged();
}

// The single place where the published state is built from all_. Arguments left empty keep the
// previous value, while orders and counts are recomputed on each call. Code that changes all_ has
// to call this before relying on state().orders.
void OfflineSyncCubit::emitWith(std::optional<bool> isSyncing, std::optional<bool> isOnline,
                                std::optional<SyncOutcome> outcome, bool clearOutcome)
{
  OfflineSyncState next = state();
  if (isSyncing) next.isSyncing = *isSyncing;
  if (isOnline) next.isOnline = *isOnline;
  // Clearing comes before setting, so an outcome passed along with clearOutcome would still win.
  if (clearOutcome) next.lastOutcome.reset();
  if (outcome) next.lastOutcome = std::move(outcome);
  next.queueUnreadable = queueUnreadable_;
  // The store is read anew each time: another cashier's sign-in shows
  // their store's sales at the next emit.
  const std::optional<QString> current = ports_.currentStoreId();
  next.orders.clear();
  next.quarantinedCount = 0;
  next.otherStorePendingCount = 0;
  // Splits the working list three ways. With nobody signed in, a sale that has a store falls into
  // the last branch and counts as another store's unless it is synced.
  for (const auto& o : all_) {
    if (!o.storeId) {
      ++next.quarantinedCount;
    } else if (current && *o.storeId == *current) {
      next.orders.push_back(o);
    } else if (o.status != QueuedOrderStatus::synced) {
      ++next.otherStorePendingCount;
    }
  }
  emitState(std::move(next));
}

QCoro::Task<std::optional<std::vector<QueuedOrder>>> OfflineSyncCubit::readStore()
{
  QPointer<OfflineSyncCubit> self(this);
  // A local shared_ptr keeps the store alive across the wait even if this holder is destroyed
  // meanwhile.
  std::shared_ptr<OfflineOrderStore> store = store_;
  std::optional<std::vector<QueuedOrder>> stored = co_await store->orders();
  // The caller still gets what was read, but no member may be touched any more.
  if (!self) co_return stored;
  // A file that is not there (its folder cannot be made) holds nothing.
  const bool unreadable = !stored && QFileInfo::exists(store->path());
  if (unreadable && !queueUnreadable_) {
    // Told once per spell: the file is left as it is for someone to look at.
    const QString why = store->lastError();
    qCWarning(lcOfflineSync).noquote() << "the offline queue file cannot be read:" << why;
    ErrorReporter::capture(ErrorReporter::Level::Warning,
                           QStringLiteral("The offline queue file cannot be read: ") + why);
  }
  // Updated after the check above, which compares with the previous look. A readable look in
  // between resets it, so a later spell is reported again.
  queueUnreadable_ = unreadable;
  co_return stored;
}

QCoro::Task<void> OfflineSyncCubit::reload()
{
  QPointer<OfflineSyncCubit> self(this);
  std::optional<std::vector<QueuedOrder>> stored = co_await readStore();
  if (!self) co_return;
  // A file that cannot be read keeps what this holder knew of it.
  if (stored) {
    // A read that began before a discard reached the disk can still contain the discarded sale.
    // Without this filter it would reappear and could be uploaded.
    std::erase_if(*stored, [this](const QueuedOrder& o) { return removed_.contains(o.clientOrderId); });
    noteRead(*stored);
    all_ = std::move(*stored);
  }
  emitWith();
}

// Merges sales found in the store into the working list. Only unknown ids are added: for a known
// sale the copy in memory wins, since it may carry a newer status than the disk.
QCoro::Task<void> OfflineSyncCubit::adoptStored(QPointer<OfflineSyncCubit> self)
{
  if (!self || self->isClosed()) co_return;
  if (self->reloadRunning_) {
    // Signals arriving during a read are folded into one more pass. Five sales added while a read
    // is out cost one extra read, not five.
    self->reloadAgain_ = true;
    co_return;
  }
  do {
    self->reloadRunning_ = true;
    self->reloadAgain_ = false;
    try {
      const bool wasUnreadable = self->queueUnreadable_;
      std::optional<std::vector<QueuedOrder>> read = co_await self->readStore();
      if (!self || self->isClosed()) co_return;
      std::vector<QueuedOrder> stored = read.value_or(std::vector<QueuedOrder>{});
      QSet<QString> known;
      for (const auto& o : self->all_) known.insert(o.clientOrderId);
      // A change in readability alone also has to be published, because it alters pendingCount
      // even when no sale was added.
      bool added = wasUnreadable != self->queueUnreadable_;
      for (auto& o : stored) {
        if (known.contains(o.clientOrderId) || self->removed_.contains(o.clientOrderId)) continue;
        // Recorded as already on disk, so the next writeQueue does not send the row back
        // unchanged.
        self->written_.insert(o.clientOrderId, o);
        self->all_.push_back(std::move(o));
        added = true;
      }
      if (added) self->emitWith();
    } catch (...) {
      reportCaught(u"reading sales queued by the sale screen");
      if (!self) co_return;
    }
    self->reloadRunning_ = false;
  } while (self->reloadAgain_);
}

QCoro::Task<void> OfflineSyncCubit::writeQueueAll()
{
  const QSet<QString> none;
  co_await writeQueue(none);
}

QCoro::Task<void> OfflineSyncCubit::writeQueue(QSet<QString> remove)
{
  QPointer<OfflineSyncCubit> self(this);
  // Remembered before the wait, so a reload or adoptStored finishing during the write cannot bring
  // these ids back.
  removed_.unite(remove);
  // Only what differs from what this holder last knew to be on disk is
  // handed over: the store keeps the rows it is not told about, so the
  // queue on disk ends the same as with the whole list, at the cost of
  // the rows that changed. After a failed write the whole list goes again.
  std::vector<QueuedOrder> changed;
  for (const auto& o : all_) {
    const auto it = written_.constFind(o.clientOrderId);
    if (it == written_.cend() || !(*it == o)) changed.push_back(o);
  }
  for (const QString& id : remove) written_.remove(id);
  std::vector<QueuedOrder> sent = changed;
  std::shared_ptr<OfflineOrderStore> store = store_;
  const bool ok = co_await store->writeAll(std::move(sent), std::move(remove));
  if (!self) co_return;
  if (!ok) {
    // What the disk holds is now uncertain. An empty record makes each row count as changed, so
    // the next call hands over the whole list.
    written_.clear();
    co_return;
  }
  // Records the values that were sent, not the current ones. A sale altered while the write was
  // out therefore still differs and goes with the next write.
  for (auto& o : changed) written_.insert(o.clientOrderId, std::move(o));
}

void OfflineSyncCubit::noteRead(const std::vector<QueuedOrder>& stored)
{
  written_.clear();
  for (const auto& o : stored) written_.insert(o.clientOrderId, o);
}

void OfflineSyncCubit::setStatus(const QSet<QString>& ids, const QString& status, bool clearError)
{
  // Unreadable sales are skipped here as in the other status changes, so their row stays as it was
  // read.
  for (auto& o : all_)
    if (ids.contains(o.clientOrderId) && !o.unreadable) {
      o.status = status;
      if (clearError) o.error.reset();
    }
}

void OfflineSyncCubit::startRiskUpload() { offlineSyncDetachedRisk(risk_); }

// Passing the holder on as a QPointer puts a guard in the coroutine's own frame, where a member
// coroutine would hold only a raw this.
QCoro::Task<SyncOutcome> OfflineSyncCubit::syncNow() { return run(this); }

QCoro::Task<SyncOutcome> OfflineSyncCubit::run(QPointer<OfflineSyncCubit> self)
{
  self->startRiskUpload();
  // There is no wait between this test and the emit that sets isSyncing, so two runs cannot both
  // get past it.
  if (self->state().isSyncing) co_return SyncOutcome{};
  std::vector<QString> candidates;
  // Candidates come from the published orders, which hold the current store's sales only. That is
  // what keeps quarantined and other stores' sales out of the upload.
  for (const auto& o : self->state().orders)
    if (offlineSyncRetryable(o)) candidates.push_back(o.clientOrderId);
  if (candidates.empty()) co_return SyncOutcome{};

  self->emitWith(true, std::nullopt, std::nullopt, true);
  SyncOutcome outcome;
  int retrying = 0;
  self->syncedNumbers_.clear();
  const std::vector<std::vector<QString>> chunks = self->chunksOf(candidates);
  for (const std::vector<QString>& chunkIds : chunks) {
    const QSet<QString> ids(chunkIds.begin(), chunkIds.end());
    // Only the chunk about to go is marked. Later chunks keep their status, so a run that stops
    // early has nothing to undo for them.
    self->setStatus(ids, QueuedOrderStatus::syncing, true);
    self->emitWith();
    // "syncing" is not written: the store reads it back as pending at the
    // next start anyway, which is what the disk already says. The chunk's
    // outcome is written as soon as it is known.
    // A chunk refused whole for what it holds goes again in halves; the
    // pieces still to send, first half first.
    std::deque<std::vector<QString>> pieces{chunkIds};
    while (!pieces.empty() && !outcome.message) {
      const std::vector<QString> piece = std::move(pieces.front());
      pieces.pop_front();
      const QSet<QString> pieceIds(piece.begin(), piece.end());
      // Sent as they stand now: a sale discarded meanwhile is not sent.
      std::vector<QueuedOrder> batch;
      for (const auto& o : self->all_)
        if (pieceIds.contains(o.clientOrderId) && !o.unreadable) batch.push_back(o);
      // Stays an empty success when the whole piece was discarded meanwhile. applyAck then finds
      // none of its ids in the queue and changes nothing.
      Result<BatchSyncResponse> answer = BatchSyncResponse{};
      if (!batch.empty()) {
        BatchSyncRemote& remote = self->remote_;
        answer = co_await remote.syncBatch(std::move(batch));
        if (!self) co_return outcome;
      }
      if (!answer && isWholeChunkRefusal(answer.failure())) {
        if (piece.size() > 1) {
          // The second half is pushed first so that the first half ends up in front. A refused
          // piece of 5 becomes 2 and 3, and the 2 go next.
          const auto half = piece.begin() + qsizetype(piece.size() / 2);
          pieces.emplace_front(half, piece.end());
          pieces.emplace_front(piece.begin(), half);
          continue;
        }
        // Refused on its own: this sale is what the back end will not take.
        for (auto& o : self->all_)
          if (o.clientOrderId == piece.front() && !o.unreadable) {
            o.status = QueuedOrderStatus::failed;
            o.error = answer.failure().message;
            ++outcome.failed;
          }
        // outcome.message stays unset here, so the run carries on with the remaining pieces and
        // does not count as a failed run.
        self->emitWith();
        co_await self->writeQueueAll();
        if (!self) co_return outcome;
        continue;
      }
      if (!answer) {
        outcome.message = answer.failure().message;
        // The piece that failed and the chunk's remaining pieces were marked syncing together, so
        // they go back to pending together. Pieces already answered keep their result.
        QSet<QString> unsent = pieceIds;
        for (const auto& rest : pieces) unsent.unite(QSet<QString>(rest.begin(), rest.end()));
        self->setStatus(unsent, QueuedOrderStatus::pending, true);
        self->emitWith();
        co_await self->writeQueueAll();
        if (!self) co_return outcome;
        break;
      }
      outcome.synced += answer.value().synced;
      outcome.duplicates += answer.value().duplicate;
      // Awaited before the next piece, so the results are handed to the store before more sales go
      // out.
      const ChunkAck ack = co_await self->applyAck(answer.value().results, piece);
      if (!self) co_return outcome;
      outcome.failed += ack.hardFailed;
      retrying += ack.retrying;
    }
    if (outcome.message) break;
  }
  outcome.syncedNumbers = self->syncedNumbers_;
  self->emitWith(false, std::nullopt, outcome);
  // Started once the outcome is out: asking the back end for its totals is
  // no part of the run.
  if (!self->totalChecks_.empty())
    QTimer::singleShot(0, self.data(), [self, checks = std::exchange(self->totalChecks_, {})]() mutable {
      for (auto& pairs : checks) checkServerTotals(self, std::move(pairs));
    });
  // Has to be updated before scheduleRetry, which derives the back-off from it.
  self->failureStreak_ = outcome.message ? self->failureStreak_ + 1 : 0;
  if (!outcome.message && retrying > 0) {
    // The third and later rounds use the last step. A streak of 0 gives 15,000 ms plus 0 to 3,000
    // ms; a streak of 5 is clamped to 2 and gives 300,000 ms plus 0 to 60,000 ms.
    const int index = std::clamp(self->retryStreak_, 0, 2);
    ++self->retryStreak_;
    const qint64 base = kLadderMs[index];
    self->scheduleRetry(base + qint64(self->random_.bounded(quint64(base / 5) + 1)));
  } else {
    if (!outcome.message) self->retryStreak_ = 0;
    self->scheduleRetry();
  }
  co_return outcome;
}

// Groups by branch in order of first appearance, then cuts each group. 12 sales of branch A mixed
// with 3 of branch B give chunks of 10, 2 and 3.
std::vector<std::vector<QString>> OfflineSyncCubit::chunksOf(const std::vector<QString>& candidates) const
{
  QHash<QString, QString> branchOf;
  for (const auto& o : all_) branchOf.insert(o.clientOrderId, o.branchId.value_or(QString()));
  std::vector<QString> branches;
  QHash<QString, std::vector<QString>> byBranch;
  for (const QString& id : candidates) {
    const QString branch = branchOf.value(id);
    auto it = byBranch.find(branch);
    if (it == byBranch.end()) {
      branches.push_back(branch);
      it = byBranch.insert(branch, {});
    }
    it->push_back(id);
  }
  std::vector<std::vector<QString>> out;
  for (const QString& branch : branches) {
    const std::vector<QString>& ids = byBranch[branch];
    for (size_t at = 0; at < ids.size(); at += kChunkSize)
      out.emplace_back(ids.begin() + qsizetype(at), ids.begin() + qsizetype(std::min(ids.size(), at + kChunkSize)));
  }
  return out;
}

QCoro::Task<OfflineSyncCubit::ChunkAck> OfflineSyncCubit::applyAck(std::vector<OrderSyncResult> results,
                                                                   std::vector<QString> chunk)
{
  QPointer<OfflineSyncCubit> self(this);
  QHash<QString, OrderSyncResult> byId;
  for (const auto& r : results) byId.insert(r.clientOrderId, r);
  ChunkAck ack;
  QSet<QString> leaving;
  QHash<QString, QueuedOrder> updated;
  std::vector<std::pair<QString, QString>> attach;
  std::vector<std::pair<QString, Decimal>> totals;
  QHash<QString, const QueuedOrder*> current;
  // Pointers into all_ hold only while the list is not changed, so they are used up in the loop
  // below, before the first wait. Each order is copied there for the same reason.
  for (const auto& o : all_) current.insert(o.clientOrderId, &o);
  for (const QString& id : chunk) {
    const auto at = current.constFind(id);
    if (at == current.cend()) continue;  // discarded while the chunk was out
    QueuedOrder order = **at;
    const auto hit = byId.constFind(id);
    // A sale the answer leaves out is treated as still in progress: it waits as pending and adds
    // to neither counter, so it does not trigger the short retry ladder.
    if (hit == byId.cend() || hit->status == u"in_progress") {
      order.status = QueuedOrderStatus::pending;
      updated.insert(id, order);
    } else if (hit->status == u"synced" || hit->status == u"duplicate") {
      leaving.insert(id);
      const QString server = hit->serverOrderId.value_or(QString());
      if (!server.isEmpty()) {
        attach.emplace_back(id, server);
        // Only sales reported as "synced" in this answer have their total checked; a duplicate
        // leaves the queue without that check.
        if (hit->status == u"synced" && order.localTotal) totals.emplace_back(server, *order.localTotal);
      }
    } else if (hit->isFailed() && hit->retryable) {
      updated.insert(id, order.withStatus(QueuedOrderStatus::pending, hit->error.value_or(QStringLiteral("server_error"))));
      ++ack.retrying;
    } else {
      updated.insert(id, order.withStatus(QueuedOrderStatus::failed, hit->error.value_or(QStringLiteral("sync failed"))));
      ++ack.hardFailed;
    }
  }
  // The back-end id reaches the card attempts, the manual card slips and
  // the LAN hub; a failure there never keeps the sale in the queue.
  for (const auto& [clientId, serverId] : attach) {
    try {
      OfflineSyncPorts& ports = ports_;
      co_await ports.attachServerId(clientId, serverId);
    } catch (...) {
      reportCaught(u"attaching an uploaded sale's back-end id");
    }
    if (!self) co_return ack;
  }
  std::erase_if(all_, [&](const QueuedOrder& o) { return leaving.contains(o.clientOrderId); });
  // Walks the list as it is now, so a sale discarded during the waits above is not put back by its
  // update.
  for (auto& o : all_)
    if (const auto it = updated.constFind(o.clientOrderId); it != updated.cend()) o = *it;
  emitWith();
  // Passes the ids that leave explicitly, because the store keeps rows it is not told about.
  co_await writeQueue(leaving);
  if (!self) co_return ack;
  for (const auto& r : results) {
    if (!leaving.contains(r.clientOrderId)) continue;
    const QString no = r.displayNumber.value_or(QString()).trimmed();
    if (no.isEmpty()) continue;
    syncedNumbers_.push_back({no, r.offlineSlipNo.value_or(QString()).trimmed()});
  }
  // Checked once the run's outcome is out, so it never delays the run.
  if (!totals.empty()) totalChecks_.push_back(std::move(totals));
  co_return ack;
}

QCoro::Task<void> OfflineSyncCubit::checkServerTotals(QPointer<OfflineSyncCubit> self,
                                                      std::vector<std::pair<QString, Decimal>> pairs)
{
  if (!self) co_return;
  const bool arabic = self->ports_.arabicApi();
  QStringList lines;
  const Decimal tolerance = *Decimal::parse("0.01");
  // Bounds the follow-up requests: each pair costs one fetch, and pairs beyond the limit are not
  // checked.
  for (size_t i = 0; i < pairs.size() && i < size_t(kTotalChecksPerChunk); ++i) {
    const auto& [serverId, local] = pairs[i];
    std::optional<nlohmann::ordered_json> order;
    try {
      BatchSyncRemote& remote = self->remote_;
      order = co_await remote.fetchOrder(serverId);
    } catch (...) {
      reportCaught(u"reading an uploaded order's total");
    }
    if (!self) co_return;
    if (!order) continue;
    const nlohmann::ordered_json total = order->value("total_price", nlohmann::ordered_json());
    std::optional<Decimal> server = coerceDecimal(total);
    // The total may also arrive as text. A value that gives no number either way skips the order,
    // so no warning is based on a guess.
    if (!server && total.is_string()) server = Decimal::parse(QString::fromStdString(total.get<std::string>()).trimmed());
    if (!server) continue;
    const Decimal delta = *server - local;
    // Differences below one hundredth are ignored. Local 45.00 against 45.005 is skipped, while
    // 45.01 differs by exactly 0.01 and is reported.
    if (delta.abs() < tolerance) continue;
    qCDebug(lcOfflineSync).noquote() << "[GA-09] offline total delta order=" + serverId + " local=" + local.toFixed(2) +
                                            " server=" + server->toFixed(2) + " delta=" + delta.toFixed(2);
    QString number;
    // The display number is preferred, and the plain one is used when it is missing or empty.
    for (const char* key : {"order_number_display", "order_number"}) {
      const nlohmann::ordered_json v = order->value(key, nlohmann::ordered_json());
      if (v.is_string()) number = QString::fromStdString(v.get<std::string>());
      else if (v.is_number_integer()) number = QString::number(v.get<long long>());
      if (!number.isEmpty()) break;
    }
    const QString tag = number.isEmpty() ? QString() : QStringLiteral(" #") + number;
    lines << (arabic ? QStringLiteral("طلب") + tag + QStringLiteral(": بقى ") + server->toFixed(2) +
                           QStringLiteral(" بدل ") + local.toFixed(2)
                     : QStringLiteral("Order") + tag + QStringLiteral(": ") + server->toFixed(2) +
                           QStringLiteral(" instead of ") + local.toFixed(2));
  }
  if (lines.isEmpty()) co_return;
  const int n = int(lines.size());
  QString title;
  // Only the first changed order is spelled out and the others are counted, so three changes read
  // as the first line followed by "+2 more".
  QString detail = lines.front();
  if (arabic) {
    title = QStringLiteral("السيستم عدّل إجمالي ") +
            (n == 1 ? QStringLiteral("طلب") : QString::number(n) + QStringLiteral(" طلبات")) +
            QStringLiteral(" بعد المزامنة");
    if (n >= 2) detail += QStringLiteral(" · و") + QString::number(n - 1) + QStringLiteral(" كمان");
  } else {
    title = QStringLiteral("The system changed ") +
            (n == 1 ? QStringLiteral("a total") : QString::number(n) + QStringLiteral(" totals")) +
            QStringLiteral(" after sync");
    if (n >= 2) detail += QStringLiteral(" · +") + QString::number(n - 1) + QStringLiteral(" more");
  }
  self->ports_.warnTotalsChanged(title, detail);
}

void OfflineSyncCubit::scheduleRetry(std::optional<qint64> fixedMs)
{
  if (isClosed()) return;
  // Replaces a wait already running, so the latest call decides when the next attempt comes.
  retry_->stop();
  const qint64 delay =
      fixedMs ? *fixedMs
              : computeBackoffDelay(failureStreak_, std::chrono::milliseconds(kBackoffBaseMs), random_).count();
  retry_->start(delay);
}

void OfflineSyncCubit::onRetryTimer()
{
  if (isClosed()) return;
  if (state().hasRetryable() && !state().isSyncing) {
    offlineSyncDetachedRun(this);  // re-arms at its end
    return;
  }
  // Nothing to send or a run already on: the timer is armed again so that later sales still find a
  // retry waiting.
  scheduleRetry();
}

qint64 OfflineSyncCubit::retryInMs() const { return retry_->remainingMs(); }

void OfflineSyncCubit::kickIfOnline()
{
  startRiskUpload();
  // The connection just came up, so the next round of retries starts at the shortest ladder step
  // again.
  retryStreak_ = 0;
  if (state().hasRetryable() && !state().isSyncing) offlineSyncDetachedRun(this);
}

void OfflineSyncCubit::onConnectivityChanged(ConnectivitySource::Status status)
{
  if (isClosed()) return;
  linkUp_ = NetStatus::isLinkUp(status);
  // Online needs both the link and an answering back end; either one alone can take the till
  // offline.
  const bool online = linkUp_ && reachable_;
  emitWith(std::nullopt, online);
  if (online) kickIfOnline();
}

void OfflineSyncCubit::onReachabilityChanged(bool reachable)
{
  if (isClosed()) return;
  reachable_ = reachable;
  const bool online = linkUp_ && reachable_;
  // Repeated reports of the same state stop here, so they neither publish nor start another run.
  if (online == state().isOnline) return;
  emitWith(std::nullopt, online);
  if (online) kickIfOnline();
}

QCoro::Task<void> OfflineSyncCubit::onSessionStarted()
{
  QPointer<OfflineSyncCubit> self(this);
  co_await reload();
  if (!self) co_return;
  startRiskUpload();
  // Tested after the reload, so it sees the orders of whoever is signed in now.
  if (state().isOnline && state().retryableCount() > 0 && !state().isSyncing) offlineSyncDetachedRun(self);
}

QCoro::Task<void> OfflineSyncCubit::retryFailed()
{
  QPointer<OfflineSyncCubit> self(this);
  const std::optional<QString> current = ports_.currentStoreId();
  for (auto& o : all_)
    if (o.status == QueuedOrderStatus::failed && !o.unreadable && current && o.storeId == current) {
      o.status = QueuedOrderStatus::pending;
      o.error.reset();
    }
  // Must come before syncNow, which picks its candidates from the published state. If a run is
  // already on, syncNow returns at once and these sales wait as pending for a later run.
  emitWith();
  co_await writeQueueAll();
  if (!self) co_return;
  co_await syncNow();
}

// Only the named sale is reset, but the run that follows sends whatever else of the store is
// waiting too.
QCoro::Task<void> OfflineSyncCubit::retryOne(QString clientOrderId)
{
  QPointer<OfflineSyncCubit> self(this);
  for (auto& o : all_)
    if (o.clientOrderId == clientOrderId && o.status == QueuedOrderStatus::failed && !o.unreadable) {
      o.status = QueuedOrderStatus::pending;
      o.error.reset();
    }
  emitWith();
  co_await writeQueueAll();
  if (!self) co_return;
  co_await syncNow();
}

QCoro::Task<void> OfflineSyncCubit::discard(QString clientOrderId)
{
  // A sale that cannot be read stays for someone who can read the file.
  const bool unreadable = std::any_of(all_.begin(), all_.end(), [&](const QueuedOrder& o) {
    return o.clientOrderId == clientOrderId && o.unreadable;
  });
  if (unreadable) co_return;
  // Taken out of memory before the write. A run in progress builds each batch from all_, so the
  // sale is left out of pieces not yet sent, and applyAck passes over it if it was already out.
  std::erase_if(all_, [&](const QueuedOrder& o) { return o.clientOrderId == clientOrderId; });
  emitWith();
  const QSet<QString> gone{clientOrderId};
  co_await writeQueue(gone);
}

QCoro::Task<void> OfflineSyncCubit::discardFailed()
{
  const std::optional<QString> current = ports_.currentStoreId();
  // The ids are gathered before the erase because writeQueue needs them to remove the rows on
  // disk.
  QSet<QString> gone;
  for (const auto& o : all_)
    if (o.status == QueuedOrderStatus::failed && !o.unreadable && current && o.storeId == current)
      gone.insert(o.clientOrderId);
  std::erase_if(all_, [&](const QueuedOrder& o) { return gone.contains(o.clientOrderId); });
  emitWith();
  co_await writeQueue(gone);
}

// Statuses stay as they are and no run is started here. Assigned sales that are pending go up with
// the next run, and refused ones still need a retry.
QCoro::Task<void> OfflineSyncCubit::assignQuarantinedToCurrentStore()
{
  const std::optional<QString> current = ports_.currentStoreId();
  if (!current) co_return;
  for (auto& o : all_)
    if (!o.storeId && !o.unreadable) o.storeId = current;
  emitWith();
  co_await writeQueueAll();
}

std::vector<QueuedOrder> OfflineSyncCubit::quarantinedOrders() const
{
  std::vector<QueuedOrder> out;
  for (const auto& o : all_)
    if (!o.storeId) out.push_back(o);
  return out;
}

}  // namespace vel
