#pragma once
// Applies a change patch from the order change feed or the realtime channel
// to the order the till already holds, instead of fetching it again. Lines
// are never added, removed or re-counted by a patch: when the patch says the
// lines changed in such a way, the merge asks for a refetch.
#include <QtCore/QDateTime>
#include <nlohmann/json.hpp>

#include "features/orders/data/models/orders_record.h"

namespace vel {

struct OrderSyncMergeResult {
  Orders order;  // the merged copy; item statuses from the patch included
  bool needsRefetch = false;
};

struct OrderSyncMerge {
  // `nowUtc` stamps a first "customer_arrived".
  static OrderSyncMergeResult merge(const Orders& cached, const nlohmann::ordered_json& patch,
                                    QDateTime nowUtc = QDateTime::currentDateTimeUtc());
};

}  // namespace vel
