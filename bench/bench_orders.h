#pragma once
// What the orders benchmarks hand an orders list in place of the back end:
// one page of given rows from memory, no order by id, and no link type.
#include <QCoroTask>

#include <optional>
#include <utility>
#include <vector>

#include "core/network/net_status.h"
#include "features/orders/data/orders_repository.h"
#include "features/orders/presentation/orders_list_cubit.h"

namespace vbench {

// One page holding every row, as the back end's first page would.
class MemoryOrdersPage final : public vel::OrdersRepository {
 public:
  explicit MemoryOrdersPage(std::vector<vel::Orders> rows)
  {
    const int total = int(rows.size());
    page_.orders = std::move(rows);
    vel::Meta meta;
    meta.lastPage = 1;
    meta.total = total;
    page_.meta = meta;
  }
  QCoro::Task<vel::Result<vel::OrderModel>> getOrders(vel::GetOrdersParams) override { co_return page_; }
  QCoro::Task<vel::Result<vel::Unit>> updateOrderStatus(vel::UpdateOrderStatusParams) override { co_return vel::Unit{}; }

 private:
  vel::OrderModel page_;
};

class NoOrderById final : public vel::OrderByIdSource {
 public:
  QCoro::Task<std::optional<vel::Orders>> getOrderById(QString) override { co_return std::nullopt; }
};

class NoLinkType final : public vel::ConnectivitySource {
 public:
  bool start() override { return true; }
  std::optional<Status> status() const override { return std::nullopt; }
};

}  // namespace vbench
