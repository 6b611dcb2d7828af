/*
 * Sends one sale to the back end and sorts the answer into an order, a plain failure or an unknown
 * outcome. The kept shift is checked first, so a corrupt one stops the sale before any request.
 * After a success status, an answer of the wrong shape counts as unknown, because the sale may
 * already be stored.
 */
#include "features/orders/data/order_model_repo.h"

#include <QCoroTask>

#include "core/network/http_helper.h"
#include "features/orders/domain/order_status_labels.h"
#include "features/shift/domain/shift_guard.h"

namespace vel {
namespace {

LocalFailures outcomeUnknown() {
  return LocalFailures(friendlyFailureMessage(FailureKind::local), FailureKind::local, OrderModelRepo::kOutcomeUnknown);
}

}  // namespace

QCoro::Task<Result<OrderDetails>> OrderModelRepoImpl::createOrder(PlaceOrderRequest request) {
  try {
    (void)shift_.loadValidated();
  } catch (const CorruptShiftException&) {
    co_return LocalFailures(friendlyFailureMessage(FailureKind::local), FailureKind::local,
                            OrderModelRepo::kCorruptShift);
  }
  HttpHeaders extra;
  if (request.idempotencyKey) extra.set("Idempotency-Key", request.idempotencyKey->toUtf8());
  const QString path = QStringLiteral("/store/order/place-order");
  const nlohmann::ordered_json body = request.wireBody();
  const HttpResult r = co_await http_.postDataWithToken(http_.token(), path, body, extra);
  if (!r) {
    // A success status whose body did not decode: the order may exist.
    if (r.error().cause == TransportErrorCause::undecodableBody) co_return outcomeUnknown();
    co_return r.failure();
  }
  const auto& answer = r.data();
  if (!answer.is_object()) co_return outcomeUnknown();
  // A missing or null "data" still goes on to fromJson; a list or text there, such as "data": [],
  // gives the unknown outcome.
  if (answer.contains("data") && !answer["data"].is_null() && !answer["data"].is_object()) co_return outcomeUnknown();
  co_return OrderDetails::fromJson(answer);
}

}  // namespace vel
