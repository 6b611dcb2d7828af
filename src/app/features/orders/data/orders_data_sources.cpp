/*
 * Carries the orders list and status changes from the use cases through the repository to the HTTP
 * client. Repository and use cases only pass calls on; the remote source builds path, headers and
 * body and turns answers into results. Each request reads the preferences afresh, so a changed
 * token, language or branch applies from the next call.
 */
#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "core/network/api_path.h"
#include "core/network/http_client.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/data/orders_repository.h"
#include "features/orders/domain/order_status_labels.h"
#include "features/orders/domain/order_use_cases.h"

namespace vel {
namespace {

LocalFailures unreadable() { return LocalFailures(friendlyFailureMessage(FailureKind::local)); }

LocalFailures clientGone() {
  return LocalFailures(friendlyFailureMessage(FailureKind::cancelled), FailureKind::cancelled);
}

}  // namespace

HttpHeaders OrderRemoteDataSourceImpl::orderHeaders(const CacheHelper& prefs) {
  HttpHeaders h;
  h.set("Content-Type", "application/json");
  const auto token = prefs.getDataString(QStringLiteral("token"));
  // An absent or empty token leaves the header out, so no bare "Bearer " is sent; the branch
  // header below follows the same rule.
  if (token && !token->isEmpty()) h.set("Authorization", "Bearer " + token->toUtf8());
  h.set("Accept-Language", prefs.getDataString(QStringLiteral("lang")).value_or(QStringLiteral("ar")).toUtf8());
  if (const auto branch = prefs.getDataString(QStringLiteral("branchId")); branch && !branch->isEmpty())
    h.set("X-Branch-Id", branch->toUtf8());
  return h;
}

QCoro::Task<Result<OrderModel>> OrderRemoteDataSourceImpl::fetchOrders(GetOrdersParams params) {
  HttpClient* client = client_.data();
  // The handle can yield null, which is answered as a cancelled request before anything is built.
  if (!client) co_return clientGone();
  const QString path = QStringLiteral("/store/order");
  const HttpQuery query = params.toQuery();
  const HttpHeaders headers = orderHeaders(prefs_);
  const HttpResult r = co_await client->get(path, query, headers);
  if (!r) co_return r.failure();
  const auto& body = r.data();
  // A null body reads as an empty object, while a list or bare text is a local failure.
  if (!body.is_null() && !body.is_object()) co_return unreadable();
  co_return OrderModel::fromJson(body.is_object() ? body : nlohmann::ordered_json::object());
}

QCoro::Task<Result<Unit>> OrderRemoteDataSourceImpl::updateOrderStatus(UpdateOrderStatusParams params) {
  const auto path = ApiPath::withId(QStringLiteral("/store/order"), params.orderId);
  // An order id that makes no valid path stops here, so no status change is sent.
  if (!path) co_return unreadable();
  HttpClient* client = client_.data();
  if (!client) co_return clientGone();
  const nlohmann::ordered_json body = params.toJson();
  const HttpHeaders headers = orderHeaders(prefs_);
  const HttpResult r = co_await client->put(*path, body, headers);
  if (!r) co_return r.failure();
  // Noted only after a successful answer, so a failed change leaves the earlier payment outcome as
  // it was.
  if (outcome_) outcome_->noteFromResponse(params.orderId, r.data());
  co_return Unit{};
}

QCoro::Task<Result<OrderModel>> OrdersRepositoryImpl::getOrders(GetOrdersParams params) {
  co_return co_await remote_->fetchOrders(std::move(params));
}

QCoro::Task<Result<Unit>> OrdersRepositoryImpl::updateOrderStatus(UpdateOrderStatusParams params) {
  co_return co_await remote_->updateOrderStatus(std::move(params));
}

QCoro::Task<Result<OrderModel>> GetOrdersUseCase::operator()(GetOrdersParams params) const {
  // The copy lives in the coroutine frame, so after suspension the call no longer depends on this
  // use case object.
  auto repo = repo_;
  co_return co_await repo->getOrders(std::move(params));
}

QCoro::Task<Result<Unit>> UpdateOrderStatusUseCase::operator()(UpdateOrderStatusParams params) const {
  auto repo = repo_;
  co_return co_await repo->updateOrderStatus(std::move(params));
}

}  // namespace vel
