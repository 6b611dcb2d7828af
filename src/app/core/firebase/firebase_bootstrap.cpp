/*
 * A coroutine that finishes without suspending or touching any state.
 */
#include "core/firebase/firebase_bootstrap.h"

#include <QCoroTask>

namespace vel {

QCoro::Task<void> ensureFirebaseInitialized() { co_return; }

}  // namespace vel
