#pragma once
#include <QtCore/QString>

#include <memory>

#include "features/card_terminal/card_payment_controller.h"
#include "features/card_terminal/payment_terminal.h"
#include "features/card_terminal/sim_random.h"

namespace vel {

class CacheHelper;
class SimulatorTerminal;
class TerminalSettings;
struct TerminalConfig;

// The terminal for each use, from the signed-in store's settings: the one
// simulated terminal of the till when the store's mode is the simulator
// (made at its first use, handed the current settings at every call), else
// the platform's (none on this build).
class TerminalRegistry final : public CardTerminalSource {
 public:
  // `settings` and `prefs` outlive the registry.
  TerminalRegistry(TerminalSettings& settings, CacheHelper& prefs, std::shared_ptr<SimRandom> random,
                   std::shared_ptr<PaymentTerminal> platform);
  ~TerminalRegistry() override;

  // The terminal card payments go through now; none when there is none.
  std::shared_ptr<PaymentTerminal> current() override;
  // The terminal that serves earlier transactions of `provider` (the
  // simulator whatever the mode, the platform's by its name); none for any
  // other.
  std::shared_ptr<PaymentTerminal> forProvider(const QString& provider) override;

 private:
  std::shared_ptr<SimulatorTerminal> simulator(const TerminalConfig& config);

  TerminalSettings& settings_;
  CacheHelper& prefs_;
  std::shared_ptr<SimRandom> random_;
  std::shared_ptr<PaymentTerminal> platform_;
  std::shared_ptr<SimulatorTerminal> simulator_;
};

}  // namespace vel
