#include "features/delivery/data/delivery_remote.h"

#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "core/network/http_client.h"

namespace vel {

nlohmann::ordered_json deliveryAnswerBody(const nlohmann::ordered_json& body)
{
  return body.is_object() ? body : nlohmann::ordered_json::object();
}

QCoro::Task<RemoteAnswer> sendDeliveryRequest(CacheHelper& prefs, HttpClientHandle client, DeliveryRequest request)
{
  HttpRequestOptions options;
  options.method = request.method;
  options.path = std::move(request.path);
  for (auto& [name, value] : request.query)
    if (value) options.query.append({name, *value});
  options.headers.set("Accept", "application/json");
  if (const auto token = prefs.getDataString(QStringLiteral("token")); token && !token->isEmpty())
    options.headers.set("Authorization", "Bearer " + token->toUtf8());
  options.headers.merge(request.extraHeaders);
  if (request.body) options.body = std::move(*request.body);
  HttpClient* to = client.data();
  if (!to) {
    TransportError closed;
    closed.kind = TransportErrorKind::cancel;
    closed.message = QStringLiteral("client closed");
    closed.request = options;
    co_return RemoteAnswer{nlohmann::ordered_json::object(), std::move(closed)};
  }
  HttpResult result = co_await to->send(std::move(options));
  if (!result) co_return RemoteAnswer{nlohmann::ordered_json::object(), std::move(result.error())};
  co_return RemoteAnswer{deliveryAnswerBody(result.response().data), std::nullopt};
}

}  // namespace vel
