#pragma once
// The pay screen's card page over the card terminal module's one
// CardPaymentController (whose terminal is the store's): a charge runs in
// the card terminal sheet, which tells the cashier how it went. An approval
// held for the live cart pays it only while the cart has the content it
// was charged for (cardCartKey) and the same total.
#include <memory>

#include "features/card_terminal/card_payment_controller.h"
#include "features/card_terminal/presentation/card_charge_sheet.h"
#include "features/checkout/presentation/pay_screen_model.h"

namespace vel {

class AppProviders;

std::shared_ptr<PayCardTerminal> makeTillPayCardTerminal(CardPaymentController& controller, CardChargeSheet& sheet,
                                                         AppProviders& providers);

}  // namespace vel
