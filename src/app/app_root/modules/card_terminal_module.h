#pragma once
// The card payments through the store's terminal: the settings panel (QML:
// CardTerminalPanel) a manager opens from the devices screen's card
// terminal row, over the core's terminal settings, the registry that turns
// them into the terminal the card payments use, and the card payments
// themselves, which follow a change of the store's terminal.
#include <QtCore/QMetaObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/till_core.h"
#include "features/card_terminal/card_payment_controller.h"
#include "features/card_terminal/card_reconciliation.h"
#include "features/card_terminal/presentation/card_charge_sheet.h"
#include "features/card_terminal/presentation/card_reconciliation_sheet.h"
#include "features/card_terminal/presentation/card_terminal_panel.h"
#include "features/card_terminal/presentation/terminal_attention_panel.h"
#include "features/card_terminal/terminal_registry.h"
#include "features/card_terminal/terminal_settings.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class SettingsModule;

class CardTerminalModule final : public TillModule {
 public:
  CardTerminalModule(TillCore& core, SettingsModule& settings);
  ~CardTerminalModule() override;

  // The core's: the order actions' reversal and the placement's binding
  // were made over them with the holders.
  CardPaymentController& cardPayments() { return tillCore_.cardPayments(); }
  TerminalSettings& terminalSettings() { return tillCore_.terminalSettings(); }
  TerminalRegistry& terminals() { return tillCore_.terminals(); }
  CardTerminalPanel& panel() { return *panel_; }
  TerminalAttentionPanel& attention() { return *attention_; }
  // The sheet a card charge of the pay page runs in.
  CardChargeSheet& chargeSheet() { return *chargeSheet_; }
  // The sheet a shift close reconciles the card takings in.
  CardReconciliationSheet& reconciliationSheet() { return *reconSheet_; }

 private:
  TillCore& tillCore_;
  std::unique_ptr<CardTerminalPanelPorts> panelPorts_;
  std::unique_ptr<CardTerminalPanel> panel_;
  std::unique_ptr<TerminalAttentionPorts> attentionPorts_;
  std::unique_ptr<TerminalAttentionPanel> attention_;
  std::unique_ptr<CardChargeSheetPorts> chargeSheetPorts_;
  std::unique_ptr<CardChargeSheet> chargeSheet_;
  std::unique_ptr<CardReconciliationStore> reconStore_;
  std::unique_ptr<CardReconciliationSheetPorts> reconSheetPorts_;
  std::unique_ptr<CardReconciliationSheet> reconSheet_;
  QMetaObject::Connection followsStore_;
  QMetaObject::Connection followsSettings_;
  QMetaObject::Connection attentionFollowsLanguage_;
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

// The attention panel atop the card pay page.
struct TerminalAttentionForeign {
  Q_GADGET
  QML_FOREIGN(vel::TerminalAttentionPanel)
  QML_NAMED_ELEMENT(TerminalAttention)
  QML_SINGLETON
 public:
  static TerminalAttentionPanel* create(QQmlEngine* engine, QJSEngine*)
  {
    return servedToQml<TerminalAttentionPanel>(engine);
  }
};

// The card terminal sheet of a charge.
struct CardChargeSheetForeign {
  Q_GADGET
  QML_FOREIGN(vel::CardChargeSheet)
  QML_NAMED_ELEMENT(CardChargeSheet)
  QML_SINGLETON
 public:
  static CardChargeSheet* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<CardChargeSheet>(engine); }
};

// The card reconciliation sheet of a shift close.
struct CardReconciliationSheetForeign {
  Q_GADGET
  QML_FOREIGN(vel::CardReconciliationSheet)
  QML_NAMED_ELEMENT(CardReconciliationSheet)
  QML_SINGLETON
 public:
  static CardReconciliationSheet* create(QQmlEngine* engine, QJSEngine*)
  {
    return servedToQml<CardReconciliationSheet>(engine);
  }
};

}  // namespace vel
