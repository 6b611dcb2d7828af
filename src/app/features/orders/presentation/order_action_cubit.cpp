/*
 * Sends the cashier's order actions to the back end and reports each one as a state, normally
 * Loading and then Success or Failure. Cancelling and completing share perform and the update use
 * case; approving and editing items build their own HTTP requests, and refunds go through the
 * checkout data source. After an accepted cancel or refund, reverseOnTerminal tries to give the
 * card payment back, and its outcome changes only the success message. orderDealtWith follows an
 * approval, cancel or completion, but not an edit or a refund. The cubit can be destroyed during a
 * wait, so members are used again only after checking a QPointer.
 */
#include "features/orders/presentation/order_action_cubit.h"

#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "core/network/api_path.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "core/utils/uuid_v4.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/domain/order_status_labels.h"
#include "core/observability/report_caught.h"

namespace vel {
namespace {

QString orderActionSuccessText(OrderActionType type) {
  switch (type) {
    case OrderActionType::cancel: return translate(QStringLiteral("Order cancelled successfully"));
    case OrderActionType::complete: return translate(QStringLiteral("Order completed successfully"));
    case OrderActionType::refund: return translate(QStringLiteral("Refund processed successfully"));
    case OrderActionType::approve: return translate(QStringLiteral("Order approved — sent to kitchen"));
    case OrderActionType::modify: return translate(QStringLiteral("Order updated"));
  }
  return QString();
}

// An approval the back end holds back while the customer still pays online
// says so in the cashier's words, never in the server's.
QString orderApproveFailureText(const HttpResult& r) {
  const nlohmann::ordered_json& body = r.error().body();
  if (body.is_object()) {
    const auto code = body.find("code");
    // The type is checked before the comparison, since a body's code need not be text. Both codes
    // lead to the same message.
    if (code != body.end() && code->is_string() &&
        (*code == "payment_pending" || *code == "payment_not_settled"))
      return translate(QStringLiteral("orders.action.approvePaymentPending"));
  }
  // Other failures are worded from their kind and status alone; a message sent by the server is
  // not shown, unlike in perform.
  const ServerFailure failure = r.failure();
  return friendlyFailureMessage(failure.kind, failure.statusCode);
}

}  // namespace

// An absent status equals neither text, so it gives no note, as does any other status; perform
// then falls back on its usual success text.
std::optional<QString> cancelRefundNote(const std::optional<QString>& paymentStatus) {
  if (paymentStatus == QStringLiteral("refunded")) return translate(QStringLiteral("cancelRefund.refunded"));
  if (paymentStatus == QStringLiteral("refund_due")) return translate(QStringLiteral("cancelRefund.due"));
  return std::nullopt;
}

void OrderActionCubit::reset() {
  // Dropped before the state goes out, so a listener to the reset no longer finds the approval
  // demand of an earlier edit.
  voidApproval_.reset();
  emitState(OrderActionState{});
}

QCoro::Task<bool> OrderActionCubit::approveOrder(QString orderId, int prepMinutes) {
  QPointer<OrderActionCubit> self(this);
  OrderActionState loading;
  loading.status = OrderActionState::Status::Loading;
  loading.type = OrderActionType::approve;
  loading.orderId = orderId;
  emitState(loading);
  // Copied from the loading state, so a failure still names the action and the order it belongs
  // to.
  OrderActionState failed = loading;
  failed.status = OrderActionState::Status::Failure;

  const auto path = ApiPath::join(QStringLiteral("/store/order"), {orderId, QStringLiteral("approve")});
  // No path means nothing is sent, and the failure is reported as a local one.
  if (!path) {
    failed.message = friendlyFailureMessage(FailureKind::local);
    emitState(failed);
    co_return false;
  }
  HttpHeaders headers = OrderRemoteDataSourceImpl::orderHeaders(prefs_);
  headers.set("Accept", "application/json");
  const nlohmann::ordered_json body = {{"prep_time_minutes", prepMinutes}};
  const HttpResult r = co_await http_.client().post(*path, body, headers);
  // The caller still learns the outcome, but no state can be emitted any more.
  if (!self) co_return bool(r);
  if (!r) {
    failed.message = orderApproveFailureText(r);
    emitState(failed);
    co_return false;
  }
  OrderActionState done = loading;
  done.status = OrderActionState::Status::Success;
  // Set only on success, so while loading no new status is announced; perform does announce it
  // from the start.
  done.newStatus = QStringLiteral("placed");
  done.message = orderActionSuccessText(OrderActionType::approve);
  emitState(done);
  emit orderDealtWith(orderId);
  co_return true;
}

QCoro::Task<bool> OrderActionCubit::cancelOrder(QString orderId, QString reason, std::optional<QString> supervisorPin,
                                                std::optional<QString> approverId, std::optional<bool> restock) {
  // The PIN and approver may be left unset. If the back end answers supervisor_pin_required,
  // perform sets needsSupervisor, and the caller can ask for them and call again.
  UpdateOrderStatusParams params;
  params.reason = reason;
  params.supervisorPin = std::move(supervisorPin);
  params.approverId = std::move(approverId);
  params.restock = restock;
  const QString id = orderId;
  co_return co_await perform(OrderActionType::cancel, id, QStringLiteral("canceled"), std::move(params));
}

QCoro::Task<bool> OrderActionCubit::completeOrder(QString orderId, QString status, QString orderType,
                                                  std::optional<QString> paymentStatus) {
  // Checked before anything is sent, so a refused completion goes straight to Failure without a
  // Loading state.
  if (!canCompleteOrderFromPos(orderType, status)) {
    OrderActionState failed;
    failed.status = OrderActionState::Status::Failure;
    failed.type = OrderActionType::complete;
    failed.orderId = orderId;
    failed.message = translate(QStringLiteral("Wait for the driver to deliver before completing this order"));
    emitState(failed);
    co_return false;
  }
  UpdateOrderStatusParams params;
  params.paymentStatus = completedPaymentStatus(paymentStatus);
  const QString id = orderId;
  co_return co_await perform(OrderActionType::complete, id, QStringLiteral("completed"), std::move(params));
}

QCoro::Task<bool> OrderActionCubit::perform(OrderActionType type, QString orderId, QString status,
                                            UpdateOrderStatusParams params) {
  QPointer<OrderActionCubit> self(this);
  OrderActionState loading;
  loading.status = OrderActionState::Status::Loading;
  loading.type = type;
  loading.orderId = orderId;
  loading.newStatus = status;
  emitState(loading);

  params.orderId = orderId;
  params.status = status;
  // Local shared pointers keep both objects alive through the wait, even if the cubit is destroyed
  // meanwhile.
  const std::shared_ptr<UpdateOrderStatusUseCase> update = update_;
  const std::shared_ptr<OrderPaymentOutcome> payments = payments_;
  // Starts as a failure, so a cubit without an update use case takes the ordinary failure path
  // below.
  Result<Unit> r{LocalFailures(friendlyFailureMessage(FailureKind::local))};
  if (update) {
    auto changing = (*update)(std::move(params));
    r = co_await std::move(changing);
  }
  if (!self) co_return r.ok();
  std::optional<QString> note;
  if (type == OrderActionType::cancel) {
    const std::optional<QString> paid = payments ? payments->take(orderId) : std::nullopt;
    // A failed cancel clears the status, so that of an earlier cancel is not mistaken for this
    // one's.
    lastCancelPaymentStatus_ = r.ok() ? paid : std::nullopt;
    if (r.ok()) note = cancelRefundNote(paid);
  }
  if (!r.ok()) {
    const Failures& failure = r.failure();
    const auto* server = r.failureAs<ServerFailure>();
    OrderActionState failed = loading;
    failed.status = OrderActionState::Status::Failure;
    // The most specific text wins: our own wording for a known code, then the server's message,
    // then a general one for the failure's kind.
    if (failure.code == QStringLiteral("use_delivery_flow"))
      failed.message = translate(QStringLiteral("orders.action.useDeliveryFlow"));
    else if (server && server->hasServerMessage)
      failed.message = failure.message;
    else
      failed.message = friendlyFailureMessage(failure.kind, server ? server->statusCode : std::nullopt);
    failed.needsSupervisor = failure.code == QStringLiteral("supervisor_pin_required");
    emitState(failed);
    co_return false;
  }
  std::optional<QString> reversal;
  if (type == OrderActionType::cancel) {
    // Built from the order alone, so a repeated cancel of order 42 carries the same reference,
    // cancel-42.
    const QString reference = QStringLiteral("cancel-") + orderId;
    reversal = co_await reverseOnTerminal(orderId, std::nullopt, reference);
    // The back end has already cancelled the order, so the answer is true whatever happened on the
    // terminal.
    if (!self) co_return true;
  }
  QStringList parts;
  if (note) parts << *note;
  if (reversal) parts << *reversal;
  OrderActionState done = loading;
  done.status = OrderActionState::Status::Success;
  // The notes replace the standard text: a refunded payment also reversed on the terminal gives
  // two lines, while a cancel with neither note says only that the order was cancelled.
  done.message = parts.isEmpty() ? orderActionSuccessText(type) : parts.join(QLatin1Char('\n'));
  emitState(done);
  emit orderDealtWith(orderId);
  co_return true;
}

QCoro::Task<std::optional<QString>> OrderActionCubit::reverseOnTerminal(QString orderId, std::optional<Decimal> amount,
                                                                        QString reference) {
  // Unknown is the starting point, so a missing reversal service or an exception ends in the
  // warning that the card payment was not returned.
  CardReversalOutcome outcome = CardReversalOutcome::unknown;
  const std::shared_ptr<CardOrderReversal> reversal = reversal_;
  if (reversal) {
    try {
      outcome = co_await reversal->reverseForOrder(amount, std::move(orderId), std::move(reference));
    } catch (...) {
      // The exception stops here because the cancel or refund already stands on the back end;
      // letting it out would cost the caller its Success state.
      reportCaught(u"giving a card payment back on the terminal");
      outcome = CardReversalOutcome::unknown;
    }
  }
  switch (outcome) {
    // Nothing to tell the cashier: the callers then add no line about the card.
    case CardReversalOutcome::notTerminal: co_return std::nullopt;
    case CardReversalOutcome::done: co_return translate(QStringLiteral("orders.action.cardReversed"));
    // Declined and unknown share one warning, so money is reported as returned only when the
    // reversal is known to be done.
    case CardReversalOutcome::declined:
    case CardReversalOutcome::unknown: break;
  }
  co_return translate(QStringLiteral("orders.action.cardNotReturned"));
}

QCoro::Task<bool> OrderActionCubit::updateItems(UpdateOrderItemsParams params, QString idempotencyKey) {
  // A caller that repeats a request has to pass the same key again; with an empty one each call
  // gets a fresh key and counts as a new edit.
  const QString key = idempotencyKey.isEmpty() ? generateUuidV4() : idempotencyKey;
  // Cleared before Loading is emitted, so the approval demanded for an earlier edit can't be taken
  // for this one's.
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
  QPointer<OrderActionCubit> self(this);
  const HttpResult r = co_await http_.client().send(std::move(request));
  if (!self) co_return bool(r);
  if (r) {
    OrderActionState done = loading;
    done.status = OrderActionState::Status::Success;
    done.message = I18n::instance().text(QStringLiteral("orders.action.modified"));
    const auto& body = r.data();
    if (body.is_object()) {
      const auto order = body.find("order");
      // The updated order is optional: a reply without an "order" object is still a success.
      if (order != body.end() && order->is_object()) done.updatedOrder = *order;
    }
    emitState(done);
    co_return true;
  }
  const ServerFailure failure = r.failure();
  const nlohmann::ordered_json& body = r.error().body();
  // A status means the server replied. Without one, the conflict and server message branches are
  // skipped and the general text is used.
  const bool answered = r.error().status().has_value();
  // Stored before Failure is emitted, so a listener to that state can already read it.
  voidApproval_ = VoidApprovalRequired::fromBody(body);
  const auto bodyCode = [&body]() -> QString {
    if (!body.is_object()) return QString();
    const auto code = body.find("code");
    if (code == body.end() || code->is_null()) return QString();
    // A code that is not text is given as its JSON form, the number 17 as "17"; a missing or null
    // one gives an empty string.
    return code->is_string() ? QString::fromStdString(code->get<std::string>()) : QString::fromStdString(code->dump());
  };
  // The failure's code first; a body whose code is not text still says it.
  if (answered && failure.statusCode == 409 &&
      (failure.code == QStringLiteral("order_changed") || bodyCode() == u"order_changed")) {
    // Only a 409 with this code is flagged as a conflict; any other 409 keeps the server's
    // message, if it has one.
    failed.conflict = true;
    failed.message = I18n::instance().text(QStringLiteral("orders.action.changedElsewhere"));
  } else if (answered && failure.hasServerMessage) {
    failed.message = failure.message;
  } else {
    failed.message = friendlyFailureMessage(failure.kind, failure.statusCode);
  }
  // value() throws on JSON that is not an object, so the body's type is tested first. A body like
  // {"errors": {"supervisor_pin": [...]}} asks for a supervisor.
  if (body.is_object() && body.value("errors", nlohmann::ordered_json()).is_object() &&
      body["errors"].contains("supervisor_pin"))
    failed.needsSupervisor = true;
  emitState(failed);
  co_return false;
}

QCoro::Task<bool> OrderActionCubit::refundOrder(QString orderId, QString approverId, QString idempotencyKey,
                                                VoidReasonCode reason, QDateTime requestedAt, Decimal amount,
                                                QString supervisorPin, std::optional<QString> tenderMethod,
                                                std::optional<QString> lineItemId, RefundType type) {
  QPointer<OrderActionCubit> self(this);
  const bool partial = type != RefundType::full;
  // Emptied first, so a failed refund doesn't leave the tenders of the previous one on show.
  lastRefundTenders_.clear();
  OrderActionState loading;
  loading.status = OrderActionState::Status::Loading;
  loading.type = OrderActionType::refund;
  loading.orderId = orderId;
  // Only a full refund announces the order as canceled; a failure below takes that back.
  if (!partial) loading.newStatus = QStringLiteral("canceled");
  emitState(loading);

  const RefundReason wireReason = [reason] {
    switch (reason) {
      case VoidReasonCode::wrongItem: return RefundReason::wrongItem;
      case VoidReasonCode::customerCancel: return RefundReason::customerCancel;
      case VoidReasonCode::equipmentFail: return RefundReason::equipmentFail;
      case VoidReasonCode::freeKey: return RefundReason::freeKey;
    }
    // Reached only by a value outside the enum's listed cases.
    return RefundReason::customerCancel;
  }();
  // A line id passed along with a full refund is dropped, as it covers the whole order.
  const std::optional<QString> line = partial ? lineItemId : std::nullopt;
  // Empty text means not given, so it goes into the request as absent rather than as an empty PIN
  // or approver.
  const std::optional<QString> pin = supervisorPin.isEmpty() ? std::nullopt : std::optional<QString>(supervisorPin);
  const std::optional<QString> approver = approverId.isEmpty() ? std::nullopt : std::optional<QString>(approverId);
  RefundRequest request = RefundRequest::make(orderId, type, amount, wireReason, requestedAt, idempotencyKey, line,
                                              tenderMethod, pin, approver);
  // Read before the request is moved away. The same key later serves as the terminal's reference,
  // which ties the reversal to this refund.
  const QString key = request.idempotencyKey;
  CheckoutRemoteDs remote(http_);
  const Result<nlohmann::ordered_json> r = co_await remote.refundOrder(std::move(request));
  if (!self) co_return r.ok();
  if (!r.ok()) {
    const Failures& failure = r.failure();
    const auto* server = r.failureAs<ServerFailure>();
    OrderActionState failed = loading;
    failed.status = OrderActionState::Status::Failure;
    failed.newStatus.reset();
    // On a full refund this code is worded as nothing being left to give back; on a partial one
    // the server's message is shown, if there is one.
    if (failure.code == QStringLiteral("refund_exceeds_total") && !partial)
      failed.message = translate(QStringLiteral("refund.nothingLeft"));
    else if (server && server->hasServerMessage)
      failed.message = failure.message;
    else
      failed.message = friendlyFailureMessage(failure.kind, server ? server->statusCode : std::nullopt);
    emitState(failed);
    co_return false;
  }
  const nlohmann::ordered_json body = r.value();
  // The amount in the reply wins over the one asked for: asked 20.00 and answered 18.50, the
  // terminal is told to return 18.50. If the reply names none, 20.00 stands.
  lastRefundAmount_ = refundAmountOf(body).value_or(amount);
  lastRefundTenders_ = refundTendersOf(body);
  const std::optional<Decimal> reversed = lastRefundAmount_;
  const std::optional<QString> reversal = co_await reverseOnTerminal(orderId, reversed, key);
  if (!self) co_return true;
  OrderActionState done = loading;
  done.status = OrderActionState::Status::Success;
  // With no terminal payment involved the message stays empty; unlike perform, no standard text is
  // filled in.
  done.message = reversal.value_or(QString());
  emitState(done);
  co_return true;
}

}  // namespace vel
