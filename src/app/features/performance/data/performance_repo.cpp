/*
 * Turns an optional date range into one GET with the bearer token and hands back either the
 * reply's JSON object or a failure.
 */
#include "features/performance/data/performance_repo.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"

namespace vel {

QCoro::Task<Result<nlohmann::ordered_json>> PerformanceRepo::fetchPerformance(std::optional<QString> from,
                                                                               std::optional<QString> to,
                                                                               QDate today)
{
  if (!today.isValid()) today = Clock::now().toLocalTime().date();
  // Qt counts Monday as 1 and Sunday as 7: on a Wednesday (3) two days come off, on a Monday none.
  const QString f = from.value_or(today.addDays(-(today.dayOfWeek() - 1)).toString(QStringLiteral("yyyy-MM-dd")));
  const QString t = to.value_or(today.toString(QStringLiteral("yyyy-MM-dd")));
  HttpHelper& http = http_;
  const QString token = http.token();
  const QString path = QStringLiteral("/store/employees/me/performance");
  const HttpQuery query{{QStringLiteral("from"), f}, {QStringLiteral("to"), t}};
  const HttpResult r = co_await http.getDataWithToken(token, path, query);
  if (!r.ok()) co_return Result<nlohmann::ordered_json>(r.failure());
  // A successful answer that is a list, a text or null becomes a failure here, so a caller holding
  // a value can look up keys in it at once.
  if (!r.data().is_object())
    co_return Result<nlohmann::ordered_json>(LocalFailures(translate(QStringLiteral("Something went wrong. Please try again."))));
  co_return Result<nlohmann::ordered_json>(r.data());
}

}  // namespace vel
