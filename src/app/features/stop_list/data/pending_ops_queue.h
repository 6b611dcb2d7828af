#pragma once
// The availability changes made without a connection, oldest first, in the
// preference "stock_pending_ops_v1". At most one change per target: a newer
// one replaces the older and goes to the end. Each read and write runs with
// no wait in between, so nothing can come between them on the UI thread.
#include <QtCore/QString>

#include <vector>

#include "features/stop_list/data/stock_records.h"

namespace vel {

class CacheHelper;

class PendingOpsQueue {
 public:
  static constexpr const char* kKey = "stock_pending_ops_v1";

  // Never fails: an unreadable text, a value that is not an array and
  // incomplete elements are skipped.
  static std::vector<PendingOp> read(const CacheHelper& prefs);
  static void write(CacheHelper& prefs, const std::vector<PendingOp>& ops);
  static void enqueue(CacheHelper& prefs, const PendingOp& op);
  // Removes `op` when the queue still holds exactly it (a newer change for
  // the same target stays). True when it was removed.
  static bool removeIfSame(CacheHelper& prefs, const PendingOp& op);
  // Moves `op` to the end when the queue still holds exactly it.
  static void requeueIfSame(CacheHelper& prefs, const PendingOp& op);
  static void clear(CacheHelper& prefs);
};

}  // namespace vel
