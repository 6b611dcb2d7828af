/*
 * Fetches an order over HTTP, finds it in whichever envelope the answer uses, and picks single
 * tables out of the full list. Both order lookups only build a path; readAt() does the request and
 * sorts the failures, then readOrder() parses the body.
 */
#include "features/tables/data/table_order_repository.h"

#include <QCoroTask>

#include "core/errors/failures.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/network/api_path.h"
#include "core/network/http_client.h"
#include "features/orders/data/order_remote_data_source.h"

namespace vel {

namespace {

// Either key is enough: {"items": []} counts as an order, {"message": "ok"} does not.
bool holdsAnOrder(const nlohmann::ordered_json& j) { return j.is_object() && (j.contains("id") || j.contains("items")); }

}  // namespace

std::optional<Orders> TableOrderRepositoryImpl::readOrder(const nlohmann::ordered_json& body, bool manual)
{
  if (!body.is_object()) return std::nullopt;
  const auto order = body.find("order");
  if (order != body.end() && holdsAnOrder(*order)) return Orders::fromJson(*order, manual);
  const auto data = body.find("data");
  if (data != body.end() && data->is_object()) {
    const auto inner = data->find("order");
    if (inner != data->end() && holdsAnOrder(*inner)) return Orders::fromJson(*inner, manual);
    // Tried after the nested "order", so a "data" holding both an "id" and an order yields the
    // inner order.
    if (holdsAnOrder(*data)) return Orders::fromJson(*data, manual);
  }
  if (holdsAnOrder(body)) return Orders::fromJson(body, manual);
  return std::nullopt;
}

QCoro::Task<std::optional<Orders>> TableOrderRepositoryImpl::readAt(QString path)
{
  HttpClient* client = client_.data();
  if (!client) throw OrderFetchFailed{};
  // Copied before the await, so nothing after it touches this object's members.
  const QPointer<KitchenSend> kitchen = kitchen_;
  const HttpHeaders headers = OrderRemoteDataSourceImpl::orderHeaders(prefs_);
  const HttpResult r = co_await client->get(path, {}, headers);
  if (!r) {
    ServerFailure failure = r.failure();
    if (failure.statusCode == 404) co_return std::nullopt;
    throw OrderFetchFailed{std::make_shared<const ServerFailure>(std::move(failure))};
  }
  // Asked once the answer is in, so a mode switched during the request counts; a KitchenSend
  // destroyed meanwhile reads as not manual.
  const bool manual = kitchen && kitchen->isManual();
  co_return readOrder(r.data(), manual);
}

QCoro::Task<std::optional<Orders>> TableOrderRepositoryImpl::getOrderById(QString id)
{
  // The id is outside input: it goes into the path as one segment.
  const auto path = ApiPath::withId(QStringLiteral("/store/order"), id);
  if (!path) co_return std::nullopt;
  co_return co_await readAt(*path);
}

QCoro::Task<std::optional<Orders>> TableOrderRepositoryImpl::getTableActiveOrder(QString tableId)
{
  const auto path = ApiPath::join(QStringLiteral("/store/table"), {tableId, QStringLiteral("active-order")});
  if (!path) co_return std::nullopt;
  co_return co_await readAt(*path);
}

QCoro::Task<std::optional<TableEntity>> TableOrderRepositoryImpl::getTableById(QString tableId)
{
  // The local shared_ptr keeps the tables client alive across the await.
  const std::shared_ptr<TablesRepo> tables = tables_;
  const std::vector<TableEntity> all = co_await tables->listTables();
  for (const TableEntity& t : all)
    if (t.id == tableId) co_return t;
  co_return std::nullopt;
}

}  // namespace vel
