#pragma once
// Giving an order's card payment back on the terminal it was charged on,
// after the order was cancelled or refunded. The order actions ask it and
// word its outcome; a reversal that fails never fails the cancel.
#include <QtCore/QString>
#include <QCoroTask>

#include <optional>

#include "core/money/decimal.h"

namespace vel {

// notTerminal: the order was not paid on a card terminal (nothing to give
// back there); done: the money went back (or had already); declined and
// unknown: it has not, and the card tab's retry finishes it.
enum class CardReversalOutcome { notTerminal, done, declined, unknown };

class CardOrderReversal {
 public:
  virtual ~CardOrderReversal() = default;
  // `amount`: none gives back the whole charged amount. `reference` is kept
  // with the attempt so a repeated reversal is not made twice.
  virtual QCoro::Task<CardReversalOutcome> reverseForOrder(std::optional<Decimal> amount, QString orderId,
                                                           QString reference) = 0;
};

// The till keeps no ledger of card attempts by order yet: no order has a
// terminal payment to reverse here.
class NoCardTerminalReversal final : public CardOrderReversal {
 public:
  QCoro::Task<CardReversalOutcome> reverseForOrder(std::optional<Decimal> amount, QString orderId,
                                                   QString reference) override;
};

}  // namespace vel
