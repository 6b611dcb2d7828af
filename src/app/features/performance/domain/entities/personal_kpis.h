#pragma once
// The signed-in employee's own figures for a range of days, as the
// performance report answers them. The figures stand in the reply's "kpis"
// object, or at the reply's root when there is none; the daily series is
// always at the root ("daily_series", "chart" or "daily"). The report is
// strict where the till's other readers are lenient: money must arrive as a
// JSON number and a count as a whole one, and a text where a number belongs,
// a "kpis" that is no object or a series entry that is no object makes the
// whole reply unreadable (PerformanceReadError).
#include <QtCore/QDate>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <vector>

#include "core/money/decimal.h"

namespace vel {

class PerformanceReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DailyPoint {
  // "date", else "day", else empty: matched against "yyyy-MM-dd" exactly.
  QString day;
  // "sales", else "sales_total", else "total_sales", else 0.
  Decimal sales;

  static DailyPoint fromJson(const nlohmann::ordered_json& j);
  bool operator==(const DailyPoint&) const = default;
};

struct PersonalKpis {
  // "today_sales", "sales_total", "total_sales": the first present.
  Decimal todaySales;
  // "today_orders", "sales_count", "order_count".
  qint64 todayOrders = 0;
  // "sales_total"; without it the sum of the series.
  Decimal rangeSales;
  // "voids_count", "void_count".
  qint64 voids = 0;
  // Against the previous range of the same length, in percent.
  std::optional<double> changePct;
  std::vector<DailyPoint> daily;

  static PersonalKpis fromJson(const nlohmann::ordered_json& reply);
  // The change recomputed from the previous range's sales when they are
  // above 0; otherwise the reply's change stays.
  PersonalKpis withPreviousPeriod(const Decimal& previousSales) const;
  // One point per calendar day from `from` to `to` inclusive: the series'
  // point of that day (a later one with the same day text wins), else 0.
  std::vector<DailyPoint> filledChart(const QDate& from, const QDate& to) const;
  // Today's sales over today's orders; 0 without orders.
  Decimal averageTicket() const;

  bool operator==(const PersonalKpis&) const = default;
};

// The range before [from, to] with as many days, as "yyyy-MM-dd" texts;
// none when a date does not parse or `to` is before `from`.
std::optional<std::pair<QString, QString>> previousPerformanceRange(const QString& from, const QString& to);

}  // namespace vel
