/*
 * Holds or fires the courses of an order, one POST for each course, and words the outcome for the
 * cashier. autoHoldLaterCourses cleans the numbers with coursesOf, then awaits apply for one
 * course at a time; a failed request does not stop the ones after it.
 */
#include "features/orders/data/order_course_repo.h"

#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <algorithm>

#include "core/i18n/app_i18n.h"
#include "core/models/model_fields.h"
#include "core/network/http_helper.h"
#include "features/orders/data/models/orders_record.h"

namespace vel {
namespace {

QString courseListText(const std::vector<int>& courses) {
  QStringList parts;
  for (const int n : courses) parts << QString::number(n);
  // The Arabic comma in every language, as the texts around it expect.
  return parts.join(QStringLiteral("، "));
}

}  // namespace

std::vector<int> OrderCourseRepo::coursesOf(const std::vector<std::optional<qint64>>& courses) {
  std::vector<int> out;
  for (const auto& c : courses)
    if (c && *c >= 1 && *c <= kMaxCourse) out.push_back(int(*c));
  // std::unique drops only neighbouring repeats, hence the sort first: {3, none, 1, 3, 12} ends as
  // {1, 3}.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

QCoro::Task<Result<std::vector<int>>> OrderCourseRepo::apply(HttpHelper& http, QString orderId, int course, bool hold) {
  // Encoding keeps an id with a slash in one path segment. All three values go into a single arg
  // call because "A/1" becomes "A%2F1", whose "%2" a second call would take for a place marker.
  const QString path = QStringLiteral("/store/order/%1/courses/%2/%3")
                           .arg(QString::fromUtf8(QUrl::toPercentEncoding(orderId)), QString::number(course),
                                hold ? QStringLiteral("hold") : QStringLiteral("fire"));
  const QString token = http.token();
  const HttpResult r = co_await http.postDataWithToken(token, path);
  if (!r) co_return Result<std::vector<int>>(r.failure());
  const nlohmann::ordered_json& body = r.data();
  if (!body.is_object()) co_return std::vector<int>{};
  const nlohmann::ordered_json& data = jsonField(body, "data");
  if (!data.is_object()) co_return std::vector<int>{};
  co_return Orders::fromJson(data).heldCourses;
}

QCoro::Task<std::optional<CourseNotice>> OrderCourseRepo::autoHoldLaterCourses(
    QPointer<HttpHelper> http, QString orderId, std::vector<std::optional<qint64>> courses) {
  if (orderId.isEmpty()) co_return std::nullopt;
  const std::vector<int> distinct = coursesOf(courses);
  if (distinct.size() < 2) co_return std::nullopt;
  std::vector<int> held, failed;
  // Starts at 1 to leave out the lowest course: of {2, 4, 5}, courses 4 and 5 are held.
  for (std::size_t i = 1; i < distinct.size(); ++i) {
    // Checked on every turn, as the helper may be destroyed while a request is awaited.
    if (!http) co_return std::nullopt;
    const Result<std::vector<int>> r = co_await apply(*http, orderId, distinct[i], true);
    (r.ok() ? held : failed).push_back(distinct[i]);
  }
  if (failed.empty())
    co_return CourseNotice{translateNamed(QStringLiteral("courses.autoHeld"), {{QStringLiteral("list"), courseListText(held)}}),
                           false};
  // After a mixed outcome the notice lists the failed courses alone.
  co_return CourseNotice{
      translateNamed(QStringLiteral("courses.autoHoldFailed"), {{QStringLiteral("list"), courseListText(failed)}}), true};
}

}  // namespace vel
