/*
 * Answers notTerminal to every reversal, whatever the amount, and gives nothing back.
 */
#include "features/orders/domain/card_order_reversal.h"

namespace vel {

QCoro::Task<CardReversalOutcome> NoCardTerminalReversal::reverseForOrder(std::optional<Decimal>, QString, QString) {
  co_return CardReversalOutcome::notTerminal;
}

}  // namespace vel
