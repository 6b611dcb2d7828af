#pragma once
// The orders list state holder. Small form: built on its use case, with the
// once-only scroll listener hook; paging arrives with the orders screen.
#include <memory>

#include "core/state/cubit.h"
#include "features/orders/domain/order_use_cases.h"

namespace vel {

struct OrdersListState {
  bool scrollListenerAttached = false;
  bool operator==(const OrdersListState&) const = default;
};

class OrdersListCubit : public Cubit<OrdersListState> {
  Q_OBJECT

 public:
  explicit OrdersListCubit(std::shared_ptr<GetOrdersUseCase> getOrders, QObject* parent = nullptr)
      : Cubit(OrdersListState{}, parent), getOrders_(std::move(getOrders)) {}

  // Attaches the listener that loads further pages; a second call does nothing.
  void attachScrollListener() {
    if (state().scrollListenerAttached) return;
    auto s = state();
    s.scrollListenerAttached = true;
    emitState(s);
  }
  const std::shared_ptr<GetOrdersUseCase>& getOrders() const { return getOrders_; }

 private:
  std::shared_ptr<GetOrdersUseCase> getOrders_;
};

}  // namespace vel
