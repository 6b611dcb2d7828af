#pragma once
// The order-action state holder: what the cashier does to an order already
// on the back end (status changes through its use case; editing the order's
// items, with the void approval the back end may ask for).
#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

#include "core/state/cubit.h"
#include "features/orders/data/order_items_update.h"
#include "features/orders/domain/order_use_cases.h"

namespace vel {

class CacheHelper;
class HttpHelper;

enum class OrderActionType { cancel, complete, refund, approve, modify };

struct OrderActionState {
  enum class Status { Initial, Loading, Success, Failure };
  Status status = Status::Initial;
  std::optional<OrderActionType> type;
  QString orderId;
  QString message;
  bool needsSupervisor = false;
  bool conflict = false;
  nlohmann::ordered_json updatedOrder;  // the answer's "order" after an edit
  bool operator==(const OrderActionState&) const = default;
};

class OrderActionCubit : public Cubit<OrderActionState> {
  Q_OBJECT

 public:
  // `http`: the helper the item edits go through, and `prefs` the store
  // their headers are read from; both outlive the cubit.
  OrderActionCubit(HttpHelper& http, CacheHelper& prefs, std::shared_ptr<UpdateOrderStatusUseCase> update,
                   QObject* parent = nullptr)
      : Cubit(OrderActionState{}, parent), http_(http), prefs_(prefs), update_(std::move(update)) {}
  const std::shared_ptr<UpdateOrderStatusUseCase>& updateUseCase() const { return update_; }

  void reset();

  // PATCH "/store/order/<id>/items" on the helper's shared client under
  // `idempotencyKey` (a new one when empty). True on success. A refusal
  // with code "void_approval_required" also leaves voidApprovalRequired().
  QCoro::Task<bool> updateItems(UpdateOrderItemsParams params, QString idempotencyKey);

  const std::optional<VoidApprovalRequired>& voidApprovalRequired() const { return voidApproval_; }

 private:
  HttpHelper& http_;
  CacheHelper& prefs_;
  std::shared_ptr<UpdateOrderStatusUseCase> update_;
  std::optional<VoidApprovalRequired> voidApproval_;
};

}  // namespace vel
