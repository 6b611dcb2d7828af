/*
 * Starts the queue's upload only while the cubit is alive and reports pending sales, and finishes
 * once that upload has finished.
 */
#include "features/offline_sync/presentation/offline_outbox_replay.h"

#include <QCoroTask>

#include "features/offline_sync/presentation/offline_sync_cubit.h"

namespace vel {

OfflineOutboxReplay::OfflineOutboxReplay(OfflineSyncCubit& cubit) : cubit_(&cubit) {}

QCoro::Task<void> OfflineOutboxReplay::replay()
{
  const QPointer<OfflineSyncCubit> cubit = cubit_;
  if (!cubit || !cubit->state().hasPending()) co_return;
  (void)co_await cubit->syncNow();
}

}  // namespace vel
