// The salon's readers: text forms, numbers that must be numbers, lists
// that must be lists, the status vocabulary, and times held in local time.
#include <gtest/gtest.h>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/salon/domain/salon_records.h"

namespace vel {
namespace {

using RecordsJson = nlohmann::ordered_json;

// The match is on the exact wire text, so capitals are not forgiven: "BOOKED" is as unknown as
// null. An unknown status doesn't fail the read.
TEST(SalonRecords, StatusesReadExactlyAndUnknownOnesShowADash)
{
  // The labels are translated through one shared instance, so the language is set here and not
  // left to whatever ran before.
  I18n::instance().setCurrentLanguage("en");
  const struct {
    // Held as JSON and not as text, so that null can be one of the cases.
    RecordsJson wire;
    AppointmentStatus status;
    AppBadgeVariant badge;
  } cases[] = {
      {"booked", AppointmentStatus::booked, AppBadgeVariant::neutral},
      {"confirmed", AppointmentStatus::confirmed, AppBadgeVariant::primary},
      {"checked_in", AppointmentStatus::checkedIn, AppBadgeVariant::warning},
      {"completed", AppointmentStatus::completed, AppBadgeVariant::success},
      {"no_show", AppointmentStatus::noShow, AppBadgeVariant::danger},
      {"cancelled", AppointmentStatus::cancelled, AppBadgeVariant::danger},
      {"BOOKED", AppointmentStatus::unknown, AppBadgeVariant::neutral},
      {nullptr, AppointmentStatus::unknown, AppBadgeVariant::neutral},
  };
  for (const auto& c : cases) {
    const AppointmentModel a = AppointmentModel::fromJson({{"id", "a"}, {"status", c.wire}});
    EXPECT_EQ(a.status, c.status) << c.wire.dump();
    // booked and unknown share the neutral badge, so the badge alone can't tell them apart; the
    // status is checked for that.
    EXPECT_EQ(salonStatusBadge(a.status), c.badge) << c.wire.dump();
  }
  EXPECT_EQ(salonStatusLabel(AppointmentStatus::unknown), QStringLiteral("—"));
  EXPECT_EQ(salonStatusLabel(AppointmentStatus::checkedIn), QStringLiteral("Checked in"));
  // A missing key reads the same as null.
  EXPECT_EQ(AppointmentModel::fromJson(RecordsJson::object()).status, AppointmentStatus::unknown);
}

TEST(SalonRecords, AnAppointmentReadsTextFormsLocalTimesAndItsDerivedValues)
{
  // Ids come as numbers, a name as null and the branch not at all, so one record covers the text
  // forms and the absent fields.
  const AppointmentModel a = AppointmentModel::fromJson(RecordsJson::parse(R"({
      "id": 12, "store_id": 1, "staff_user_id": "s-1", "customer_name": null,
      "starts_at": "2026-03-05T07:30:00.000Z", "ends_at": "2026-03-05T08:45:30Z",
      "status": "booked", "location_type": "home", "home_service_fee": 50,
      "services": [{"id": "l1", "is_custom": 1, "duration_minutes": 30.9, "price": 80.5},
                   {"id": "l2", "is_custom": "1", "duration_minutes": 0, "price": 20}]})"));
  EXPECT_EQ(a.id, QStringLiteral("12"));
  EXPECT_EQ(a.storeId, QStringLiteral("1"));
  EXPECT_FALSE(a.customerName.has_value());
  EXPECT_FALSE(a.branchId.has_value());
  EXPECT_EQ(a.startsAt.timeSpec(), Qt::LocalTime);
  // Compared in UTC, the moment is the same in any time zone the test runs in.
  EXPECT_EQ(a.startsAt.toUTC(), QDateTime(QDate(2026, 3, 5), QTime(7, 30), Qt::UTC));
  EXPECT_TRUE(a.isHomeVisit());
  ASSERT_EQ(a.services.size(), 2u);
  EXPECT_TRUE(a.services[0].isCustom);
  EXPECT_FALSE(a.services[1].isCustom) << "the text \"1\" is no custom mark";
  // 30.9 is cut down to 30, not rounded to 31.
  EXPECT_EQ(a.services[0].durationMinutes, 30);
  // The home service fee is part of the total: 80.5 + 20 + 50 = 150.5.
  EXPECT_EQ(a.servicesTotal(), *Decimal::parse("150.5"));
  // From 07:30:00 to 08:45:30 is 75 and a half minutes, of which the whole ones count.
  EXPECT_EQ(a.totalMinutes(), 75);
  // This is the sum of the lines, 30 + 0, and not the appointment's own 75. The appointment's
  // length is used only when the lines add up to nothing, as in the record below.
  EXPECT_EQ(a.serviceMinutes(), 30);

  const AppointmentModel noLines = AppointmentModel::fromJson(RecordsJson::parse(R"({
      "starts_at": "2026-03-05T10:00:00", "ends_at": "2026-03-05T10:40:00", "home_service_fee": 50,
      "services": [{"duration_minutes": 0}]})"));
  EXPECT_EQ(noLines.startsAt, QDateTime(QDate(2026, 3, 5), QTime(10, 0))) << "no offset: local time";
  EXPECT_EQ(noLines.serviceMinutes(), 40) << "lines of no length: the appointment's own";
  EXPECT_EQ(noLines.locationType, QStringLiteral("salon"));
  // The fee counts even with no lines and no location given.
  EXPECT_EQ(AppointmentModel::fromJson({{"home_service_fee", 50}}).servicesTotal(), Decimal(50));
}

// A start that can't be read falls back on the clock and does not fail the appointment, unlike the
// numbers in the next test and the slots in the last one.
TEST(SalonRecords, AStartThatIsMissingOrNoDateIsTheTimeOfReading)
{
  // The clock is faked so that the time of reading can be compared exactly.
  FakeClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 15)));
  for (const RecordsJson& start : {RecordsJson(), RecordsJson("2025-13-40"), RecordsJson("soon"), RecordsJson(7)}) {
    RecordsJson j{{"id", "a"}};
    // The null case leaves the key out, so it stands for a missing start. The others are a date
    // out of range, plain words and a number.
    if (!start.is_null()) j["starts_at"] = start;
    const AppointmentModel a = AppointmentModel::fromJson(j);
    EXPECT_EQ(a.startsAt, Clock::now().toLocalTime()) << start.dump();
  }
}

// A number key that holds anything but a number, or a number no field can
// hold, fails the read (and so the call): never a quiet zero.
TEST(SalonRecords, NumbersThatAreNotNumbersFailTheRead)
{
  // Besides text in place of a number, the cases hold numbers too large for the field, an object
  // where the list belongs, and a list whose entry is no object.
  const RecordsJson bad[] = {
      RecordsJson::parse(R"({"services": [{"price": "50"}]})"),
      RecordsJson::parse(R"({"services": [{"duration_minutes": "30"}]})"),
      RecordsJson::parse(R"({"services": [{"duration_minutes": 1e300}]})"),
      RecordsJson::parse(R"({"services": [{"price": 1e300}]})"),
      RecordsJson::parse(R"({"home_service_fee": "20"})"),
      RecordsJson::parse(R"({"services": {"id": "l1"}})"),
      RecordsJson::parse(R"({"services": ["l1"]})"),
  };
  // The exception's type matters: anything else thrown here, such as the JSON library's own error,
  // fails the test too.
  for (const RecordsJson& j : bad) EXPECT_THROW(AppointmentModel::fromJson(j), SalonShapeError) << j.dump();
  EXPECT_THROW(SalonServiceModel::fromJson(RecordsJson::parse(R"({"duration_minutes": "30"})")), SalonShapeError);
  // A JSON true must not slip through as 1.
  EXPECT_THROW(SalonClient::fromJson(RecordsJson::parse(R"({"visits": true})")), SalonShapeError);
  EXPECT_THROW(ServiceRecipeItem::fromJson(RecordsJson::parse(R"({"quantity": "10"})")), SalonShapeError);
  // One bad entry fails the whole list; the good one before it is not handed back alone.
  EXPECT_THROW(salonRecordsOf<AppointmentModel>(RecordsJson::parse(R"([{"id": 1}, 2])")), SalonShapeError);
  // Null in place of the list is no error and reads as empty.
  EXPECT_TRUE(salonRecordsOf<AppointmentModel>(RecordsJson()).empty());
}

TEST(SalonRecords, StaffNamesFallBackInOrderAndBookableUnlessFalse)
{
  // The null name is passed over, and the Arabic name is taken ahead of the English one. The
  // service ids mix a number with text and both end up as text.
  const SalonStaffEntry arabic = SalonStaffEntry::fromJson(
      RecordsJson::parse(R"({"id": 3, "name": null, "name_ar": "نور", "name_en": "Nour", "service_ids": [7, "b"]})"));
  EXPECT_EQ(arabic.id, QStringLiteral("3"));
  EXPECT_EQ(arabic.name, QStringLiteral("نور"));
  EXPECT_EQ(arabic.serviceIds, (QStringList{QStringLiteral("7"), QStringLiteral("b")}));
  EXPECT_TRUE(arabic.isBookable);
  EXPECT_EQ(SalonStaffEntry::fromJson({{"name_en", "Nour"}}).name, QStringLiteral("Nour"));
  EXPECT_FALSE(SalonStaffEntry::fromJson({{"is_bookable", false}}).isBookable);
  // Only a JSON false makes someone not bookable: a 0 does not count as false, and a missing key
  // leaves the member bookable.
  EXPECT_TRUE(SalonStaffEntry::fromJson({{"is_bookable", 0}}).isBookable);

  // The same member under either pair of keys. The number 5 and the text "5" become the same id,
  // so the two records compare equal.
  const SalonStaffModel byOther = SalonStaffModel::fromJson({{"staff_user_id", 5}, {"staff_name", "Rana"}});
  const SalonStaffModel byOwn = SalonStaffModel::fromJson({{"id", "5"}, {"name", "Rana"}});
  EXPECT_EQ(byOther, byOwn);
}

TEST(SalonRecords, ASlotNeedsBothItsTimes)
{
  const AvailabilitySlot slot =
      AvailabilitySlot::fromJson({{"starts_at", "2026-03-05T07:00:00Z"}, {"ends_at", "2026-03-05T07:30:00Z"}});
  EXPECT_EQ(slot.startsAt.timeSpec(), Qt::LocalTime);
  EXPECT_EQ(slot.startsAt.secsTo(slot.endsAt), 1800);
  // A slot has no fallback to the present time: a made-up start would be offered to a client as
  // free.
  EXPECT_THROW(AvailabilitySlot::fromJson({{"starts_at", "2026-03-05T07:00:00Z"}}), SalonShapeError);
  EXPECT_THROW(AvailabilitySlot::fromJson({{"starts_at", "later"}, {"ends_at", "2026-03-05T07:30:00Z"}}),
               SalonShapeError);
  // Null slots mean a member with nothing free, which is a valid answer and not a broken one.
  const StaffAvailability staff = StaffAvailability::fromJson({{"staff_user_id", 4}, {"slots", nullptr}});
  EXPECT_EQ(staff.staffUserId, QStringLiteral("4"));
  EXPECT_TRUE(staff.freeSlots.empty());
}

}  // namespace
}  // namespace vel
