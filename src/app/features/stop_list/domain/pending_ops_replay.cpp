/*
 * Sends the stored changes one by one in a loop that reads the account scope and the queue anew
 * before each send, so a change queued during a send is seen on the next turn. The failure count
 * carries the growing pause from one run to the next, and the retry timer simply starts another
 * run. The running flag keeps a second run out while the first waits for its reply.
 */
#include "features/stop_list/domain/pending_ops_replay.h"

#include <QtCore/QPointer>

#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "features/stop_list/data/pending_ops_queue.h"

namespace vel {

PendingOpsReplay::PendingOpsReplay(CacheHelper& prefs, std::shared_ptr<StopListRepository> repo,
                                   std::function<OpScope()> scope, QObject* parent)
    : QObject(parent), prefs_(prefs), repo_(std::move(repo)), scope_(std::move(scope)), retry_(new ClockTimer(this)) {
  retry_->setSingleShot(true);
  connect(retry_, &ClockTimer::timeout, this, [this] { flush(); });
}

PendingOpsReplay::~PendingOpsReplay() = default;

qint64 PendingOpsReplay::nextTryInMs() const { return retry_->isActive() ? retry_->remainingMs() : -1; }

// With failures_ at 0 the pause is 2000 ms, at 1 it is 4000, at 4 it is 32000, and at 5 the
// doubled 64000 is cut to 60000. Doubling ends at the limit, so a long outage can't overflow it.
void PendingOpsReplay::planRetry() {
  qint64 pause = kFirstPauseMs;
  for (int i = 0; i < failures_ && pause < kLongestPauseMs; ++i) pause *= 2;
  ++failures_;
  retry_->start(std::min(pause, kLongestPauseMs));
}

QCoro::Task<PendingOpsReplay::End> PendingOpsReplay::flush() {
  if (running_) co_return End::busy;
  running_ = true;
  emit runningChanged();
  // The replay may be destroyed while a send is on its way. The pointer tells so afterwards, and
  // the copy of repo_ keeps the repository alive until then.
  QPointer<PendingOpsReplay> self(this);
  const std::shared_ptr<StopListRepository> repo = repo_;
  End end = End::emptied;
  for (;;) {
    const OpScope scope = scope_();
    if (scope.storeId.isEmpty()) {
      // Whose changes to send is not known yet.
      end = End::waiting;
      if (!PendingOpsQueue::read(prefs_).empty()) planRetry();
      break;
    }
    std::optional<PendingOp> next;
    // Changes made under another account are never sent for this one.
    for (const PendingOp& op : PendingOpsQueue::read(prefs_))
      if (op.scope == scope) {
        next = op;
        break;
      }
    if (!next) break;
    const HttpResult result = co_await repo->sendState(next->kind, next->id, next->state);
    if (!self) co_return End::stopped;
    const ChangeOutcome outcome = StopListRepository::outcomeOf(result);
    if (outcome == ChangeOutcome::accepted) {
      PendingOpsQueue::removeIfSame(prefs_, *next);
      // One accepted change starts the pauses over, so the next failure waits 2 s again.
      failures_ = 0;
      continue;
    }
    end = End::stopped;
    if (outcome == ChangeOutcome::refused) {
      PendingOpsQueue::removeIfSame(prefs_, *next);
      emit refused(*next, StopListRepository::refusalText(result));
    } else {
      // Unless a newer change for the target came in while this one was on
      // its way: that one stays where it is and this one is gone.
      PendingOpsQueue::requeueIfSame(prefs_, *next);
      planRetry();
    }
    break;
  }
  if (end == End::emptied) {
    failures_ = 0;
    retry_->stop();
  }
  // Cleared before the signals below, so a handler that calls flush() starts a new run instead of
  // getting busy.
  running_ = false;
  emit runningChanged();
  if (end == End::emptied) emit emptied();
  co_return end;
}

}  // namespace vel
