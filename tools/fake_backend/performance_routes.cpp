/*
 * Answers one employee's sales report by adding up the days the seed lists for that user. A
 * request passes the token, permission and date checks first, and only then takes a fault from the
 * seed's queue, so a refused request uses none up. Some faults end the request at once, while
 * others spoil the finished figures or series just before the body is put together. Apart from
 * that queue, the handler only reads the report data, so the same question gets the same figures.
 */
#include "performance_routes.h"

#include <QtCore/QDate>

#include <string>

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {
namespace {

using PerfJson = nlohmann::ordered_json;

std::string perfText(const PerfJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// Text is not parsed: a sales value of "12" counts as 0 in the sums.
double perfNumber(const PerfJson& v)
{
  if (v.is_number()) return v.get<double>();
  return 0;
}

// An owner passes by type alone, without a permission list. For others a missing or non-array list
// means no.
bool perfAllowed(const PerfJson& user)
{
  if (user.value("type", "") == "owner") return true;
  const auto it = user.find("permission_names");
  if (it == user.end() || !it->is_array()) return false;
  for (const auto& p : *it)
    if (p.is_string() && p.get<std::string>() == "report_sales") return true;
  return false;
}

// Removes the first entry and returns it as text; empty text means no fault.
std::string perfTakeFault(FakeBackend& b)
{
  PerfJson& faults = b.seed()["performance_faults"];
  if (!faults.is_array() || faults.empty()) return {};
  const std::string f = perfText(faults.front());
  faults.erase(faults.begin());
  return f;
}

FakeResponse perfAnswer(FakeBackend& b, const FakeRequest& req)
{
  PerfJson* user = userByToken(b, req);
  if (!user) return FakeResponse::json(401, {{"message", "Unauthenticated."}});
  if (!perfAllowed(*user))
    return FakeResponse::json(403, {{"code", "permission_denied"}, {"message", "You may not see this report."}});
  const QDate from = QDate::fromString(req.query.queryItemValue(QStringLiteral("from")), QStringLiteral("yyyy-MM-dd"));
  const QDate to = QDate::fromString(req.query.queryItemValue(QStringLiteral("to")), QStringLiteral("yyyy-MM-dd"));
  // A missing date parses as invalid and lands here too. Equal dates pass and give a one-day
  // report.
  if (!from.isValid() || !to.isValid() || from > to)
    return FakeResponse::json(422, {{"code", "invalid_range"}, {"message", "The range is not valid."}});
  const std::string fault = perfTakeFault(b);
  if (fault == "5xx") return FakeResponse::json(503, {{"message", "Service unavailable"}});
  if (fault == "lose") {
    FakeResponse r;
    r.dropWithoutResponse = true;
    return r;
  }

  const PerfJson& all = b.seed()["performance"];
  const std::string id = perfText((*user)["id"]);
  // A user the seed has no entry for gets zeros and an empty series, not an error.
  const PerfJson mine = all.is_object() && all.contains(id) ? all[id] : PerfJson::object();
  double total = 0, todaySales = 0;
  long long todayOrders = 0, voids = 0;
  PerfJson series = PerfJson::array();
  for (const auto& day : mine.value("days", PerfJson::array())) {
    const QDate d = QDate::fromString(QString::fromStdString(perfText(day.value("date", PerfJson()))),
                                      QStringLiteral("yyyy-MM-dd"));
    // Days outside the range, or with an unreadable date, are left out of the sums and the series
    // alike.
    if (!d.isValid() || d < from || d > to) continue;
    const double sales = perfNumber(day.value("sales", PerfJson()));
    total += sales;
    voids += day.value("voids", 0LL);
    // Today's figures come only from a listed day equal to `to`. With 10 and 20 on the first two
    // days of a three-day range and no third day listed, the total is 30 and today's sales stay 0.
    if (d == to) {
      todaySales = sales;
      todayOrders = day.value("orders", 0LL);
    }
    // The seed's own value goes in unconverted, so sales given as text stay text in the series.
    series.push_back({{"date", d.toString(QStringLiteral("yyyy-MM-dd")).toStdString()}, {"sales", day["sales"]}});
  }
  PerfJson figures = {{"today_sales", todaySales}, {"today_orders", todayOrders}, {"sales_total", total},
                      {"voids_count", voids}};
  if (mine.contains("week_over_week_pct")) figures["week_over_week_pct"] = mine["week_over_week_pct"];
  if (fault == "text_sales") figures["today_sales"] = "12";
  if (fault == "text_point") series.push_back("2026-01-01");
  const std::string seriesKey = mine.value("series", std::string("daily_series"));
  PerfJson body = PerfJson::object();
  // The "kpis_list" fault forces the nested form whatever the seed's shape says.
  if (mine.value("shape", std::string()) == "kpis" || fault == "kpis_list") {
    body["kpis"] = fault == "kpis_list" ? PerfJson::array({figures}) : figures;
  } else {
    body = figures;
  }
  // The series stays at the root in both shapes, beside "kpis" and not inside it.
  body[seriesKey] = series;
  return FakeResponse::json(200, body);
}

}  // namespace

void installPerformanceRoutes(FakeBackend& b)
{
  b.on("GET", "/api/store/employees/me/performance", [&b](const FakeRequest& req) { return perfAnswer(b, req); });
}

}  // namespace vtest
