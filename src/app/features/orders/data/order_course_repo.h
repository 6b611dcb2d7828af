#pragma once
// The courses of an order: the later courses of a placed order wait on the
// back end until the cashier fires them. `apply` holds or fires one course
// and answers the courses held afterwards; `autoHoldLaterCourses` holds every
// course after the first of an order just placed and words the outcome.
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QCoroTask>

#include <optional>
#include <vector>

#include "core/errors/failures.h"

namespace vel {

class HttpHelper;

struct CourseNotice {
  QString text;
  bool warning = false;
  bool operator==(const CourseNotice&) const = default;
};

class OrderCourseRepo {
 public:
  static constexpr int kMaxCourse = 9;
  // The distinct course numbers from 1 to 9, ascending; anything else is no
  // course.
  static std::vector<int> coursesOf(const std::vector<std::optional<qint64>>& courses);
  // POST "/store/order/<id>/courses/<n>/hold" (or "fire"): the held courses
  // of the order the answer's "data" holds, none read as an empty list.
  static QCoro::Task<Result<std::vector<int>>> apply(HttpHelper& http, QString orderId, int course, bool hold);
  // Holds the courses after the first, one after another; none to hold (or
  // no order id): no request and no notice. The helper gone: no more asked.
  static QCoro::Task<std::optional<CourseNotice>> autoHoldLaterCourses(QPointer<HttpHelper> http, QString orderId,
                                                                       std::vector<std::optional<qint64>> courses);
};

}  // namespace vel
