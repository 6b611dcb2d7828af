#pragma once
// The card terminal in the running till: the pay screen's card page and the
// main state's binding after a placement, both over the root's one
// CardPaymentController (whose terminal is the store's current one; none on
// this build unless a test gives one).
#include <memory>

#include "features/card_terminal/card_payment_controller.h"
#include "features/checkout/presentation/pay_screen_model.h"
#include "features/home/domain/placement_ports.h"

namespace vel {

std::shared_ptr<PayCardTerminal> makeTillPayCardTerminal(CardPaymentController& controller);
std::shared_ptr<CardPaymentBinding> makeTillCardPaymentBinding(CardPaymentController& controller);

}  // namespace vel
