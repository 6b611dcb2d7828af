/*
 * Keeps a date range and the visible month, and reports each day's state to the grid. Every change
 * ends in bump(), which makes QML bindings evaluate again.
 */
#include "core/widgets/fields/date_range_pick.h"

#include "core/time/clock.h"

namespace vel {

namespace {
QDate datePickMonthOf(const QDate& d) { return QDate(d.year(), d.month(), 1); }
QDate datePickToday() { return Clock::now().toLocalTime().date(); }
}  // namespace

DateRangePick::DateRangePick(QObject* parent) : QObject(parent), shown_(datePickMonthOf(datePickToday())) {}

void DateRangePick::setEarliest(const QDate& d)
{
  earliest_ = d;
  bump();
}

void DateRangePick::setLatest(const QDate& d)
{
  latest_ = d;
  bump();
}

// Compares first days of months: with an earliest day of 15 March, 1 March is not after 1 March,
// so March is the last stop.
bool DateRangePick::canGoBack() const { return !earliest_.isValid() || shown_ > datePickMonthOf(earliest_); }

bool DateRangePick::canGoOn() const { return !latest_.isValid() || shown_ < datePickMonthOf(latest_); }

bool DateRangePick::selectable(const QDate& day) const
{
  return day.isValid() && (!earliest_.isValid() || day >= earliest_) && (!latest_.isValid() || day <= latest_);
}

void DateRangePick::begin(const QDate& from, const QDate& to)
{
  start_ = selectable(from) ? from : QDate();
  // An end is kept only with a valid start on or before it.
  end_ = start_.isValid() && selectable(to) && to >= start_ ? to : QDate();
  const QDate show = to.isValid() ? to : (latest_.isValid() ? latest_ : datePickToday());
  shown_ = datePickMonthOf(show);
  bump();
}

void DateRangePick::tap(const QDate& day)
{
  if (!selectable(day)) return;
  // Taps on 10, 14 and 12 give 10 alone, then 10 to 14, then a new range from 12.
  if (!start_.isValid() || end_.isValid() || day < start_) {
    start_ = day;
    end_ = QDate();
  } else {
    end_ = day;
  }
  bump();
}

void DateRangePick::previousMonth()
{
  if (!canGoBack()) return;
  shown_ = shown_.addMonths(-1);
  bump();
}

void DateRangePick::nextMonth()
{
  if (!canGoOn()) return;
  shown_ = shown_.addMonths(1);
  bump();
}

QString DateRangePick::dayState(const QDate& day) const
{
  if (!selectable(day)) return QStringLiteral("disabled");
  // Tested before the end, so a one-day range reads as "start".
  if (start_.isValid() && day == start_) return QStringLiteral("start");
  if (end_.isValid() && day == end_) return QStringLiteral("end");
  if (start_.isValid() && end_.isValid() && day > start_ && day < end_) return QStringLiteral("inside");
  return QString();
}

void DateRangePick::bump()
{
  ++revision_;
  emit changed();
}

}  // namespace vel
