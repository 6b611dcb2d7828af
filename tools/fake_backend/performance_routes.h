#pragma once
// The employee's own performance report of the fake back end:
//   GET "/api/store/employees/me/performance"?from=yyyy-MM-dd&to=yyyy-MM-dd
// 401 without a known bearer token; 403 "permission_denied" for a user who
// is not the owner and lacks "report_sales" in its "permission_names"; 422
// "invalid_range" when a date does not parse or from is after to.
// Otherwise the figures of the seed's "performance" for that user (user id
// as text -> {"days": [{"date", "sales", "orders"?, "voids"?}], "shape"?,
// "series"?, "week_over_week_pct"?}):
//   "sales_total"  the sales of the range's days; "today_sales" and
//   "today_orders" those of the "to" day (the back end's today is the end
//   of the asked range); "voids_count" the range's voids; the series, the
//   range's listed days as {"date", "sales"}, under "series" ("daily_series"
//   by default, "chart" or "daily"); the figures at the root, or under
//   "kpis" when "shape" is "kpis".
// The seed's "performance_faults" is taken one per request in turn: "5xx"
// (503), "lose" (no answer), "text_sales" (today_sales as the text "12"),
// "kpis_list" ("kpis" a list), "text_point" (a series entry that is text).
namespace vtest {

class FakeBackend;

void installPerformanceRoutes(FakeBackend& backend);

}  // namespace vtest
