#pragma once
// The client of the employee's own performance report, GET
// "/store/employees/me/performance" with "from" and "to" as "yyyy-MM-dd".
// It keeps nothing: the bearer token is read at each call through the
// till's HTTP helper.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

#include "core/errors/failures.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

class PerformanceRepo {
 public:
  explicit PerformanceRepo(HttpHelper& http) : http_(http) {}
  virtual ~PerformanceRepo() = default;

  // The report's reply, which must be a JSON object. Without a date: from
  // the Monday of `today`'s week, to `today` (local calendar days).
  QCoro::Task<Result<nlohmann::ordered_json>> fetchPerformance(std::optional<QString> from = std::nullopt,
                                                               std::optional<QString> to = std::nullopt,
                                                               QDate today = {});

 private:
  HttpHelper& http_;
};

}  // namespace vel
