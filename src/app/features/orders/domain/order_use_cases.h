/*
 * Wraps the orders repository in two callable objects, one for reading orders and one for changing
 * an order's status. Each call returns a coroutine task that yields a Result. Both share ownership
 * of the repository, so it lives at least as long as either object.
 */
#pragma once
// Use cases of the orders screen: each forwards to the repository unchanged.
#include <memory>

#include "features/orders/data/orders_repository.h"

namespace vel {

class GetOrdersUseCase {
 public:
  explicit GetOrdersUseCase(std::shared_ptr<OrdersRepository> repo) : repo_(std::move(repo)) {}
  const std::shared_ptr<OrdersRepository>& repository() const { return repo_; }
  QCoro::Task<Result<OrderModel>> operator()(GetOrdersParams params) const;

 private:
  std::shared_ptr<OrdersRepository> repo_;
};

class UpdateOrderStatusUseCase {
 public:
  explicit UpdateOrderStatusUseCase(std::shared_ptr<OrdersRepository> repo) : repo_(std::move(repo)) {}
  const std::shared_ptr<OrdersRepository>& repository() const { return repo_; }
  QCoro::Task<Result<Unit>> operator()(UpdateOrderStatusParams params) const;

 private:
  std::shared_ptr<OrdersRepository> repo_;
};

}  // namespace vel
