#pragma once
// The card payments through the store's terminal: each store's terminal
// settings, the registry that turns the signed-in store's settings into the
// terminal the card payments use, and the settings panel (QML:
// CardTerminalPanel) a manager opens from the devices screen's card
// terminal row.
#include <QtCore/QMetaObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/till_core.h"
#include "features/card_terminal/card_payment_controller.h"
#include "features/card_terminal/presentation/card_terminal_panel.h"
#include "features/card_terminal/sim_random.h"
#include "features/card_terminal/terminal_settings.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class SettingsModule;
class SimulatorTerminal;

// The terminal for each use, from the signed-in store's settings: the one
// simulated terminal of the till when the store's mode is the simulator
// (made at its first use, handed the current settings at every call), else
// the platform's (none on this build).
class TerminalRegistry {
 public:
  // `settings` and `prefs` outlive the registry.
  TerminalRegistry(TerminalSettings& settings, CacheHelper& prefs, std::shared_ptr<SimRandom> random,
                   std::shared_ptr<PaymentTerminal> platform);
  ~TerminalRegistry();

  // The terminal card payments go through now; none when there is none.
  std::shared_ptr<PaymentTerminal> current();
  // The terminal that serves earlier transactions of `provider` (the
  // simulator whatever the mode, the platform's by its name); none for any
  // other.
  std::shared_ptr<PaymentTerminal> forProvider(const QString& provider);

 private:
  std::shared_ptr<SimulatorTerminal> simulator(const TerminalConfig& config);

  TerminalSettings& settings_;
  CacheHelper& prefs_;
  std::shared_ptr<SimRandom> random_;
  std::shared_ptr<PaymentTerminal> platform_;
  std::shared_ptr<SimulatorTerminal> simulator_;
};

class CardTerminalModule final : public TillModule {
 public:
  CardTerminalModule(TillCore& core, SettingsModule& settings);
  ~CardTerminalModule() override;

  CardPaymentController& cardPayments() { return cardPayments_; }
  TerminalSettings& terminalSettings() { return *settings_; }
  TerminalRegistry& terminals() { return *registry_; }
  CardTerminalPanel& panel() { return *panel_; }

  void rootViewMade() override;

 private:
  // Hands the card payments the terminal of the store's settings now.
  void followSettings();

  // The core's: the order actions' reversal was made over it with the holders.
  CardPaymentController& cardPayments_;
  std::unique_ptr<TerminalSettings> settings_;
  std::unique_ptr<TerminalRegistry> registry_;
  std::unique_ptr<CardTerminalPanelPorts> panelPorts_;
  std::unique_ptr<CardTerminalPanel> panel_;
  std::shared_ptr<PaymentTerminal> handed_;
  QMetaObject::Connection followsStore_;
};

// The card terminal settings panel the app shell's sheet shows.
struct CardTerminalPanelForeign {
  Q_GADGET
  QML_FOREIGN(vel::CardTerminalPanel)
  QML_NAMED_ELEMENT(CardTerminalPanel)
  QML_SINGLETON
 public:
  static CardTerminalPanel* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<CardTerminalPanel>(engine); }
};

}  // namespace vel
