#pragma once
// The guard every delivery and fleet operation runs in: the request and the
// reading of its answer end as the value or as a failure, never as a throw.
// An error of the HTTP client is a DeliveryFailure; anything else thrown on
// the way (a reading that went wrong) a local failure with the short text
// of its kind, and it still reaches the error reporter.
#include <QCoroTask>

#include <exception>

#include "core/errors/failures.h"
#include "core/observability/report_caught.h"
#include "features/delivery/data/delivery_failure.h"
#include "features/delivery/data/delivery_remote.h"
#include "core/i18n/app_i18n.h"

namespace vel {

template <class T, class Read>
QCoro::Task<Result<T>> guardDeliveryCall(QCoro::Task<RemoteAnswer> call, Read read)
{
  try {
    const RemoteAnswer answer = co_await std::move(call);
    if (answer.error) co_return Result<T>(DeliveryFailure::fromHttpError(*answer.error));
    co_return Result<T>(read(answer.body));
  } catch (...) {
    reportCaught(u"delivery answer");
  }
  co_return Result<T>(LocalFailures(translate(QStringLiteral("Something went wrong. Please try again."))));
}

}  // namespace vel
