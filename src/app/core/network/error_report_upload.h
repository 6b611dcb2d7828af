#pragma once
// The error reporter's ties to HTTP: the sender that posts its batches to
// "/client-errors" on a client of its own, and the interceptor the shared
// client puts first to report its own failures.
#include <QtCore/QString>

#include <memory>

#include "core/observability/error_reporter.h"

namespace vel {

class HttpInterceptor;

// Posts to <apiBaseUrl>/client-errors with 8 s connect, send and receive
// time-outs.
std::unique_ptr<ErrorReportSender> makeErrorReportSender(const QString& apiBaseUrl);

// 500 and up as errors, time-outs and connection errors as warnings; the
// error passes on unchanged.
std::shared_ptr<HttpInterceptor> makeErrorReportingInterceptor();

}  // namespace vel
