/*
 * Chooses the payment terminal at the moment of each call: the configuration is read again every
 * time, so a change of store or mode takes effect at the next lookup. Both lookups share one
 * lazily made simulator.
 */
#include "features/card_terminal/terminal_registry.h"

#include "features/card_terminal/simulator_terminal.h"
#include "features/card_terminal/terminal_settings.h"

namespace vel {

TerminalRegistry::TerminalRegistry(TerminalSettings& settings, CacheHelper& prefs, std::shared_ptr<SimRandom> random,
                                   std::shared_ptr<PaymentTerminal> platform)
    : settings_(settings), prefs_(prefs), random_(std::move(random)), platform_(std::move(platform))
{
}

TerminalRegistry::~TerminalRegistry() = default;

std::shared_ptr<SimulatorTerminal> TerminalRegistry::simulator(const TerminalConfig& config)
{
  // Later calls update the existing object, so a pointer handed out earlier and the one returned
  // now are the same simulator with the same configuration.
  if (!simulator_) simulator_ = std::make_shared<SimulatorTerminal>(prefs_, random_, config);
  else simulator_->setConfig(config);
  return simulator_;
}

std::shared_ptr<PaymentTerminal> TerminalRegistry::current()
{
  const TerminalConfig config = settings_.config();
  if (config.mode == TerminalMode::simulator) return simulator(config);
  return platform_;
}

std::shared_ptr<PaymentTerminal> TerminalRegistry::forProvider(const QString& provider)
{
  if (provider == u"simulator") return simulator(settings_.config());
  // The platform terminal may be null, so it is tested before its provider name is read.
  if (platform_ && platform_->provider() == provider) return platform_;
  return nullptr;
}

}  // namespace vel
