/*
 * Turns a day's appointments and staff names into pixel positions and keeps them current for the
 * view. staffDayStripOf works out the whole picture for a given moment: the rows first, then the
 * hours the grid must cover, and from those hours the lines, labels, blocks and mark.
 * StaffDayStrip keeps the last input given to show and lays it out again on each load and each
 * minute. relayout compares the result with the layout it holds, and only a difference reaches the
 * four lists and the changed signal.
 */
#include "features/salon/presentation/staff_day_strip.h"

#include <QtCore/QVariant>

#include <algorithm>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/reservations/presentation/kit/booking_ui.h"

namespace vel {

namespace {

using Geo = StaffStripGeometry;

// Whole minutes after the origin, truncated, at two pixels a minute.
qint64 stripOffset(const QDateTime& origin, const QDateTime& at)
{
  // 10:45:30 against an origin of 10:00 is 2730 seconds, so 45 minutes and 90 pixels. A time
  // before the origin gives a negative offset, which the caller has to cut off.
  const qint64 minutes = origin.secsTo(at) / 60;
  return minutes * Geo::perHour / 60;
}

int stripStartHourOf(const AppointmentModel& a, const QDate& today)
{
  const QDateTime start = a.startsAt.toLocalTime();
  return start.date() < today ? 0 : start.time().hour();
}

int stripLastHourOf(const AppointmentModel& a, const QDate& today)
{
  const QDateTime end = a.endsAt.toLocalTime();
  if (end.date() > today) return 24;
  return end.time().hour() + (end.time().minute() != 0 ? 1 : 0);
}

// Rows come in the order the ids are first met: the staff list, then each appointment's own staff
// member and those of its service lines. The first name met for an id stays and a later one is
// dropped.
std::vector<StaffStripRow> stripRowsOf(const std::vector<AppointmentModel>& appointments,
                                       const std::vector<std::pair<QString, QString>>& staffNames)
{
  std::vector<StaffStripRow> rows;
  auto add = [&rows](const QString& id, const QString& name) {
    if (std::any_of(rows.begin(), rows.end(), [&](const StaffStripRow& r) { return r.staffId == id; })) return;
    rows.push_back({id, name});
  };
  for (const auto& [id, name] : staffNames) add(id, name);
  for (const AppointmentModel& a : appointments) {
    add(a.staffUserId, a.staffName.value_or(QString()));
    for (const AppointmentServiceLine& line : a.services)
      if (line.staffUserId && !line.staffUserId->isEmpty()) add(*line.staffUserId, QString());
  }
  for (StaffStripRow& r : rows)
    if (r.name.isEmpty()) r.name = QStringLiteral("—");
  return rows;
}

}  // namespace

QString staffStripColor(AppointmentStatus status)
{
  switch (status) {
    case AppointmentStatus::checkedIn: return QStringLiteral("#FFB45309");
    case AppointmentStatus::completed: return QStringLiteral("#FF047857");
    case AppointmentStatus::cancelled:
    case AppointmentStatus::noShow: return QStringLiteral("#FF94A3B8");
    default: break;
  }
  return QString();
}

StaffStripLayout staffDayStripOf(const std::vector<AppointmentModel>& appointments,
                                 const std::vector<std::pair<QString, QString>>& staffNames, const QDateTime& now,
                                 bool rightToLeft)
{
  StaffStripLayout out;
  out.rows = stripRowsOf(appointments, staffNames);
  if (out.rows.empty()) return out;
  const QDate today = now.toLocalTime().date();
  // The grid shows 10 to 22 at least and can only widen: an appointment from 8:30 to 23:15 makes
  // it 8 to 24.
  int start = 10;
  int last = 22;
  for (const AppointmentModel& a : appointments) {
    start = std::min(start, stripStartHourOf(a, today));
    last = std::max(last, stripLastHourOf(a, today));
  }
  out.startHour = start;
  out.endHour = std::min(24, std::max(last, start + 1));
  out.width = (out.endHour - out.startHour) * Geo::perHour;
  out.height = int(out.rows.size()) * Geo::rowHeight + Geo::headerHeight;
  const int width = out.width;
  const QDateTime origin(today, QTime(start, 0));

  // There is one line more than there are hours, as the closing edge gets one too. Its x equals
  // the width, 1440 for 10 to 22, so the clamp pulls it back to 1439; mirrored, it comes to -1 and
  // is pulled to 0.
  for (int h = start; h <= out.endHour; ++h) {
    int x = (h - start) * Geo::perHour;
    if (rightToLeft) x = width - x - 1;
    out.lines.push_back({h, std::clamp(x, 0, width - 1), QString()});
  }
  for (int h = start; h < out.endHour; ++h) {
    // x is the label's left edge, so a mirrored label is placed from the far side of its hour:
    // hour 10 sits at 4, or at 1440 - 120 + 4 = 1324 from right to left.
    const int x = rightToLeft ? width - (h - start + 1) * Geo::perHour + Geo::labelInset
                              : (h - start) * Geo::perHour + Geo::labelInset;
    out.labels.push_back({h, x, QStringLiteral("%1:00").arg(h % 24, 2, 10, QLatin1Char('0'))});
  }

  // A block goes only to the row of the appointment's own staff member. Someone named just on a
  // service line gets a row but no block from it.
  for (std::size_t r = 0; r < out.rows.size(); ++r) {
    for (const AppointmentModel& a : appointments) {
      if (a.staffUserId != out.rows[r].staffId) continue;
      // What lies before the grid's start or past its end is cut off, so a
      // block from yesterday starts at the left edge and none runs out.
      const qint64 from = std::clamp<qint64>(stripOffset(origin, a.startsAt), 0, width - Geo::minBlockWidth);
      const qint64 to = std::min<qint64>(stripOffset(origin, a.endsAt), width);
      // Two pixels stay free before the next block, so 10:00 to 10:45 is 88 wide. Ten minutes
      // would be 18 and are raised to 28. As from stops at width - 28, the upper bound can't fall
      // below the lower one, which std::clamp requires.
      const int blockWidth = int(std::clamp<qint64>(to - from - 2, Geo::minBlockWidth, width - from));
      StaffStripBlock block;
      block.apptId = a.id;
      block.row = int(r);
      block.y = int(r) * Geo::rowHeight + Geo::headerHeight + Geo::blockTop;
      block.width = blockWidth;
      block.x = rightToLeft ? width - int(from) - blockWidth : int(from);
      block.color = staffStripColor(a.status);
      const QString customer =
          a.customerName && !a.customerName->isEmpty() ? *a.customerName : translate(QStringLiteral("resv.guest"));
      block.startText = BookingUi::hm(a.startsAt);
      block.text = block.startText + u' ' + customer;
      out.blocks.push_back(std::move(block));
    }
  }

  // Compared as times, since the truncated offset of a moment just before the origin is 0 and
  // would show a mark. Offsets are even and below width here, so the mirrored value is never under
  // 0 and can't be mistaken for the -1 that nowX() gives for no mark.
  if (now > origin) {
    const qint64 at = stripOffset(origin, now);
    if (at < width) out.nowX = rightToLeft ? width - int(at) - 2 : int(at);
  }
  return out;
}

StaffDayStrip::StaffDayStrip(QObject* parent)
    : QObject(parent),
      rows_([](const StaffStripRow& r) { return r.staffId; },
            {{"staffId", [](const StaffStripRow& r) { return QVariant(r.staffId); }},
             {"name", [](const StaffStripRow& r) { return QVariant(r.name); }}},
            this),
      lines_([](const StaffStripHour& h) { return QString::number(h.hour); },
             {{"lineX", [](const StaffStripHour& h) { return QVariant(h.x); }}}, this),
      labels_([](const StaffStripHour& h) { return QString::number(h.hour); },
              {{"labelX", [](const StaffStripHour& h) { return QVariant(h.x); }},
               {"label", [](const StaffStripHour& h) { return QVariant(h.label); }}},
              this),
      blocks_([](const StaffStripBlock& b) { return b.apptId; },
              {{"apptId", [](const StaffStripBlock& b) { return QVariant(b.apptId); }},
               {"blockX", [](const StaffStripBlock& b) { return QVariant(b.x); }},
               {"blockY", [](const StaffStripBlock& b) { return QVariant(b.y); }},
               {"blockWidth", [](const StaffStripBlock& b) { return QVariant(b.width); }},
               {"tint", [](const StaffStripBlock& b) { return QVariant(b.color); }},
               {"text", [](const StaffStripBlock& b) { return QVariant(b.text); }},
               {"startText", [](const StaffStripBlock& b) { return QVariant(b.startText); }}},
              this),
      minute_(new ClockTimer(this))
{
  // The mark follows the clock; the rest moves only with a load.
  minute_->setInterval(60 * 1000);
  connect(minute_, &ClockTimer::timeout, this, &StaffDayStrip::relayout);
  minute_->start();
}

StaffDayStrip::~StaffDayStrip() = default;

void StaffDayStrip::show(std::vector<AppointmentModel> appointments,
                         std::vector<std::pair<QString, QString>> staffNames, bool rightToLeft)
{
  appointments_ = std::move(appointments);
  staffNames_ = std::move(staffNames);
  rightToLeft_ = rightToLeft;
  relayout();
}

void StaffDayStrip::relayout()
{
  StaffStripLayout next = staffDayStripOf(appointments_, staffNames_, Clock::now(), rightToLeft_);
  // While the mark is off the grid a passing minute changes nothing, and the view is left alone.
  if (next == layout_) return;
  layout_ = std::move(next);
  rows_.replace(layout_.rows);
  lines_.replace(layout_.lines);
  labels_.replace(layout_.labels);
  blocks_.replace(layout_.blocks);
  emit changed();
}

}  // namespace vel
