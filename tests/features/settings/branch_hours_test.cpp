// When today's service closes as the branch's availability gives it, the
// pause's end and the customers' line: a closing time or time of day, the
// day's exception, the weekly hours with ranges through midnight, and what
// is not a time at all.
#include <gtest/gtest.h>

#include "features/settings/domain/branch_hours.h"

namespace vel {
namespace {

using HoursTestJson = nlohmann::ordered_json;

// A Wednesday; local time, as the till reads the branch's hours.
QDateTime at(int h, int m, int s = 0) { return QDateTime(QDate(2026, 1, 7), QTime(h, m, s), Qt::LocalTime); }
// Adding the day keeps the clock time, so nextDay(2, 0) is Thursday 2026-01-08 at 02:00.
QDateTime nextDay(int h, int m) { return at(h, m).addDays(1); }

// A day's opening ranges, each [opening, closing] (never read as an
// object, as a braced list of pairs would be).
HoursTestJson hours(const char* day, std::initializer_list<std::vector<std::string>> ranges)
{
  // Starting from an explicit array keeps a day without ranges as [] rather than null.
  HoursTestJson list = HoursTestJson::array();
  // A vector of strings converts to a JSON array whatever its length, so {"08:00"} becomes
  // ["08:00"], the range without a closing that one row needs.
  for (const auto& r : ranges) list.push_back(HoursTestJson(r));
  // Here the braces are meant to make an object: one pair whose first part is a string gives
  // {"wed": [["09:00", "23:00"]]}.
  return {{day, list}};
}
// The key is always "wed", the weekday of at(), so a row built with this helper has hours for the
// day it asks about.
HoursTestJson weekly(const char* open, const char* close) { return {{"weekly_hours", hours("wed", {{open, close}})}}; }

// Each row gives closingTime one availability and one moment. Together they fix which source
// decides: a readable closes_at or closing_at, then the exception of the day, then the weekly
// hours. An unreadable time such as "25:00" falls through to the next source, while a full
// date-time already passed, or an exception out of its hours, ends the search with no closing.
TEST(BranchHoursTest, ClosingTimeFromEachSourceAndItsEdges)
{
  const struct {
    const char* what;
    HoursTestJson availability;
    // The moment is passed in, so no row depends on the clock of the machine. It carries seconds
    // because the five-minute limit is exact: for a 23:00 closing, 22:55:00 still gives one and
    // 22:55:01 does not.
    QDateTime now;
    // Empty means there is no closing to offer. For 18:00 to 02:00, 23:00 expects 02:00 of the
    // next date, but 01:00 expects 02:00 of the same date.
    std::optional<QDateTime> closing;
  } cases[] = {
      {"hours within the day, less than 5 minutes left", weekly("09:00", "23:00"), at(22, 57), std::nullopt},
      {"hours within the day", weekly("09:00", "23:00"), at(21, 30), at(23, 0)},
      {"exactly 5 minutes left", weekly("09:00", "23:00"), at(22, 55), at(23, 0)},
      {"4 minutes 59 left", weekly("09:00", "23:00"), at(22, 55, 1), std::nullopt},
      {"before opening", weekly("09:00", "23:00"), at(8, 0), std::nullopt},
      {"through midnight, in the evening", weekly("18:00", "02:00"), at(23, 0), nextDay(2, 0)},
      {"through midnight, the night's tail", weekly("18:00", "02:00"), at(1, 0), at(2, 0)},
      {"through midnight, after it closed", weekly("18:00", "02:00"), at(3, 0), std::nullopt},
      {"the second range of the day", {{"weekly_hours", hours("wed", {{"08:00", "12:00"}, {"17:00", "22:00"}})}}, at(18, 0),
       at(22, 0)},
      {"a range too short is passed over", {{"weekly_hours", hours("wed", {{"08:00"}, {"17:00", "22:00"}})}}, at(18, 0), at(22, 0)},
      {"another day's hours", {{"weekly_hours", hours("thu", {{"09:00", "23:00"}})}}, at(12, 0), std::nullopt},
      {"a time of day still ahead", {{"closes_at", "23:15"}}, at(22, 0), at(23, 15)},
      {"a time of day passed is tomorrow's", {{"closes_at", "21:30"}}, at(22, 0), nextDay(21, 30)},
      {"closing_at stands in, seconds ignored", {{"closing_at", "23:15:30"}}, at(22, 0), at(23, 15)},
      {"24:00 is midnight", {{"closes_at", "24:00"}}, at(22, 0), nextDay(0, 0)},
      {"a full date-time", {{"closes_at", at(23, 40).toUTC().toString(Qt::ISODate).toStdString()}}, at(22, 0), at(23, 40)},
      {"a full date-time passed", {{"closes_at", at(21, 0).toUTC().toString(Qt::ISODate).toStdString()}}, at(22, 0),
       std::nullopt},
      {"25:00 is no time: the weekly hours", {{"closes_at", "25:00"}, {"weekly_hours", hours("wed", {{"09:00", "23:00"}})}},
       at(21, 0), at(23, 0)},
      {"9:5 is no time", {{"closes_at", "9:5"}}, at(8, 0), std::nullopt},
      {"today's exception closed wins over the weekly hours",
       {{"exceptions", {{{"date", "2026-01-07"}, {"is_closed", "1"}}}}, {"weekly_hours", hours("wed", {{"09:00", "23:00"}})}},
       at(12, 0), std::nullopt},
      {"today's exception with its own hours, the last one wins",
       {{"exceptions",
         {{{"date", "2026-01-07"}, {"is_closed", false}, {"open_time", "10:00"}, {"close_time", "16:00"}},
          {{"date", "2026-01-07T00:00:00"}, {"is_closed", 0}, {"open_time", "10:00"}, {"close_time", "18:00"}},
          {{"date", "2026-01-08"}, {"is_closed", true}}}},
        {"weekly_hours", hours("wed", {{"09:00", "23:00"}})}},
       at(12, 0), at(18, 0)},
      {"an exception out of its hours has no closing, whatever the week says",
       {{"exceptions", {{{"date", "2026-01-07"}, {"open_time", "10:00"}, {"close_time", "11:00"}}}},
        {"weekly_hours", hours("wed", {{"09:00", "23:00"}})}},
       at(12, 0), std::nullopt},
      {"exceptions as an object are none", {{"exceptions", {{"date", "2026-01-07"}, {"is_closed", true}}},
                                            {"weekly_hours", hours("wed", {{"09:00", "23:00"}})}},
       at(12, 0), at(23, 0)},
      {"nothing known", HoursTestJson::object(), at(12, 0), std::nullopt},
      {"not an object", HoursTestJson::array(), at(12, 0), std::nullopt},
  };
  for (const auto& c : cases) {
    // QDateTime compares the instant, not the time zone it is written in, so a closing read from a
    // UTC string equals the local one expected.
    EXPECT_EQ(BranchBusyToggle::closingTime(c.availability, c.now), c.closing) << c.what;
  }
}

// The result counts minutes from midnight: "9:05" is 9 * 60 + 5 = 545, and "23:59:59" drops its
// seconds to give 1439. The hour may be 24, so "24:01" gives 1441, one past a full day; 25 is
// refused, as are minutes from 60 up, and minutes need two digits.
TEST(BranchHoursTest, MinutesOfTakesHoursAndMinutesAtTheStart)
{
  const struct {
    // Kept as JSON so that null and a bare number can be tried too; neither gives a time, even
    // 930, which could be taken for one.
    HoursTestJson value;
    std::optional<int> minutes;
  } cases[] = {
      {"9:05", 545}, {" 09:05 ", 545}, {"23:59:59", 1439}, {"24:00", 1440}, {"24:01", 1440 + 1}, {"25:00", std::nullopt},
      {"12:60", std::nullopt}, {"9:5", std::nullopt}, {"123:00", std::nullopt}, {"noon", std::nullopt},
      {HoursTestJson(), std::nullopt}, {930, std::nullopt},
  };
  for (const auto& c : cases) {
    // The rows have no description, so the dumped value tells which one failed.
    EXPECT_EQ(BranchBusyToggle::minutesOf(c.value), c.minutes) << c.value.dump();
  }
}

// parseUntil is asked with a fixed noon, so the same text would give an end or none depending only
// on that moment. The label checks then cover which of the two objects supplies the text.
TEST(BranchHoursTest, APauseEndsOnlyAheadAndCustomersSeeATrimmedLabel)
{
  const QDateTime now = at(12, 0);
  // The text is in UTC with milliseconds, while the expected end is local; they match because they
  // are the same instant.
  EXPECT_EQ(BranchBusyToggle::parseUntil(at(12, 30).toUTC().toString(Qt::ISODateWithMs).toStdString(), now), at(12, 30));
  // Well formed but half an hour behind now, so it counts as no pause at all.
  EXPECT_EQ(BranchBusyToggle::parseUntil(at(11, 30).toUTC().toString(Qt::ISODate).toStdString(), now), std::nullopt);
  EXPECT_EQ(BranchBusyToggle::parseUntil("soon", now), std::nullopt);
  EXPECT_EQ(BranchBusyToggle::parseUntil(HoursTestJson(), now), std::nullopt);
  // A JSON number gives no end, and it must be turned down without throwing, as null is above.
  EXPECT_EQ(BranchBusyToggle::parseUntil(1767787200, now), std::nullopt);

  // Both objects have a label here: the first one wins, without its outer spaces. The second is
  // read when the first has none, as the next check shows.
  EXPECT_EQ(BranchBusyToggle::label({{"customer_label", "  Back at 1  "}}, {{"customer_label", "data"}}), QString("Back at 1"));
  EXPECT_EQ(BranchBusyToggle::label(HoursTestJson::object(), {{"customer_label", "From data"}}), QString("From data"));
  // The word "null" as text counts as no label, so customers never see it.
  EXPECT_EQ(BranchBusyToggle::label({{"customer_label", "null"}}, HoursTestJson::object()), std::nullopt);
  EXPECT_EQ(BranchBusyToggle::label({{"customer_label", "  "}}, HoursTestJson::object()), std::nullopt);
}

// The two kinds of preset are built differently but answer the same endFrom call, so a caller need
// not know which it holds.
TEST(BranchHoursTest, APresetEndsAfterItsMinutesOrAtClosing)
{
  const QDateTime now = at(21, 30);
  EXPECT_EQ(PausePreset::forMinutes(30).endFrom(now), at(22, 0));
  // A preset until closing returns the time it was built with; now plays no part in its result.
  EXPECT_EQ(PausePreset::untilClosing(at(23, 0)).endFrom(now), at(23, 0));
  EXPECT_TRUE(PausePreset::forMinutes(30).sameChoice(PausePreset::forMinutes(30)));
  EXPECT_FALSE(PausePreset::forMinutes(30).sameChoice(PausePreset::forMinutes(60)));
  // Two closing presets are the same choice even at 23:00 and 22:00, so a selection survives a
  // closing that moved. Presets in minutes must agree on the number.
  EXPECT_TRUE(PausePreset::untilClosing(at(23, 0)).sameChoice(PausePreset::untilClosing(at(22, 0))));
}

}  // namespace
}  // namespace vel
