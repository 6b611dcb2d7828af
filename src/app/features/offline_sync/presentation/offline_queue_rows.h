#pragma once
// How a queued sale reads in the queue sheet and the pending strip: its
// offline slip number, time and age, order type, item count, local total
// and sync status, each in Arabic or English.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <vector>

#include "features/offline_sync/data/offline_order_store.h"

namespace vel {

// The client order id without dashes, upper-cased, its first 6 characters
// (the whole id when shorter): the number the offline receipt prints.
QString offlineSlipOf(const QueuedOrder& order);
// The store currency's decimals the local totals are shown at; the root's
// reads the till's currency.
class QueueCurrency {
 public:
  virtual ~QueueCurrency() = default;
  virtual int decimals() const = 0;
};

// From `at` to `now` (a moment in the future reads as just now).
QString queueAge(const QDateTime& at, const QDateTime& now, bool arabic);
// Local hour and minute, zero-padded ("07:05").
QString queueClock(const QDateTime& at);
std::optional<QDateTime> queueOldest(const std::vector<QueuedOrder>& orders);
// The lines' quantities, each at least 1 and rounded half away from zero; 0
// when "products" is not a list.
int queueItemCount(const QueuedOrder& order);
QString queueTypeLabel(const QueuedOrder& order, bool arabic);

struct QueueStatus {
  QString tone;  // "danger", "success", "info", "warning"
  QString label;
  bool operator==(const QueueStatus&) const = default;
};
QueueStatus queueStatusOf(const QueuedOrder& order, bool arabic);
// Type · n items[ · local total at `decimals`].
QString queueDetailsLine(const QueuedOrder& order, bool arabic, int decimals);

}  // namespace vel
