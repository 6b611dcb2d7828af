#pragma once
// The order-action state holder: what the cashier does to an order already
// on the back end: accepting an online order, cancelling and completing it
// through the status change of its use case (a cancel then gives the card
// payment back on the terminal), refunding it whole or line by line, and
// editing the order's items, with the void approval the back end may ask for. One per till; every action
// publishes loading, then success or failure, with the text to show.
#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

#include "core/state/cubit.h"
#include "features/orders/data/models/order_page.h"
#include "features/checkout/data/checkout_remote_ds.h"
#include "features/orders/data/order_items_update.h"
#include "features/orders/domain/card_order_reversal.h"
#include "features/orders/domain/order_use_cases.h"
#include "features/orders/presentation/approval/manager_approval.h"
#include "features/orders/presentation/refund/refund_plan.h"

namespace vel {

class CacheHelper;
class HttpHelper;

enum class OrderActionType { cancel, complete, refund, approve, modify };

struct OrderActionState {
  enum class Status { Initial, Loading, Success, Failure };
  Status status = Status::Initial;
  std::optional<OrderActionType> type;
  QString orderId;
  std::optional<QString> newStatus;  // the order's status after the action
  QString message;
  bool needsSupervisor = false;
  bool conflict = false;
  nlohmann::ordered_json updatedOrder;  // the answer's "order" after an edit
  bool operator==(const OrderActionState&) const = default;
};

// The note about the customer's money after a cancel: "refunded" and
// "refund_due" have one each; any other payment status none.
std::optional<QString> cancelRefundNote(const std::optional<QString>& paymentStatus);

class OrderActionCubit : public Cubit<OrderActionState> {
  Q_OBJECT

 public:
  // `http`: the helper the approvals and item edits go through, and `prefs`
  // the store their headers are read from; both outlive the cubit.
  // `payments`: where the status change's data source keeps the payment
  // status each answer reported (the cancel reads it); `reversal` gives a
  // cancelled order's card payment back.
  OrderActionCubit(HttpHelper& http, CacheHelper& prefs, std::shared_ptr<UpdateOrderStatusUseCase> update,
                   std::shared_ptr<OrderPaymentOutcome> payments, std::shared_ptr<CardOrderReversal> reversal,
                   QObject* parent = nullptr)
      : Cubit(OrderActionState{}, parent), http_(http), prefs_(prefs), update_(std::move(update)),
        payments_(std::move(payments)), reversal_(std::move(reversal)) {}
  const std::shared_ptr<UpdateOrderStatusUseCase>& updateUseCase() const { return update_; }

  void reset();

  // POST "/store/order/<id>/approve" with "prep_time_minutes". True on
  // success (the order is then "placed" and leaves the new-order alert).
  QCoro::Task<bool> approveOrder(QString orderId, int prepMinutes);
  // The status change to "canceled"; on success the card payment is given
  // back and the message carries the refund note and the terminal's answer.
  QCoro::Task<bool> cancelOrder(QString orderId, QString reason, std::optional<QString> supervisorPin = std::nullopt,
                                std::optional<QString> approverId = std::nullopt,
                                std::optional<bool> restock = std::nullopt);
  // The status change to "completed" and "paid" (an order paid, refunded in
  // part or whole keeps its payment status), unless a delivery order is
  // still on its way (then a failure saying to wait for the driver).
  QCoro::Task<bool> completeOrder(QString orderId, QString status, QString orderType,
                                  std::optional<QString> paymentStatus = std::nullopt);
  // The payment status the back end reported for the order of the last
  // successful cancel; none after a failed one.
  const std::optional<QString>& lastCancelPaymentStatus() const { return lastCancelPaymentStatus_; }

  // PATCH "/store/order/<id>/items" on the helper's shared client under
  // `idempotencyKey` (a new one when empty). True on success. A refusal
  // with code "void_approval_required" also leaves voidApprovalRequired().
  QCoro::Task<bool> updateItems(UpdateOrderItemsParams params, QString idempotencyKey);

  const std::optional<VoidApprovalRequired>& voidApprovalRequired() const { return voidApproval_; }

  // POST "/store/order/<id>/refund" under `idempotencyKey` (a new one when
  // empty): the whole order, or one line (`lineItemId`) for a partial one.
  // On success the card payment is given back for the refunded amount, and
  // lastRefundAmount() and lastRefundTenders() hold what the back end
  // answered; the tenders are emptied at every start.
  QCoro::Task<bool> refundOrder(QString orderId, QString approverId, QString idempotencyKey, VoidReasonCode reason,
                                QDateTime requestedAt, Decimal amount, QString supervisorPin,
                                std::optional<QString> tenderMethod, std::optional<QString> lineItemId = std::nullopt,
                                RefundType type = RefundType::full);
  const std::optional<Decimal>& lastRefundAmount() const { return lastRefundAmount_; }
  const std::vector<RefundTender>& lastRefundTenders() const { return lastRefundTenders_; }

 signals:
  // An order was accepted or its status changed here: it no longer waits
  // for the till (the root drops it from the new-order alert).
  void orderDealtWith(const QString& orderId);

 private:
  QCoro::Task<bool> perform(OrderActionType type, QString orderId, QString status, UpdateOrderStatusParams params);
  QCoro::Task<std::optional<QString>> reverseOnTerminal(QString orderId, std::optional<Decimal> amount,
                                                        QString reference);

  HttpHelper& http_;
  CacheHelper& prefs_;
  std::shared_ptr<UpdateOrderStatusUseCase> update_;
  std::shared_ptr<OrderPaymentOutcome> payments_;
  std::shared_ptr<CardOrderReversal> reversal_;
  std::optional<QString> lastCancelPaymentStatus_;
  std::optional<VoidApprovalRequired> voidApproval_;
  std::optional<Decimal> lastRefundAmount_;
  std::vector<RefundTender> lastRefundTenders_;
};

}  // namespace vel
