/*
 * Takes a basket of services and the staff member picked for each as far as the JSON that books
 * them. plan() groups the services into segments, combine() chains one slot list per segment into
 * start options, and body() writes one option out with the same plans. Plans, slot lists and
 * segment starts are matched by index alone, so none of them may be reordered between these steps.
 * Everything is worked out from the arguments.
 */
#include "features/salon/domain/salon_booking_planner.h"

#include <algorithm>

namespace vel {

namespace {

using PlannerJson = nlohmann::ordered_json;

// Starts as an array, not the default null, so that an empty list is written as [] and not null.
PlannerJson plannerIds(const QStringList& ids)
{
  PlannerJson out = PlannerJson::array();
  for (const QString& id : ids) out.push_back(id.toStdString());
  return out;
}

std::string plannerInstant(const QDateTime& at) { return salonUtcIso(at).toStdString(); }

}  // namespace

int BookingSegmentPlan::minutes() const { return SalonBookingPlanner::minutes(services); }

QStringList BookingSegmentPlan::serviceIds() const
{
  QStringList ids;
  for (const SalonServiceModel& s : services) ids << s.id;
  return ids;
}

// Segments are found by a search through the plans, not by walking the hash, so their order
// follows the basket. With A and C given to one person and B to another, the basket A, B, C gives
// {A, C} and then {B}: C moves ahead of B.
std::vector<BookingSegmentPlan> SalonBookingPlanner::plan(const std::vector<SalonServiceModel>& chosen,
                                                          const QHash<QString, QString>& staffChoice)
{
  std::vector<BookingSegmentPlan> plans;
  for (const SalonServiceModel& service : chosen) {
    const auto choice = staffChoice.constFind(service.id);
    if (choice == staffChoice.cend()) continue;
    const QString& staffId = *choice;
    auto it = std::find_if(plans.begin(), plans.end(),
                           [&](const BookingSegmentPlan& p) { return p.staffUserId == staffId; });
    if (it == plans.end()) {
      plans.push_back(BookingSegmentPlan{staffId, QString(), {}});
      // push_back may move the vector's storage, so the iterator is taken again before it is used.
      it = plans.end() - 1;
    }
    it->services.push_back(service);
    for (const SalonStaffModel& staff : service.eligibleStaff)
      if (staff.id == staffId) it->staffName = staff.name;
  }
  return plans;
}

// Greedy: each later segment takes the earliest slot that starts once the one before is done. With
// segments of 45 and 30 minutes and a first slot at 10:00, the second must start from 10:45 to
// 11:15; if its earliest candidate is 11:20, the 10:00 option is dropped.
std::vector<BookingSlotOption> SalonBookingPlanner::combine(const std::vector<BookingSegmentPlan>& plans,
                                                            const std::vector<std::vector<AvailabilitySlot>>& slotLists)
{
  std::vector<BookingSlotOption> options;
  // The lists are indexed by plan below, so a differing count gives no options at all.
  if (plans.empty() || slotLists.size() != plans.size()) return options;
  std::vector<std::vector<AvailabilitySlot>> sorted = slotLists;
  for (auto& list : sorted)
    std::stable_sort(list.begin(), list.end(),
                     [](const AvailabilitySlot& a, const AvailabilitySlot& b) { return a.startsAt < b.startsAt; });
  for (const AvailabilitySlot& first : sorted.front()) {
    BookingSlotOption option{first.startsAt, first.endsAt, {first.startsAt}};
    // The end comes from the services' minutes, not from the slot's own end, which may differ.
    QDateTime runningEnd = first.startsAt.addSecs(qint64(plans.front().minutes()) * 60);
    bool chained = true;
    for (std::size_t i = 1; i < plans.size() && chained; ++i) {
      const auto next = std::find_if(sorted[i].begin(), sorted[i].end(),
                                     [&](const AvailabilitySlot& s) { return s.startsAt >= runningEnd; });
      // The end test must come first, as it guards the dereference. A gap of exactly 30 minutes
      // passes. If the earliest slot is too late, so is every later one, and the search needs no
      // second try.
      if (next == sorted[i].end() || runningEnd.secsTo(next->startsAt) > kMaxGapSeconds) {
        chained = false;
        break;
      }
      option.segmentStarts.push_back(next->startsAt);
      runningEnd = next->startsAt.addSecs(qint64(plans[i].minutes()) * 60);
      option.endsAt = next->endsAt;
    }
    if (chained) options.push_back(std::move(option));
  }
  return options;
}

PlannerJson SalonBookingPlanner::body(const std::optional<QString>& customerId,
                                      const std::optional<QString>& customerName,
                                      const std::optional<QString>& customerPhone, const QString& notes,
                                      const BookingSlotOption& option, const std::vector<BookingSegmentPlan>& plans)
{
  PlannerJson out = PlannerJson::object();
  // One plan is written flat at the top level, several go under "segments", and with none neither
  // form appears.
  if (plans.size() == 1) {
    out["staff_user_id"] = plans.front().staffUserId.toStdString();
    out["service_ids"] = plannerIds(plans.front().serviceIds());
    out["starts_at"] = plannerInstant(option.startsAt);
  } else if (plans.size() > 1) {
    PlannerJson segments = PlannerJson::array();
    for (std::size_t i = 0; i < plans.size(); ++i) {
      const QDateTime start = i < option.segmentStarts.size() ? option.segmentStarts[i] : option.startsAt;
      // The pairs each begin with a string, which makes nlohmann read the braces as an object and
      // not as an array.
      segments.push_back({{"staff_user_id", plans[i].staffUserId.toStdString()},
                          {"service_ids", plannerIds(plans[i].serviceIds())},
                          {"starts_at", plannerInstant(start)}});
    }
    out["segments"] = std::move(segments);
  }
  if (customerId && !customerId->isEmpty()) out["customer_id"] = customerId->toStdString();
  if (customerName && !customerName->trimmed().isEmpty()) out["customer_name"] = customerName->trimmed().toStdString();
  if (customerPhone && !customerPhone->trimmed().isEmpty())
    out["customer_phone"] = customerPhone->trimmed().toStdString();
  if (!notes.trimmed().isEmpty()) out["notes"] = notes.trimmed().toStdString();
  out["location_type"] = "salon";
  out["source"] = "pos";
  return out;
}

Decimal SalonBookingPlanner::total(const std::vector<SalonServiceModel>& services)
{
  Decimal sum;
  for (const SalonServiceModel& s : services) sum += s.price;
  return sum;
}

int SalonBookingPlanner::minutes(const std::vector<SalonServiceModel>& services)
{
  int sum = 0;
  for (const SalonServiceModel& s : services) sum += s.durationMinutes;
  return sum;
}

}  // namespace vel
