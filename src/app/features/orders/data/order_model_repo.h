#pragma once
// Placing a sale: the place-order body posted once, with the sale's client
// order id as its "Idempotency-Key".
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

#include "core/errors/failures.h"
#include "features/orders/data/models/place_order.h"
#include "features/sale/place_order_request.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;
class ShiftGuard;

class OrderModelRepo {
 public:
  // The code of a failure after which the back end may hold the sale (a
  // success answer that could not be read): the sale is not to be reported
  // as failed, and a retry must keep the same key.
  static inline const QString kOutcomeUnknown = QStringLiteral("outcome_unknown");
  // The stored shift could not be read; nothing was sent.
  static inline const QString kCorruptShift = QStringLiteral("shift_corrupt");

  virtual ~OrderModelRepo() = default;
  virtual QCoro::Task<Result<OrderDetails>> createOrder(PlaceOrderRequest request) = 0;
};

class OrderModelRepoImpl final : public OrderModelRepo {
 public:
  // `http` outlives the repository, and so does the till's shift guard, whose
  // kept shift is checked before a sale goes out.
  OrderModelRepoImpl(HttpHelper& http, ShiftGuard& shift) : http_(http), shift_(shift) {}
  QCoro::Task<Result<OrderDetails>> createOrder(PlaceOrderRequest request) override;

 private:
  HttpHelper& http_;
  ShiftGuard& shift_;
};

}  // namespace vel
