#pragma once
// Whether signing out may go on while operations exist only on this device.
// Small form: nothing is queued offline yet, so it answers true; the offline
// queue replaces `check` with its count, upload and warning dialog.
#include <functional>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

QCoro::Task<bool> unsyncedSignOutGuard(QQuickItem* context);

struct UnsyncedSignOutGuard {
  static inline std::function<QCoro::Task<bool>(QQuickItem*)> check;
};

}  // namespace vel
