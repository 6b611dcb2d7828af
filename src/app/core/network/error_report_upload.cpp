/*
 * Carries error reports to the back end and raises reports of HTTP failures. The sender posts each
 * body on a client of its own, to which no interceptor is added, so a failed upload does not
 * report itself. The interceptor sorts a failed request by status and kind, hands what counts to
 * ErrorReporter and passes the error along.
 */
#include "core/network/error_report_upload.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

#include "core/network/http_client.h"

namespace vel {
namespace {

class HttpErrorReportSender final : public ErrorReportSender {
 public:
  explicit HttpErrorReportSender(const QString& apiBaseUrl) {
    // HttpClient joins base and path as text, so a base ending in "/" would give
    // "//client-errors".
    QString base = apiBaseUrl;
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    HttpClientSettings settings;
    settings.baseUrl = base;
    settings.connectTimeoutMs = 8000;
    settings.sendTimeoutMs = 8000;
    settings.receiveTimeoutMs = 8000;
    // A child of the application, so that it goes with it even when the
    // reporter's state outlives it (it is a process-wide static).
    client_ = new HttpClient(settings, QCoreApplication::instance());
  }
  // Null when the application has already deleted its child, and deleting null does nothing.
  ~HttpErrorReportSender() override { delete client_.data(); }

  QCoro::Task<int> send(nlohmann::ordered_json body) override {
    HttpRequestOptions options;
    options.method = "POST";
    options.path = QStringLiteral("/client-errors");
    options.body = std::move(body);
    options.headers.set("Content-Type", "application/json");
    options.headers.set("Accept", "application/json");
    // Nothing of this object is touched after the wait: destroying it takes
    // the client, which ends the request as a cancel.
    QPointer<HttpClient> client = client_;
    if (!client) co_return 0;
    const HttpResult result = co_await client->send(std::move(options));
    // Success or not, the status comes back: 204 gives 204, 503 gives 503, and a request that got
    // no answer gives 0.
    co_return result.ok() ? result.response().status : result.error().status().value_or(0);
  }

 private:
  QPointer<HttpClient> client_;
};

class ErrorReportingInterceptor final : public HttpInterceptor {
 public:
  QCoro::Task<HttpResult> onError(TransportError error) override {
    std::optional<ErrorReporter::Level> level;
    // The status goes first: a 502 is an error whatever its kind. A 404 falls to the kinds below,
    // where badResponse is not listed, and goes unreported.
    if (error.response && error.response->status >= 500)
      level = ErrorReporter::Level::Error;
    else {
      switch (error.kind) {
        case TransportErrorKind::connectionTimeout:
        case TransportErrorKind::sendTimeout:
        case TransportErrorKind::receiveTimeout:
        case TransportErrorKind::connectionError: level = ErrorReporter::Level::Warning; break;
        default: break;
      }
    }
    if (level) {
      // capture() never throws.
      const QString detail = error.message.isEmpty() ? error.describe() : error.message;
      ErrorReporter::capture(*level, QStringLiteral("HttpClient %1: %2").arg(transportErrorKindName(error.kind), detail),
                             error.request.path);
    }
    // Returning an error lets HttpClient::runChain() go on to the next interceptor.
    co_return error;
  }
};

}  // namespace

std::unique_ptr<ErrorReportSender> makeErrorReportSender(const QString& apiBaseUrl) {
  return std::make_unique<HttpErrorReportSender>(apiBaseUrl);
}

std::shared_ptr<HttpInterceptor> makeErrorReportingInterceptor() {
  return std::make_shared<ErrorReportingInterceptor>();
}

}  // namespace vel
