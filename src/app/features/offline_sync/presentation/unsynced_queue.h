#pragma once
// What exists only on this device until it is uploaded, seen together: the
// signed-in store's queued sales not yet synced plus the signed-in store and
// user's risk events still waiting, counted as "operations". The words and
// texts of the strip and the sign-out guard, the typed-count check of a
// forced sign-out, and syncQueuesNow, the one routine that uploads both.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include "features/offline_sync/presentation/offline_sync_cubit.h"

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class RiskEventQueue;

// 1 "1 operation", otherwise n " operations".
QString unsyncedOpsEn(int count);
// 1 the noun and "one", 2 the dual, 3..10 the plural, 0 and 11+ the singular.
QString unsyncedOpsAr(int count);
QString unsyncedOps(int count, bool arabic);

// pendingCount plus the risk events waiting (a negative count is 0).
int unsyncedTotal(const OfflineSyncState& state, int riskPending);

struct UnsyncedStripTexts {
  QString title;
  QString detail;
  QString action;  // empty while an upload runs
  bool operator==(const UnsyncedStripTexts&) const = default;
};
UnsyncedStripTexts unsyncedStripTexts(const OfflineSyncState& state, int total, bool arabic);
// The guard's title: the strip's without the syncing prefix.
QString unsyncedTitle(int total, bool arabic);

// The typed text, trimmed, its Arabic-Indic and extended Arabic-Indic
// digits read as ASCII, is the count in plain digits.
bool typedCountMatches(const QString& typed, int count);

// Where the cashier sees what is still waiting or refused: the offline
// queue sheet (OfflineQueueSheetModel); completes when it closes.
class OfflineQueueSheet {
 public:
  virtual ~OfflineQueueSheet() = default;
  virtual QCoro::Task<void> show(QQuickItem* context, OfflineSyncState state) = 0;
};

// Online as the caller showed it: the queued sales uploaded (errors kept
// from the caller), then the risk events; then, offline or with refused
// sales, the queue sheet. Stops when the caller's view went meanwhile.
QCoro::Task<void> syncQueuesNow(QPointer<QQuickItem> context, OfflineSyncState shown, QPointer<OfflineSyncCubit> cubit,
                                QPointer<RiskEventQueue> risk, OfflineQueueSheet* sheet);

}  // namespace vel
