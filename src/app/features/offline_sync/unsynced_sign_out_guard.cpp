#include "features/offline_sync/unsynced_sign_out_guard.h"

#include <QCoroTask>

namespace vel {

QCoro::Task<bool> unsyncedSignOutGuard(QQuickItem* context) {
  if (UnsyncedSignOutGuard::check) co_return co_await UnsyncedSignOutGuard::check(context);
  co_return true;
}

}  // namespace vel
