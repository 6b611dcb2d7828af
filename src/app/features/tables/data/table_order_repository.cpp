#include "features/tables/data/table_order_repository.h"

#include <QCoroTask>

#include "core/errors/failures.h"
#include "core/network/api_path.h"
#include "core/network/http_client.h"
#include "features/orders/data/order_remote_data_source.h"

namespace vel {

QCoro::Task<std::optional<Orders>> TableOrderRepositoryImpl::getOrderById(QString id)
{
  const auto path = ApiPath::withId(QStringLiteral("/store/order"), id);
  if (!path) co_return std::nullopt;
  HttpClient* client = client_.data();
  if (!client) throw OrderFetchFailed{};
  const HttpHeaders headers = OrderRemoteDataSourceImpl::orderHeaders(prefs_);
  const HttpResult r = co_await client->get(*path, {}, headers);
  if (!r) {
    ServerFailure failure = r.failure();
    if (failure.statusCode == 404) co_return std::nullopt;
    throw OrderFetchFailed{std::make_shared<const ServerFailure>(std::move(failure))};
  }
  const auto& body = r.data();
  if (!body.is_object()) co_return std::nullopt;
  for (const char* key : {"order", "data"}) {
    const auto it = body.find(key);
    if (it != body.end() && it->is_object()) co_return Orders::fromJson(*it);
  }
  co_return std::nullopt;
}

}  // namespace vel
