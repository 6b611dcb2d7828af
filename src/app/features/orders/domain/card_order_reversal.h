#pragma once
// Giving an order's card payment back on the terminal it was charged on,
// after the order was cancelled or refunded. The order actions ask it and
// word its outcome; a reversal that fails never fails the cancel.
#include <QtCore/QString>
#include <QCoroTask>

#include <optional>

#include "core/money/decimal.h"
#include "features/card_terminal/card_reversal.h"

namespace vel {

class CardOrderReversal {
 public:
  virtual ~CardOrderReversal() = default;
  // `amount`: none gives back the whole charged amount. `reference` is kept
  // with the attempt so a repeated reversal is not made twice.
  virtual QCoro::Task<CardReversalOutcome> reverseForOrder(std::optional<Decimal> amount, QString orderId,
                                                           QString reference) = 0;
};

}  // namespace vel
