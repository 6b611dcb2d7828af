#pragma once
// The order actions' way to give a card payment back: the card terminal
// module's one CardPaymentController, which holds the approvals bound to
// the orders they paid.
#include <memory>

#include "features/card_terminal/card_payment_controller.h"
#include "features/orders/domain/card_order_reversal.h"

namespace vel {

std::shared_ptr<CardOrderReversal> makeTillCardOrderReversal(CardPaymentController& controller);

}  // namespace vel
