#include "features/orders/presentation/order_action_cubit.h"

#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "core/network/api_path.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "core/utils/uuid_v4.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/domain/order_status_labels.h"

namespace vel {

void OrderActionCubit::reset() {
  voidApproval_.reset();
  emitState(OrderActionState{});
}

QCoro::Task<bool> OrderActionCubit::updateItems(UpdateOrderItemsParams params, QString idempotencyKey) {
  const QString key = idempotencyKey.isEmpty() ? generateUuidV4() : idempotencyKey;
  voidApproval_.reset();
  OrderActionState loading;
  loading.status = OrderActionState::Status::Loading;
  loading.type = OrderActionType::modify;
  loading.orderId = params.orderId;
  emitState(loading);

  OrderActionState failed = loading;
  failed.status = OrderActionState::Status::Failure;

  const auto path = ApiPath::join(QStringLiteral("/store/order"), {params.orderId, QStringLiteral("items")});
  if (!path) {
    failed.message = friendlyFailureMessage(FailureKind::local);
    emitState(failed);
    co_return false;
  }
  HttpHeaders headers = OrderRemoteDataSourceImpl::orderHeaders(prefs_);
  headers.set("Accept", "application/json");
  headers.set("Idempotency-Key", key.toUtf8());
  HttpRequestOptions request;
  request.method = "PATCH";
  request.path = *path;
  request.headers = headers;
  request.body = params.toJson();
  const HttpResult r = co_await http_.client().send(std::move(request));
  if (r) {
    OrderActionState done = loading;
    done.status = OrderActionState::Status::Success;
    done.message = I18n::instance().text(QStringLiteral("orders.action.modified"));
    const auto& body = r.data();
    if (body.is_object() && body.contains("order")) done.updatedOrder = body["order"];
    emitState(done);
    co_return true;
  }
  const ServerFailure failure = r.failure();
  const nlohmann::ordered_json& body = r.error().body();
  voidApproval_ = VoidApprovalRequired::fromBody(body);
  if (failure.statusCode == 409 && failure.code == QStringLiteral("order_changed")) {
    failed.conflict = true;
    failed.message = I18n::instance().text(QStringLiteral("orders.action.changedElsewhere"));
  } else {
    failed.message = failure.message;
  }
  if (body.is_object() && body.value("errors", nlohmann::ordered_json()).is_object() &&
      body["errors"].contains("supervisor_pin"))
    failed.needsSupervisor = true;
  emitState(failed);
  co_return false;
}

}  // namespace vel
