#pragma once
// The pay screen's card page over the card terminal module's one
// CardPaymentController (whose terminal is the store's).
#include <memory>

#include "features/card_terminal/card_payment_controller.h"
#include "features/checkout/presentation/pay_screen_model.h"

namespace vel {

std::shared_ptr<PayCardTerminal> makeTillPayCardTerminal(CardPaymentController& controller);

}  // namespace vel
