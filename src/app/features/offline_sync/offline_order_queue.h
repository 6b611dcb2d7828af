#pragma once
// The queue of orders taken while the back end could not be reached.
// Small form: this till queues no order offline yet, so nothing is kept.
namespace QCoro { template <typename T> class Task; }

namespace vel {

class OfflineOrderQueue {
 public:
  // The queued orders whose status is not "synced".
  static QCoro::Task<int> keptOrderCount();
};

}  // namespace vel
