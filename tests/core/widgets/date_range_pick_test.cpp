// The date-range picker's choice: taps that start, end and restart a range,
// days outside earliest..latest refused, the months it may move through,
// and the range it opens on.
#include <gtest/gtest.h>

#include "core/time/clock.h"
#include "core/widgets/fields/date_range_pick.h"

namespace vel {
namespace {

QDate rpDay(int month, int day) { return QDate(2026, month, day); }

class DateRangePickTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    pick.setEarliest(rpDay(1, 10));
    pick.setLatest(rpDay(3, 10));
  }
  DateRangePick pick;
};

TEST_F(DateRangePickTest, TapsStartEndAndRestartTheRange)
{
  struct Case {
    std::vector<QDate> taps;
    QDate start;
    QDate end;
  };
  const Case cases[] = {
      // One tap is a range of one day.
      {{rpDay(3, 1)}, rpDay(3, 1), rpDay(3, 1)},
      {{rpDay(3, 1), rpDay(3, 7)}, rpDay(3, 1), rpDay(3, 7)},
      {{rpDay(3, 1), rpDay(3, 1)}, rpDay(3, 1), rpDay(3, 1)},
      // A day before the start starts again from it.
      {{rpDay(3, 5), rpDay(3, 2)}, rpDay(3, 2), rpDay(3, 2)},
      // A tap after a whole range starts a new one.
      {{rpDay(3, 1), rpDay(3, 7), rpDay(2, 20)}, rpDay(2, 20), rpDay(2, 20)},
      // Days outside earliest..latest are no taps at all.
      {{rpDay(1, 9), rpDay(3, 11)}, QDate(), QDate()},
      {{rpDay(3, 1), rpDay(3, 11)}, rpDay(3, 1), rpDay(3, 1)},
      {{rpDay(1, 10), rpDay(3, 10)}, rpDay(1, 10), rpDay(3, 10)},
  };
  for (const Case& c : cases) {
    pick.begin(QDate(), QDate());
    for (const QDate& d : c.taps) pick.tap(d);
    EXPECT_EQ(pick.start(), c.start) << c.taps.front().toString().toStdString();
    EXPECT_EQ(pick.end(), c.end) << c.taps.front().toString().toStdString();
    EXPECT_EQ(pick.complete(), c.start.isValid());
  }
}

TEST_F(DateRangePickTest, TheDaysOfARangeReadTheirPlaceInIt)
{
  pick.begin(rpDay(3, 1), rpDay(3, 4));
  EXPECT_EQ(pick.dayState(rpDay(3, 1)), "start");
  EXPECT_EQ(pick.dayState(rpDay(3, 2)), "inside");
  EXPECT_EQ(pick.dayState(rpDay(3, 4)), "end");
  EXPECT_EQ(pick.dayState(rpDay(3, 5)), "");
  EXPECT_EQ(pick.dayState(rpDay(3, 11)), "disabled");
  EXPECT_EQ(pick.dayState(rpDay(1, 9)), "disabled");
}

TEST_F(DateRangePickTest, ItOpensOnTheMonthOfTheEndAndMovesOnlyBetweenTheBoundsMonths)
{
  pick.begin(rpDay(3, 4), rpDay(3, 10));
  EXPECT_EQ(pick.month(), 3);
  EXPECT_FALSE(pick.canGoOn());
  pick.nextMonth();
  EXPECT_EQ(pick.month(), 3);
  pick.previousMonth();
  pick.previousMonth();
  EXPECT_EQ(pick.month(), 1);
  EXPECT_FALSE(pick.canGoBack());
  pick.previousMonth();
  EXPECT_EQ(pick.month(), 1);
  EXPECT_EQ(pick.year(), 2026);

  // A range it may not hold opens empty; an end before the start is no end.
  pick.begin(rpDay(1, 1), rpDay(3, 4));
  EXPECT_FALSE(pick.complete());
  pick.begin(rpDay(3, 4), rpDay(3, 1));
  EXPECT_EQ(pick.start(), rpDay(3, 4));
  EXPECT_EQ(pick.end(), rpDay(3, 4));
}

TEST(DateRangePickClock, ANewPickerShowsTheTillClocksMonth)
{
  FakeClock clock{QDateTime(QDate(2025, 7, 15), QTime(12, 0))};
  DateRangePick pick;
  EXPECT_EQ(pick.year(), 2025);
  EXPECT_EQ(pick.month(), 7);
}

}  // namespace
}  // namespace vel
