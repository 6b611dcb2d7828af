#pragma once
// From a basket of salon services to a booking: the services grouped into
// one segment per chosen staff member, the segments chained into start
// options from each one's free slots, and the body that creates the
// booking. Pure: no state, no requests.
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/money/decimal.h"
#include "features/salon/domain/salon_records.h"

namespace vel {

struct BookingSegmentPlan {
  QString staffUserId;
  // Empty when the staff member is not among a service's eligible staff.
  QString staffName;
  std::vector<SalonServiceModel> services;

  int minutes() const;
  QStringList serviceIds() const;
  bool operator==(const BookingSegmentPlan&) const = default;
};

struct BookingSlotOption {
  QDateTime startsAt;
  // The last segment's slot end, as the back end gave it.
  QDateTime endsAt;
  std::vector<QDateTime> segmentStarts;
  bool operator==(const BookingSlotOption&) const = default;
};

class SalonBookingPlanner {
 public:
  // A later segment may start at most this long after the one before ends.
  static constexpr qint64 kMaxGapSeconds = 30 * 60;

  // One segment per chosen staff member, in the order they were first
  // chosen; a service nobody was chosen for is left out.
  static std::vector<BookingSegmentPlan> plan(const std::vector<SalonServiceModel>& chosen,
                                              const QHash<QString, QString>& staffChoice);
  // One option per slot of the first segment, by start, whose later
  // segments each find a slot starting at or after the one before ends and
  // no more than 30 minutes after it.
  static std::vector<BookingSlotOption> combine(const std::vector<BookingSegmentPlan>& plans,
                                                const std::vector<std::vector<AvailabilitySlot>>& slotLists);
  static nlohmann::ordered_json body(const std::optional<QString>& customerId,
                                     const std::optional<QString>& customerName,
                                     const std::optional<QString>& customerPhone, const QString& notes,
                                     const BookingSlotOption& option, const std::vector<BookingSegmentPlan>& plans);
  static Decimal total(const std::vector<SalonServiceModel>& services);
  static int minutes(const std::vector<SalonServiceModel>& services);
};

}  // namespace vel
