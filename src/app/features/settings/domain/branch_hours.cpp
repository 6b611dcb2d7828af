/*
 * Turns loosely typed availability JSON into local times and a customer text. closingTime() tries
 * an explicit closing time first, then today's exception, then the weekly ranges, and hands each
 * open and close pair to rangeEnd(), which reads both ends with minutesOf(). Callers pass in
 * `now`, so no function here reads the clock.
 */
#include "features/settings/domain/branch_hours.h"

#include <QtCore/QRegularExpression>

#include "core/utils/json_readers.h"

namespace vel {
namespace {

using HoursJson = nlohmann::ordered_json;

// The value as text, as the availability's readers take it: a text as it
// is, nothing for null or absent, anything else as its JSON.
QString hoursTextOf(const HoursJson& value)
{
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_null() || value.is_discarded()) return QString();
  return QString::fromStdString(value.dump());
}

QDateTime hoursMidnight(const QDateTime& now) { return QDateTime(now.date(), QTime(0, 0), Qt::LocalTime); }

const char* hoursWeekday(const QDate& day)
{
  // Qt counts days from 1 for Monday to 7 for Sunday, so the list must start at Monday: Sunday
  // gives index 6, "sun".
  static const char* const names[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
  return names[(day.dayOfWeek() - 1) % 7];
}

}  // namespace

std::optional<int> BranchBusyToggle::minutesOf(const HoursJson& value)
{
  static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2})"));
  // The pattern has no end anchor, so "22:30:00" gives 22 * 60 + 30 = 1350.
  const QRegularExpressionMatch m = pattern.match(hoursTextOf(value).trimmed());
  if (!m.hasMatch()) return std::nullopt;
  const int hours = m.captured(1).toInt();
  const int minutes = m.captured(2).toInt();
  if (hours > 24 || minutes > 59) return std::nullopt;
  return hours * 60 + minutes;
}

std::optional<QDateTime> BranchBusyToggle::rangeEnd(const QDateTime& now, const HoursJson& opening, const HoursJson& closing)
{
  const auto open = minutesOf(opening);
  const auto close = minutesOf(closing);
  if (!open || !close) return std::nullopt;
  const QDateTime local = now.toLocalTime();
  const int at = local.time().hour() * 60 + local.time().minute();
  const QDateTime midnight = hoursMidnight(local);
  const QDateTime todayClose = midnight.addSecs(60LL * *close);
  // A close at or before the open means a range through midnight. With 18:00 to 02:00, 23:00 ends
  // tomorrow at 02:00 and 01:00 ends today at 02:00. Equal times cover the whole day.
  if (*open < *close) {
    if (at >= *open && at < *close) return todayClose;
    return std::nullopt;
  }
  if (at >= *open) return todayClose.addDays(1);
  if (at < *close) return todayClose;
  return std::nullopt;
}

std::optional<QDateTime> BranchBusyToggle::closingTime(const HoursJson& availability, const QDateTime& now)
{
  const QDateTime local = now.toLocalTime();
  std::optional<QDateTime> candidate;
  HoursJson given = jsonField(availability, "closes_at");
  if (given.is_null()) given = jsonField(availability, "closing_at");
  const QString givenText = hoursTextOf(given);
  if (const auto at = localDateTimeOfText(givenText)) {
    candidate = at;
  } else if (const auto minutes = minutesOf(given)) {
    const QDateTime today = hoursMidnight(local).addSecs(60LL * *minutes);
    // A bare time of day already reached today means tomorrow's: "02:00" read at 23:00 ends three
    // hours later.
    candidate = today > local ? today : today.addDays(1);
  } else {
    const HoursJson& exceptions = jsonField(availability, "exceptions");
    const QString day = local.date().toString(QStringLiteral("yyyy-MM-dd"));
    const HoursJson* todays = nullptr;
    // The prefix match also accepts a date followed by a time. With several entries for today, the
    // last one wins.
    if (exceptions.is_array())
      for (const HoursJson& e : exceptions)
        if (e.is_object() && hoursTextOf(jsonField(e, "date")).startsWith(day)) todays = &e;
    if (todays) {
      const QString closed = hoursTextOf(jsonField(*todays, "is_closed"));
      // Comparing text covers JSON true and 1 as well, since hoursTextOf() dumps them. A closed
      // day leaves the candidate empty and does not fall back to the weekly hours.
      if (closed != QLatin1String("true") && closed != QLatin1String("1"))
        candidate = rangeEnd(local, jsonField(*todays, "open_time"), jsonField(*todays, "close_time"));
    } else {
      const HoursJson& ranges = jsonField(jsonField(availability, "weekly_hours"), hoursWeekday(local.date()));
      if (ranges.is_array())
        for (const HoursJson& range : ranges) {
          if (!range.is_array() || range.size() < 2) continue;
          // The assignment is intended: the first range that holds the present time ends the
          // search.
          if ((candidate = rangeEnd(local, range[0], range[1]))) break;
        }
    }
  }
  if (!candidate) return std::nullopt;
  // Whole minutes, rounded towards zero.
  const qint64 minutesAhead = local.secsTo(*candidate) / 60;
  // 4 min 59 s ahead is 299 / 60 = 4 and gives none; exactly 5 min is kept.
  if (minutesAhead < kClosingLeadMinutes) return std::nullopt;
  return candidate;
}

std::optional<QDateTime> BranchBusyToggle::parseUntil(const HoursJson& value, const QDateTime& now)
{
  const auto at = localDateTimeOfText(hoursTextOf(value));
  if (!at || *at <= now) return std::nullopt;
  return at;
}

std::optional<QString> BranchBusyToggle::label(const HoursJson& availability, const HoursJson& data)
{
  HoursJson given = jsonField(availability, "customer_label");
  // Only a null value falls through to `data`; an empty label in the availability ends as none.
  if (given.is_null()) given = jsonField(data, "customer_label");
  const QString text = hoursTextOf(given).trimmed();
  if (text.isEmpty() || text == QLatin1String("null")) return std::nullopt;
  return text;
}

}  // namespace vel
