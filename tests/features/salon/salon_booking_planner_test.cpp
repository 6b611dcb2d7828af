// The salon booking planner: services grouped by staff, segments chained
// through the free slots within half an hour, and the body of a booking.
#include <gtest/gtest.h>

#include "features/salon/domain/salon_booking_planner.h"

namespace vel {

// gtest finds this printer by argument-dependent lookup, so it has to stand in vel itself: inside
// the unnamed namespace below, the lookup would pass it by. It leaves segmentStarts out, so two
// options that differ only there print alike.
std::ostream& operator<<(std::ostream& os, const BookingSlotOption& o)
{
  return os << o.startsAt.toString(Qt::ISODate).toStdString() << ".." << o.endsAt.toString(Qt::ISODate).toStdString();
}

namespace {

using PlannerTestJson = nlohmann::ordered_json;

// The price is set to the number of minutes, so a test can work out a total from the durations
// alone. With no staff given, the service has no eligible staff.
SalonServiceModel plannerService(const char* id, int minutes, const char* staff = "", const char* name = "")
{
  SalonServiceModel s;
  s.id = QString::fromLatin1(id);
  s.durationMinutes = minutes;
  s.price = Decimal(minutes);
  // The test is on the first character, so the default "" adds nobody. The argument must be a real
  // string: a null pointer would be read through here.
  if (*staff) s.eligibleStaff.push_back({QString::fromLatin1(staff), QString::fromUtf8(name)});
  return s;
}

// No time spec is given, so these are local times, on one fixed date.
QDateTime plannerAt(int h, int m, int s = 0) { return QDateTime(QDate(2026, 3, 5), QTime(h, m, s)); }

// The slot's length is set apart from any service's minutes, which lets a test tell the two ends
// from each other.
AvailabilitySlot plannerSlot(QDateTime start, int minutes = 30) { return {start, start.addSecs(minutes * 60)}; }

// Grouping goes by the staff id in the choice map, and a group stands where its first service
// stood: C joins A in the first plan although B was chosen between them.
TEST(SalonBookingPlanner, ServicesGroupByStaffInTheOrderChosen)
{
  const std::vector<SalonServiceModel> chosen{plannerService("A", 30, "1", "Nour"), plannerService("B", 20, "9", "Other"),
                                              plannerService("C", 15, "1", "Nour"), plannerService("D", 10)};
  // B is given to staff 2 while its only eligible member is 9, and D has no entry at all. The
  // first still gets a plan, without a name; the second gets none.
  const QHash<QString, QString> choice{{"A", "1"}, {"B", "2"}, {"C", "1"}};
  const std::vector<BookingSegmentPlan> plans = SalonBookingPlanner::plan(chosen, choice);
  ASSERT_EQ(plans.size(), 2u) << "D has no staff chosen";
  EXPECT_EQ(plans[0].staffUserId, QStringLiteral("1"));
  EXPECT_EQ(plans[0].staffName, QStringLiteral("Nour"));
  EXPECT_EQ(plans[0].serviceIds(), (QStringList{"A", "C"}));
  // A and C make 30 + 15; B's 20 minutes belong to the other plan.
  EXPECT_EQ(plans[0].minutes(), 45);
  EXPECT_EQ(plans[1].staffUserId, QStringLiteral("2"));
  EXPECT_TRUE(plans[1].staffName.isEmpty()) << "staff 2 is not among B's eligible staff";
  // The total is taken over the chosen services and not over the plans, so D counts as well: 30 +
  // 20 + 15 + 10 = 75.
  EXPECT_EQ(SalonBookingPlanner::total(chosen), Decimal(75));
  EXPECT_EQ(SalonBookingPlanner::minutes({}), 0);
}

// The second segment's first slot at or after the first one's end (by the
// services' minutes, not the slot's end) is taken when it starts within 30
// minutes, the 30th minute included.
TEST(SalonBookingPlanner, ASecondSegmentChainsWithinHalfAnHourOfTheFirstsEnd)
{
  const std::vector<BookingSegmentPlan> plans{{"1", "", {plannerService("A", 60)}}, {"2", "", {plannerService("B", 30)}}};
  // With 60 minutes from 10:00 the first segment ends at 11:00, so the window runs from 11:00 to
  // 11:30. The cases stand on both edges, one second past the later one and one minute before the
  // earlier one.
  const struct {
    QDateTime second;
    bool chained;
  } cases[] = {
      {plannerAt(11, 0), true},
      {plannerAt(11, 30), true},
      {plannerAt(11, 30, 1), false},
      {plannerAt(10, 59), false},
  };
  for (const auto& c : cases) {
    // The first slot is 90 minutes long and so ends at 11:30, half an hour after the service does.
    // Counting from the slot's end would refuse the 11:00 case and let in the one at 11:30:01.
    const auto options = SalonBookingPlanner::combine(
        plans, {{plannerSlot(plannerAt(10, 0), 90)}, {plannerSlot(c.second, 45)}});
    ASSERT_EQ(options.size(), c.chained ? 1u : 0u) << c.second.toString().toStdString();
    // A refused case has no option to look into, so the checks below must not run for it.
    if (!c.chained) continue;
    EXPECT_EQ(options[0].startsAt, plannerAt(10, 0));
    // B takes 30 minutes but its slot 45, so a second start at 11:00 gives an end of 11:45 and not
    // 11:30.
    EXPECT_EQ(options[0].endsAt, c.second.addSecs(45 * 60)) << "the last slot's own end";
    EXPECT_EQ(options[0].segmentStarts, (std::vector<QDateTime>{plannerAt(10, 0), c.second}));
  }
  // Of the overlapping and the late slot, only the one starting after the
  // end counts: the overlap is never used, the late one is too late.
  EXPECT_TRUE(SalonBookingPlanner::combine(plans, {{plannerSlot(plannerAt(10, 0))},
                                                   {plannerSlot(plannerAt(10, 59)), plannerSlot(plannerAt(11, 31))}})
                  .empty());
}

// With a single plan there is nothing to chain, so each slot becomes an option of its own. The
// slots go in with the later one first, to show that the result is sorted by start.
TEST(SalonBookingPlanner, OnePlanGivesEverySlotByStartAndMismatchesGiveNone)
{
  const std::vector<BookingSegmentPlan> one{{"1", "", {plannerService("A", 30)}}};
  const auto options = SalonBookingPlanner::combine(one, {{plannerSlot(plannerAt(12, 0)), plannerSlot(plannerAt(9, 0))}});
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0].startsAt, plannerAt(9, 0));
  EXPECT_EQ(options[0].endsAt, plannerAt(9, 30));
  EXPECT_EQ(options[1].startsAt, plannerAt(12, 0));
  EXPECT_TRUE(SalonBookingPlanner::combine({}, {}).empty());
  // There must be one list of slots for each plan; one plan with no list gives no options.
  EXPECT_TRUE(SalonBookingPlanner::combine(one, {}).empty());
}

TEST(SalonBookingPlanner, TheBodyKeepsItsKeyOrderAndSendsUtcWithMilliseconds)
{
  // The start is built in UTC and handed over as local time, so the body has to convert it back.
  // The expected text then holds in whichever time zone the test runs.
  const QDateTime start = QDateTime(QDate(2025, 1, 31), QTime(7, 30), Qt::UTC).toLocalTime();
  const std::vector<BookingSegmentPlan> one{{"s-1", "Nour", {plannerService("A", 30), plannerService("B", 15)}}};
  // Name and notes are trimmed, and the phone, blank once trimmed, is left out of the body
  // altogether.
  const PlannerTestJson single = SalonBookingPlanner::body(QStringLiteral("c-9"), QStringLiteral("  Mona "),
                                                           QStringLiteral(" "), QStringLiteral(" no fringe "),
                                                           {start, start.addSecs(2700), {start}}, one);
  // The whole text is compared because comparing single keys would not show a change in their
  // order. One plan puts the staff, services and start at the top level.
  EXPECT_EQ(single.dump(), R"({"staff_user_id":"s-1","service_ids":["A","B"],"starts_at":"2025-01-31T07:30:00.000Z",)"
                           R"("customer_id":"c-9","customer_name":"Mona","notes":"no fringe","location_type":"salon",)"
                           R"("source":"pos"})");

  const std::vector<BookingSegmentPlan> two{{"s-1", "", {plannerService("A", 30)}}, {"s-2", "", {plannerService("C", 20)}}};
  const QDateTime second = start.addSecs(1800);
  // Two plans move those three keys into "segments", each with its own start from segmentStarts:
  // 07:30 plus 1800 seconds is 08:00. The empty customer id and the absent name leave no key
  // behind.
  const PlannerTestJson multi = SalonBookingPlanner::body(QStringLiteral(""), std::nullopt, QStringLiteral("0555"),
                                                          QString(), {start, second.addSecs(1200), {start, second}}, two);
  EXPECT_EQ(multi.dump(), R"({"segments":[{"staff_user_id":"s-1","service_ids":["A"],"starts_at":"2025-01-31T07:30:00.000Z"},)"
                          R"({"staff_user_id":"s-2","service_ids":["C"],"starts_at":"2025-01-31T08:00:00.000Z"}],)"
                          R"("customer_phone":"0555","location_type":"salon","source":"pos"})");
  const PlannerTestJson spaces = SalonBookingPlanner::body(QStringLiteral("  "), std::nullopt, std::nullopt, QString(),
                                                           {start, start, {start}}, one);
  EXPECT_EQ(spaces["customer_id"], "  ") << "a customer id of spaces goes as it is";
}

}  // namespace
}  // namespace vel
