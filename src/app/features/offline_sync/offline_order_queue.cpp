/*
 * Answers the kept-order count with a constant 0, without ever suspending.
 */
#include "features/offline_sync/offline_order_queue.h"

#include <QCoroTask>

namespace vel {

QCoro::Task<int> OfflineOrderQueue::keptOrderCount() { co_return 0; }

}  // namespace vel
