#include "app_root/modules/card_terminal_module.h"

#include <QCoroTask>

#include "app_root/modules/settings_module.h"
#include "core/helpers/cache_helper.h"
#include "core/routes/app_router.h"
#include "core/widgets/notices/app_notice.h"
#include "features/settings/domain/settings_manager_gate.h"

namespace vel {

namespace {

class TillCardTerminalPanelPorts final : public CardTerminalPanelPorts {
 public:
  explicit TillCardTerminalPanelPorts(SettingsManagerGate& gate) : gate_(gate) {}
  QCoro::Task<bool> managerGate(QString titleAr, QString titleEn, QString detailAr, QString detailEn) override
  {
    ManagerGateAsk ask;
    ask.titleAr = std::move(titleAr);
    ask.titleEn = std::move(titleEn);
    ask.detailAr = std::move(detailAr);
    ask.detailEn = std::move(detailEn);
    co_return co_await gate_.require(std::move(ask));
  }
  void notice(QString text) override { AppNotice::showGlobal(text, NoticeKind::error); }

 private:
  SettingsManagerGate& gate_;
};

}  // namespace

CardTerminalModule::CardTerminalModule(TillCore& core, SettingsModule& settings)
    : TillModule(core), tillCore_(core),
      panelPorts_(std::make_unique<TillCardTerminalPanelPorts>(settings.managerGate())),
      panel_(std::make_unique<CardTerminalPanel>(core.terminalSettings(), *panelPorts_))
{
  TerminalSettings* terminalSettings = &core.terminalSettings();
  // A change of the store's mode switches the card page between the
  // terminal and the typed slip.
  followsSettings_ = QObject::connect(terminalSettings, &TerminalSettings::changed, &core.cardPayments(),
                                      &CardPaymentController::changed);
  // A sign-in, a sign-out and a change of store all end on another page:
  // the next card payment goes through the new store's terminal.
  followsStore_ = QObject::connect(&core.router(), &AppRouter::locationChanged, terminalSettings,
                                   [terminalSettings, prefs = &core.prefs()] {
                                     if (prefs->isOpen()) (void)terminalSettings->config();
                                   });
  core.qml().put<CardTerminalPanel>(panel_.get());
}

CardTerminalModule::~CardTerminalModule()
{
  QObject::disconnect(followsStore_);
  QObject::disconnect(followsSettings_);
}

}  // namespace vel
