#include "app_root/modules/card_terminal_module.h"

#include "features/card_terminal/payment_terminal.h"

namespace vel {

CardTerminalModule::CardTerminalModule(TillCore& core)
    : TillModule(core), cardPayments_(core.cardPayments())
{
}

CardTerminalModule::~CardTerminalModule() = default;

}  // namespace vel
