/*
 * Answers the QR wait over HTTP: it fetches an order's pay token, reads the order back and tells
 * whether the till is online. Both calls get their path from one helper, which refuses an unusable
 * order id before a request goes out. The token call passes a transport failure on as a result,
 * while the order read returns nothing for a missing order and throws when the read itself failed.
 */
#include "features/checkout/data/qr_pay_remote.h"

#include <QCoroTask>

#include <stdexcept>
#include <utility>

#include "core/i18n/app_i18n.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/network/http_types.h"
#include "core/network/net_status.h"

namespace vel {

namespace {

// The order id is outside input: it goes into the path as one segment.
std::optional<QString> qrOrderPath(const QString& orderId, const QString& rest)
{
  // This check has to come first: the next line dereferences withId's optional without testing it.
  if (!ApiPath::segment(orderId)) return std::nullopt;
  QString path = *ApiPath::withId(QStringLiteral("/store/order"), orderId);
  if (!rest.isEmpty()) path += u'/' + rest;
  return path;
}

}  // namespace

HttpQrWaitPorts::HttpQrWaitPorts(HttpHelper& http, NetStatus& net, std::shared_ptr<CustomerDisplayPusher> display)
    : http_(http), net_(&net), display_(std::move(display))
{
}

HttpQrWaitPorts::~HttpQrWaitPorts() = default;

// The guarded pointer turns null when the monitor is destroyed, and that counts as online.
bool HttpQrWaitPorts::online()
{
  // Reading the flag starts the monitoring when it was not running.
  return !net_ || net_->isOnline();
}

bool HttpQrWaitPorts::arabicUi() { return isArabicUi(); }

// The id is taken by value so that it lives in the coroutine's frame across the awaits; a
// reference could dangle by then.
QCoro::Task<HttpResult> HttpQrWaitPorts::fetchPayToken(QString orderId, bool forced)
{
  const std::optional<QString> path = qrOrderPath(orderId, QStringLiteral("pay-token"));
  if (!path) {
    TransportError refused;
    refused.kind = TransportErrorKind::unknown;
    refused.cause = TransportErrorCause::invalidRequest;
    refused.message = QStringLiteral("no order to ask a pay token for");
    co_return HttpResult(std::move(refused));
  }
  HttpCallOptions options;
  options.receiveTimeoutMs = 10000;
  options.sendTimeoutMs = 10000;
  if (forced) co_return co_await http_.post(*path, HttpBody{}, HttpHeaders{}, options);
  co_return co_await http_.get(*path, HttpQuery{}, options);
}

QCoro::Task<std::optional<nlohmann::ordered_json>> HttpQrWaitPorts::readOrder(QString orderId)
{
  const std::optional<QString> path = qrOrderPath(orderId, QString());
  if (!path) co_return std::nullopt;
  const HttpResult r = co_await http_.get(*path);
  if (!r) {
    // Only a 404 means "no such order"; other failures throw, so a caller can tell a missing order
    // from an unreadable one.
    if (r.error().status() == 404) co_return std::nullopt;
    throw std::runtime_error("the order could not be read");
  }
  // The first object with an "id" or "items" among the body's "order", its
  // "data"'s "order", its "data" and the body itself.
  const nlohmann::ordered_json& body = r.data();
  const auto fits = [](const nlohmann::ordered_json* j) {
    return j && j->is_object() && (j->contains("id") || j->contains("items"));
  };
  // Each lookup tests contains first, since nlohmann's const operator[] is undefined for a missing
  // key. The pointers look into r, which outlives the loop, and the match is returned as a copy.
  const nlohmann::ordered_json* data = body.is_object() && body.contains("data") ? &body["data"] : nullptr;
  // Inner objects come before their wrappers, which may carry an "id" of their own:
  // {"id":1,"order":{"id":7}} gives {"id":7}.
  const nlohmann::ordered_json* candidates[] = {
      body.is_object() && body.contains("order") ? &body["order"] : nullptr,
      data && data->is_object() && data->contains("order") ? &(*data)["order"] : nullptr, data, &body};
  for (const nlohmann::ordered_json* c : candidates)
    if (fits(c)) co_return nlohmann::ordered_json(*c);
  co_return std::nullopt;
}

}  // namespace vel
