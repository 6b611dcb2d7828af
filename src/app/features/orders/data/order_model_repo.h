#pragma once
// Placing a sale: the cart draft's place-order body posted once, with the
// draft's client order id as its "Idempotency-Key".
#include <QtCore/QString>

#include "core/errors/failures.h"
#include "features/orders/data/models/cart_draft.h"
#include "features/orders/data/models/place_order.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class OrderModelRepo {
 public:
  // The code of a failure after which the back end may hold the sale (a
  // success answer that could not be read): the sale is not to be reported
  // as failed, and a retry must keep the same key.
  static inline const QString kOutcomeUnknown = QStringLiteral("outcome_unknown");
  // The stored shift could not be read; nothing was sent.
  static inline const QString kCorruptShift = QStringLiteral("shift_corrupt");

  virtual ~OrderModelRepo() = default;
  virtual QCoro::Task<Result<OrderDetails>> createOrder(SelectedOrderModel draft) = 0;
};

class OrderModelRepoImpl final : public OrderModelRepo {
 public:
  static OrderModelRepoImpl& instance() {
    static OrderModelRepoImpl repo;
    return repo;
  }
  QCoro::Task<Result<OrderDetails>> createOrder(SelectedOrderModel draft) override;

 private:
  OrderModelRepoImpl() = default;
};

}  // namespace vel
