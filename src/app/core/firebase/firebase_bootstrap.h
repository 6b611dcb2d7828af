#pragma once
// Push messaging's platform start. There is no push-messaging platform on
// this build: the default application is never created and the call
// completes at once.
namespace QCoro { template <typename T> class Task; }

namespace vel {

QCoro::Task<void> ensureFirebaseInitialized();

}  // namespace vel
