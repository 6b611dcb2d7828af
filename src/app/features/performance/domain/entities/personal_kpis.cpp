/*
 * Reads the performance reply into typed figures and derives the chart, the average and the
 * comparison from them. Reading runs through kpisFirst, which picks the first usable alias of a
 * figure, then through kpisMoney or kpisCount, which convert it strictly. An absent or null figure
 * takes a default, while one of the wrong kind throws PerformanceReadError and abandons the whole
 * read. The derived figures work on the values already read and never touch the JSON again.
 */
#include "features/performance/domain/entities/personal_kpis.h"

#include <QtCore/QHash>

#include <cmath>
#include <initializer_list>

#include "core/utils/json_readers.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// The first of `keys` that `obj` holds with a non-null value, or null.
const Json& kpisFirst(const Json& obj, std::initializer_list<const char*> keys, const char** found = nullptr)
{
  // Static because a reference to it is returned. `found` is left alone in that case, so callers
  // test for null before they use the key's name.
  static const Json none;
  for (const char* k : keys) {
    const auto it = obj.find(k);
    if (it != obj.end() && !it->is_null()) {
      if (found) *found = k;
      return *it;
    }
  }
  return none;
}

std::optional<Decimal> kpisMoney(const Json& obj, std::initializer_list<const char*> keys)
{
  const char* key = nullptr;
  const Json& v = kpisFirst(obj, keys, &key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_number()) throw PerformanceReadError(std::string(key) + " is not a number");
  // A JSON number with a fraction and a whole one take different conversions; either may yield
  // nothing, which is reported as an error instead of passing for 0.
  const std::optional<Decimal> d = v.is_number_float() ? Decimal::fromDouble(v.get<double>()) : coerceDecimal(v);
  if (!d) throw PerformanceReadError(std::string(key) + " is not a finite number");
  return d;
}

std::optional<qint64> kpisCount(const Json& obj, std::initializer_list<const char*> keys)
{
  const char* key = nullptr;
  const Json& v = kpisFirst(obj, keys, &key);
  if (v.is_null()) return std::nullopt;
  if (v.is_number_integer()) {
    // Without this check a count above the signed maximum, such as 9223372036854775808, would turn
    // negative in the conversion below.
    if (v.is_number_unsigned() && v.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
      throw PerformanceReadError(std::string(key) + " is out of range");
    return v.get<qint64>();
  }
  // A whole number written with a point (3.0) is still whole.
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // 3.0 gives 3, while 3.5 fails the trunc test and throws below. Under the 9.0e15 bound a
    // double holds each whole number exactly, so the cast loses nothing.
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15) return qint64(d);
  }
  throw PerformanceReadError(std::string(key) + " is not a whole number");
}

}  // namespace

DailyPoint DailyPoint::fromJson(const Json& j)
{
  if (!j.is_object()) throw PerformanceReadError("a series entry is not an object");
  DailyPoint p;
  p.day = coerceString(kpisFirst(j, {"date", "day"})).value_or(QString());
  p.sales = kpisMoney(j, {"sales", "sales_total", "total_sales"}).value_or(Decimal());
  return p;
}

PersonalKpis PersonalKpis::fromJson(const Json& reply)
{
  if (!reply.is_object()) throw PerformanceReadError("the reply is not an object");
  // Points into `reply` without copying. A null "kpis" counts as absent and leaves the root in
  // use.
  const Json* figures = &reply;
  if (const auto it = reply.find("kpis"); it != reply.end() && !it->is_null()) {
    if (!it->is_object()) throw PerformanceReadError("kpis is not an object");
    figures = &*it;
  }
  PersonalKpis k;
  // Looked up in `reply`, not in `figures`, and read before the figures because rangeSales may
  // have to be summed from k.daily.
  const Json& series = kpisFirst(reply, {"daily_series", "chart", "daily"});
  if (!series.is_null()) {
    if (!series.is_array()) throw PerformanceReadError("the daily series is not a list");
    for (const Json& e : series) k.daily.push_back(DailyPoint::fromJson(e));
  }
  // "sales_total" can fill two fields: alone with 500 it makes both todaySales and rangeSales 500,
  // but with a "today_sales" of 80 beside it today is 80 and the range stays 500.
  k.todaySales = kpisMoney(*figures, {"today_sales", "sales_total", "total_sales"}).value_or(Decimal());
  k.todayOrders = kpisCount(*figures, {"today_orders", "sales_count", "order_count"}).value_or(0);
  if (const std::optional<Decimal> total = kpisMoney(*figures, {"sales_total"})) {
    k.rangeSales = *total;
  } else {
    for (const DailyPoint& p : k.daily) k.rangeSales += p.sales;
  }
  k.voids = kpisCount(*figures, {"voids_count", "void_count"}).value_or(0);
  if (const Json& pct = kpisFirst(*figures, {"week_over_week_pct"}); !pct.is_null()) {
    if (!pct.is_number()) throw PerformanceReadError("week_over_week_pct is not a number");
    k.changePct = pct.get<double>();
  }
  return k;
}

PersonalKpis PersonalKpis::withPreviousPeriod(const Decimal& previousSales) const
{
  PersonalKpis copy = *this;
  // Sales of 150 after 200 give -25. The test also keeps the division away from a zero divisor.
  if (previousSales > Decimal()) {
    // A percentage to show, not an amount: a double is fine here.
    copy.changePct = (rangeSales - previousSales).toDouble() / previousSales.toDouble() * 100.0;
  }
  return copy;
}

std::vector<DailyPoint> PersonalKpis::filledChart(const QDate& from, const QDate& to) const
{
  QHash<QString, DailyPoint> byDay;
  for (const DailyPoint& p : daily) byDay.insert(p.day, p);
  std::vector<DailyPoint> out;
  if (!from.isValid() || !to.isValid()) return out;
  for (QDate d = from; d <= to; d = d.addDays(1)) {
    const QString key = d.toString(QStringLiteral("yyyy-MM-dd"));
    // A series point is found only by the exact day text, so one outside the range or written in
    // another format is left out and its day shows 0. A `to` before `from` gives an empty chart.
    out.push_back(byDay.value(key, DailyPoint{key, Decimal()}));
  }
  return out;
}

Decimal PersonalKpis::averageTicket() const
{
  if (todayOrders <= 0) return Decimal();
  return todaySales / Decimal(todayOrders);
}

std::optional<std::pair<QString, QString>> previousPerformanceRange(const QString& from, const QString& to)
{
  const QDate f = QDate::fromString(from, QStringLiteral("yyyy-MM-dd"));
  const QDate t = QDate::fromString(to, QStringLiteral("yyyy-MM-dd"));
  if (!f.isValid() || !t.isValid() || t < f) return std::nullopt;
  // From the 8th to the 14th n is 6: the start moves back 7 days to the 1st and the end becomes
  // the 7th. For a single day n is 0 and both ends are the day before.
  const qint64 n = f.daysTo(t);
  return std::make_pair(f.addDays(-(n + 1)).toString(QStringLiteral("yyyy-MM-dd")),
                        f.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
}

}  // namespace vel
