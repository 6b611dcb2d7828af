#pragma once
// The order-action state holder (accept, status changes). Small form: built
// on its use case, in its initial state.
#include <memory>

#include "core/state/cubit.h"
#include "features/orders/domain/order_use_cases.h"

namespace vel {

struct OrderActionState {
  enum class Status { Initial, Loading, Success, Failure };
  Status status = Status::Initial;
  bool needsSupervisor = false;
  bool conflict = false;
  bool operator==(const OrderActionState&) const = default;
};

class OrderActionCubit : public Cubit<OrderActionState> {
  Q_OBJECT

 public:
  explicit OrderActionCubit(std::shared_ptr<UpdateOrderStatusUseCase> update, QObject* parent = nullptr)
      : Cubit(OrderActionState{}, parent), update_(std::move(update)) {}
  const std::shared_ptr<UpdateOrderStatusUseCase>& updateUseCase() const { return update_; }

 private:
  std::shared_ptr<UpdateOrderStatusUseCase> update_;
};

}  // namespace vel
