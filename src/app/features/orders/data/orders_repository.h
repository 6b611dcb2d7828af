#pragma once
// The orders repository the orders screen reads through its use cases.
// Small form: built on the locator's OrderRemoteDataSource.
#include <memory>

#include "features/orders/data/order_remote_data_source.h"

namespace vel {

class OrdersRepository {
 public:
  virtual ~OrdersRepository() = default;
};

class OrdersRepositoryImpl final : public OrdersRepository {
 public:
  explicit OrdersRepositoryImpl(std::shared_ptr<OrderRemoteDataSource> remote) : remote_(std::move(remote)) {}
  const std::shared_ptr<OrderRemoteDataSource>& remote() const { return remote_; }

 private:
  std::shared_ptr<OrderRemoteDataSource> remote_;
};

}  // namespace vel
