// The staff day strip's layout: the hour grid and its widening, the rows,
// the blocks' places and widths, the mark at the current time, the mirrored
// strip, and appointments that run past midnight or began the day before.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "core/i18n/app_i18n.h"
#include "features/salon/presentation/staff_day_strip.h"

namespace vel {
namespace {

// A fixed day, so the layout tests do not depend on the date or hour at which they run.
const QDate kStripDay(2026, 3, 10);

// Sets no staffName, so a row made from such an appointment alone has no name to show.
AppointmentModel stripAppt(const char* id, const char* staff, QDateTime start, QDateTime end,
                           AppointmentStatus status = AppointmentStatus::booked)
{
  AppointmentModel a;
  a.id = QString::fromLatin1(id);
  a.staffUserId = QString::fromLatin1(staff);
  a.startsAt = start;
  a.endsAt = end;
  a.status = status;
  a.customerName = QStringLiteral("Mona");
  return a;
}

// dayOffset moves the date, not the hour: stripAt(0, 30, 1) is 00:30 on 11 March and stripAt(23,
// 0, -1) is 23:00 on 9 March.
QDateTime stripAt(int h, int m, int dayOffset = 0) { return QDateTime(kStripDay.addDays(dayOffset), QTime(h, m)); }

TEST(StaffDayStrip, TheGridWidensOnlyForWhatLiesOutsideTenToTwentyTwo)
{
  // The start hour is rounded down and the end hour up, each only when the appointment lies
  // outside 10 to 22: 08:45 gives 8, and 22:15 gives 23. Times on another day are held to this
  // one, so an end at 00:30 tomorrow gives 24 and a start yesterday gives 0.
  const struct {
    const char* what;
    QDateTime start, end;
    int startHour, endHour;
  } cases[] = {
      {"inside the day", stripAt(11, 0), stripAt(15, 0), 10, 22},
      {"ends at 22:15", stripAt(21, 0), stripAt(22, 15), 10, 23},
      {"ends at 23:30: capped", stripAt(22, 0), stripAt(23, 30), 10, 24},
      {"starts at 08:45", stripAt(8, 45), stripAt(9, 30), 8, 22},
      {"runs past midnight", stripAt(23, 0), stripAt(0, 30, 1), 10, 24},
      {"began yesterday", stripAt(23, 0, -1), stripAt(10, 30), 0, 22},
  };
  for (const auto& c : cases) {
    const StaffStripLayout l =
        staffDayStripOf({stripAppt("a", "s-1", c.start, c.end)}, {}, stripAt(9, 0), false);
    EXPECT_EQ(l.startHour, c.startHour) << c.what;
    EXPECT_EQ(l.endHour, c.endHour) << c.what;
    // An hour is 120 wide, so a minute is 2; the block widths and the mark's place below follow
    // from that.
    EXPECT_EQ(l.width, (c.endHour - c.startHour) * 120) << c.what;
    ASSERT_EQ(l.blocks.size(), 1u) << c.what;
    const StaffStripBlock& b = l.blocks[0];
    EXPECT_GE(b.x, 0) << c.what;
    EXPECT_LE(b.x + b.width, l.width) << c.what << ": a block never leaves the timeline";
  }
  const StaffStripLayout day = staffDayStripOf({stripAppt("a", "s-1", stripAt(11, 0), stripAt(15, 0))}, {},
                                               stripAt(9, 0), false);
  // Twelve hours have twelve labels but thirteen lines, since the end of the last hour gets a line
  // and no label.
  EXPECT_EQ(day.labels.size(), 12u);
  EXPECT_EQ(day.labels.front().label, QStringLiteral("10:00"));
  EXPECT_EQ(day.labels.back().label, QStringLiteral("21:00"));
  EXPECT_EQ(day.lines.size(), 13u);
  // 22:00 falls at 12 * 120 = 1440, which is one past the last place inside a box 1440 wide, so
  // the line is pulled back by one.
  EXPECT_EQ(day.lines.back().x, 1439) << "the last line sits inside the box";
  EXPECT_EQ(day.height, 50 + 28);
}

TEST(StaffDayStrip, BlocksSitByTheirTimesAtLeastTwentyEightWideAndMirror)
{
  // The list order differs from the row order on purpose: s-1 comes first here but gets the second
  // row. The appointment from yesterday also widens the grid to start at 00:00.
  const std::vector<AppointmentModel> list{
      stripAppt("hour", "s-1", stripAt(10, 0), stripAt(11, 0)),
      stripAppt("short", "s-2", stripAt(12, 0), stripAt(12, 10), AppointmentStatus::checkedIn),
      stripAppt("yesterday", "s-2", stripAt(23, 0, -1), stripAt(0, 30), AppointmentStatus::completed),
  };
  const StaffStripLayout ltr = staffDayStripOf(list, {{"s-2", "Rana"}}, stripAt(9, 0), false);
  ASSERT_EQ(ltr.rows.size(), 2u);
  EXPECT_EQ(ltr.rows[0].staffId, QStringLiteral("s-2")) << "the staff list comes first";
  EXPECT_EQ(ltr.rows[1].name, QStringLiteral("—")) << "an appointment without a staff name";
  ASSERT_EQ(ltr.blocks.size(), 3u);
  // Row order, then list order: s-2's two first.
  EXPECT_EQ(ltr.blocks[0].apptId, QStringLiteral("short"));
  // Ten minutes are 20 wide, less a gap of 2, which is 18; the minimum raises it to 28.
  EXPECT_EQ(ltr.blocks[0].width, 28) << "ten minutes are drawn 28 wide, not 18";
  EXPECT_EQ(ltr.blocks[0].x, 12 * 120) << "12:00 on a grid from 00:00";
  EXPECT_EQ(ltr.blocks[0].color, QStringLiteral("#FFB45309"));
  EXPECT_EQ(ltr.blocks[1].x, 0) << "a block from yesterday starts at the edge";
  // Only the half hour after midnight counts, 30 minutes at 2 each less the gap, so 58 and not the
  // full ninety minutes.
  EXPECT_EQ(ltr.blocks[1].width, 30 * 2 - 2);
  EXPECT_EQ(ltr.blocks[1].color, QStringLiteral("#FF047857"));
  // The second row begins at 78, the full height of the one-row strip above, and the block sits 6
  // below that.
  EXPECT_EQ(ltr.blocks[2].y, 50 + 28 + 6);
  EXPECT_EQ(ltr.blocks[2].color, QString()) << "booked takes the theme's primary";
  EXPECT_EQ(ltr.blocks[2].text, QStringLiteral("10:00 Mona"));
  EXPECT_EQ(ltr.blocks[2].startText, QStringLiteral("10:00"));

  // With the one appointment inside the day the grid is back to 10 to 22 and 1440 wide. Mirroring
  // takes an item's place and its width from the full width: a block 118 wide at 0 moves to 1322.
  const StaffStripLayout day = staffDayStripOf({list[0]}, {}, stripAt(9, 0), true);
  ASSERT_EQ(day.blocks.size(), 1u);
  EXPECT_EQ(day.blocks[0].width, 118);
  EXPECT_EQ(day.blocks[0].x, 1440 - 0 - 118);
  EXPECT_EQ(day.labels.front().x, 1440 - 120 + 4);
  // The one line that is pulled inside the box changes places too: mirrored, it is the first
  // hour's line that sits at 1439, and the last one reaches 0.
  EXPECT_EQ(day.lines.front().x, 1439);
  EXPECT_EQ(day.lines.back().x, 0);
}

TEST(StaffDayStrip, TheMarkShowsOnlyWithinTheGrid)
{
  const std::vector<AppointmentModel> list{stripAppt("a", "s-1", stripAt(11, 0), stripAt(12, 0))};
  // -1 stands for no mark. Both ends are left out: at 10:00 and at 22:00 there is none, while
  // 21:59 is 719 minutes in and gives 1438. Mirrored, 10:30 gives 1440 - 60 - 2 = 1378, where the
  // 2 is the mark's own width.
  const struct {
    QDateTime now;
    bool rtl;
    int x;
  } cases[] = {
      {stripAt(9, 30), false, -1}, {stripAt(10, 0), false, -1}, {stripAt(10, 30), false, 60},
      {stripAt(10, 30), true, 1440 - 60 - 2}, {stripAt(21, 59), false, 1438}, {stripAt(22, 0), false, -1},
  };
  for (const auto& c : cases) {
    const StaffStripLayout l = staffDayStripOf(list, {}, c.now, c.rtl);
    EXPECT_EQ(l.nowX.value_or(-1), c.x) << c.now.toString().toStdString() << " rtl " << c.rtl;
  }
}

TEST(StaffDayStrip, RowsComeFromTheNamesThenTheAppointmentsAndTheirLines)
{
  AppointmentModel a = stripAppt("a", "s-1", stripAt(11, 0), stripAt(12, 0));
  a.staffName = QStringLiteral("Nour");
  AppointmentServiceLine helper;
  // The line names a helper by id only, so s-9 gets a row with a dash for its name.
  helper.staffUserId = QStringLiteral("s-9");
  a.services = {helper};
  const StaffStripLayout l = staffDayStripOf({a}, {{"s-3", "Hala"}}, stripAt(9, 0), false);
  ASSERT_EQ(l.rows.size(), 3u);
  EXPECT_EQ(l.rows[0].name, QStringLiteral("Hala")) << "named staff without appointments get a row";
  EXPECT_EQ(l.rows[1].name, QStringLiteral("Nour"));
  EXPECT_EQ(l.rows[2].staffId, QStringLiteral("s-9"));
  EXPECT_EQ(l.rows[2].name, QStringLiteral("—"));
  ASSERT_EQ(l.blocks.size(), 1u) << "a line's helper places no block";
  // The block's row counts from 0 over all rows, with or without blocks: Hala's empty row is 0, so
  // Nour's block is in 1.
  EXPECT_EQ(l.blocks[0].row, 1);
  EXPECT_TRUE(staffDayStripOf({}, {}, stripAt(9, 0), false).rows.empty()) << "nothing at all: nothing drawn";
}

TEST(StaffDayStrip, TheModelsFollowEachShow)
{
  I18n::instance().setCurrentLanguage("en");
  StaffDayStrip strip;
  // The tester watches the model through both shows and aborts on a wrong signal or row count,
  // which the plain count checks below would miss.
  QAbstractItemModelTester blocks(strip.blocks(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  // show() takes no current time, so the appointment has to lie on the real today to be drawn;
  // kStripDay would not do here.
  const QDateTime today(QDate::currentDate(), QTime(11, 0));
  strip.show({stripAppt("a", "s-1", today, today.addSecs(3600))}, {}, false);
  EXPECT_FALSE(strip.empty());
  EXPECT_EQ(strip.blocks()->rowCount(), 1);
  QString opened;
  QObject::connect(&strip, &StaffDayStrip::opened, [&](const QString& id) { opened = id; });
  strip.open(QStringLiteral("a"));
  EXPECT_EQ(opened, QStringLiteral("a"));
  // A show replaces what the one before it put in the models, so an empty list clears the strip.
  strip.show({}, {}, false);
  EXPECT_TRUE(strip.empty());
  EXPECT_EQ(strip.blocks()->rowCount(), 0);
}

}  // namespace
}  // namespace vel
