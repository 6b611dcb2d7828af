/*
 * Lets each sign-out through at once, without looking at the item.
 */
#include "features/offline_sync/unsynced_sign_out_guard.h"

#include <QCoroTask>

namespace vel {

QCoro::Task<bool> UnsyncedSignOutGuard::allowSignOut(QQuickItem*) { co_return true; }

}  // namespace vel
