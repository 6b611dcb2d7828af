#pragma once
// The orders list and status changes against the back end, on the shared
// HTTP client. The LAN hub of the kitchen screens also calls
// updateOrderStatus directly when it forwards a kitchen's status change.
#include <QtCore/QString>

#include <memory>

#include "core/errors/failures.h"
#include "core/network/http_types.h"
#include "di/http_client_handle.h"
#include "features/orders/data/models/order_page.h"
#include "features/orders/domain/order_filters.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

class OrderRemoteDataSource {
 public:
  virtual ~OrderRemoteDataSource() = default;
  // A failed request comes back as the HTTP error; an answer that cannot be
  // read as a page as a local failure.
  virtual QCoro::Task<Result<OrderModel>> fetchOrders(GetOrdersParams params) = 0;
  virtual QCoro::Task<Result<Unit>> updateOrderStatus(UpdateOrderStatusParams params) = 0;
};

class OrderRemoteDataSourceImpl final : public OrderRemoteDataSource {
 public:
  // `outcome` keeps the payment status each status change reports (the cancel
  // action words its refund notice from it); may be null. `prefs` (the
  // token, language and branch of the headers) outlives the data source.
  OrderRemoteDataSourceImpl(CacheHelper& prefs, HttpClientHandle client,
                            std::shared_ptr<OrderPaymentOutcome> outcome = {})
      : prefs_(prefs), client_(client), outcome_(std::move(outcome)) {}
  HttpClientHandle client() const { return client_; }
  const std::shared_ptr<OrderPaymentOutcome>& paymentOutcome() const { return outcome_; }

  QCoro::Task<Result<OrderModel>> fetchOrders(GetOrdersParams params) override;
  QCoro::Task<Result<Unit>> updateOrderStatus(UpdateOrderStatusParams params) override;

  // The headers of both calls, built from the current preferences.
  static HttpHeaders orderHeaders(const CacheHelper& prefs);

 private:
  CacheHelper& prefs_;
  HttpClientHandle client_;
  std::shared_ptr<OrderPaymentOutcome> outcome_;
};

}  // namespace vel
