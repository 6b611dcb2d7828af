#pragma once
// The till's card payments as the root builds them, over a terminal the
// test sets: the ledger and the typed-slip store in the test's own
// preferences, the controller over them. The terminal is the current one
// and the one of its provider.
#include <memory>
#include <optional>

#include "features/card_terminal/card_payment_controller.h"
#include "features/card_terminal/manual_card_entry.h"
#include "memory_prefs.h"

namespace vtest {

class CardPaymentsRig final : public vel::CardTerminalSource, public vel::CardAttemptScope {
 public:
  explicit CardPaymentsRig(vel::CacheHelper& prefs, std::shared_ptr<vel::PaymentTerminal> terminal = nullptr)
      : terminal(std::move(terminal)), ledger(prefs), slips(std::make_shared<vel::ManualCardStore>(prefs)),
        entry(slips), cards(ledger, *this, *this, entry)
  {
  }
  std::shared_ptr<vel::PaymentTerminal> current() override { return terminal; }
  std::shared_ptr<vel::PaymentTerminal> forProvider(const QString& provider) override
  {
    return terminal && terminal->provider() == provider ? terminal : nullptr;
  }
  std::optional<QString> storeId() override { return std::nullopt; }
  std::optional<QString> shiftId() override { return std::nullopt; }

  std::shared_ptr<vel::PaymentTerminal> terminal;
  vel::CardPaymentLedger ledger;
  std::shared_ptr<vel::ManualCardStore> slips;
  vel::ManualCardEntry entry;
  vel::CardPaymentController cards;
};

}  // namespace vtest
