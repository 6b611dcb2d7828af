#pragma once
// Sends the queued availability changes of the signed-in account, oldest
// first, one at a time. A change the back end refuses (a 4xx answer) is
// dropped and reported; one that meets no connection, a 5xx, a 408 or a 429
// goes back to the end of the queue and the replay tries again after a
// growing pause (2 s, 4 s, ... at most 60 s) for as long as its owner lives.
// One replay at a time: a trigger during a replay is dropped. Without a
// store id the replay waits (tries again after the pause) rather than
// reporting the queue emptied.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>

#include "features/stop_list/data/stock_records.h"
#include "features/stop_list/data/stop_list_repository.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class ClockTimer;

class PendingOpsReplay : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kFirstPauseMs = 2'000;
  static constexpr qint64 kLongestPauseMs = 60'000;

  enum class End {
    emptied,  // nothing of this account is left to send
    stopped,  // stopped at a change that failed
    busy,     // another replay was running; this one did nothing
    waiting,  // no store is known yet: nothing was sent, the queue waits
  };

  // The queue is the one in `prefs`, which outlives the replay.
  PendingOpsReplay(CacheHelper& prefs, std::shared_ptr<StopListRepository> repo, std::function<OpScope()> scope,
                   QObject* parent = nullptr);
  ~PendingOpsReplay() override;

  QCoro::Task<End> flush();
  bool running() const { return running_; }
  // The pause before the next try on its own; -1 when none is planned.
  qint64 nextTryInMs() const;

 signals:
  void runningChanged();
  // A replay (also one the retry timer started) sent every change of this
  // account.
  void emptied();
  // The back end refused a queued change; it is gone from the queue.
  void refused(const vel::PendingOp& op, const QString& message);

 private:
  void planRetry();

  CacheHelper& prefs_;
  std::shared_ptr<StopListRepository> repo_;
  std::function<OpScope()> scope_;
  ClockTimer* retry_ = nullptr;
  int failures_ = 0;
  bool running_ = false;
};

}  // namespace vel
