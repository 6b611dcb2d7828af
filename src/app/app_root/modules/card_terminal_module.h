#pragma once
// The card payments through the store's current terminal, the platform's
// (none on this build, so the card page takes the slip details).
#include <memory>

#include "app_root/till_core.h"
#include "features/card_terminal/card_payment_controller.h"

namespace vel {

class CardTerminalModule final : public TillModule {
 public:
  explicit CardTerminalModule(TillCore& core);
  ~CardTerminalModule() override;

  CardPaymentController& cardPayments() { return cardPayments_; }

 private:
  // The core's: the order actions' reversal was made over it with the holders.
  CardPaymentController& cardPayments_;
};

}  // namespace vel
