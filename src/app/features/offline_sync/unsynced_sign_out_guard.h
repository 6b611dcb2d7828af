#pragma once
// Whether signing out may go on while operations exist only on this device.
// Small form: nothing is queued offline yet, so it answers true; the offline
// queue brings its count, upload and warning dialog here.
class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class UnsyncedSignOutGuard {
 public:
  virtual ~UnsyncedSignOutGuard() = default;
  virtual QCoro::Task<bool> allowSignOut(QQuickItem* context);
};

}  // namespace vel
