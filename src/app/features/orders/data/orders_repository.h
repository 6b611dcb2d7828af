#pragma once
// The orders repository the orders screen reads through its use cases. It
// never throws: the HTTP client's errors come back as ServerFailure, every
// other error as a LocalFailures with a fixed friendly text.
#include <memory>

#include "features/orders/data/order_remote_data_source.h"

namespace vel {

class OrdersRepository {
 public:
  virtual ~OrdersRepository() = default;
  virtual QCoro::Task<Result<OrderModel>> getOrders(GetOrdersParams params) = 0;
  virtual QCoro::Task<Result<Unit>> updateOrderStatus(UpdateOrderStatusParams params) = 0;
};

class OrdersRepositoryImpl final : public OrdersRepository {
 public:
  explicit OrdersRepositoryImpl(std::shared_ptr<OrderRemoteDataSource> remote) : remote_(std::move(remote)) {}
  const std::shared_ptr<OrderRemoteDataSource>& remote() const { return remote_; }

  QCoro::Task<Result<OrderModel>> getOrders(GetOrdersParams params) override;
  QCoro::Task<Result<Unit>> updateOrderStatus(UpdateOrderStatusParams params) override;

 private:
  std::shared_ptr<OrderRemoteDataSource> remote_;
};

}  // namespace vel
