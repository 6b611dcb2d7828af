#include "app_root/modules/card_terminal_module.h"

#include <QCoroTask>

#include "app_root/modules/settings_module.h"
#include "core/helpers/cache_helper.h"
#include "core/routes/app_router.h"
#include "core/widgets/notices/app_notice.h"
#include "features/card_terminal/payment_terminal.h"
#include "features/card_terminal/simulator_terminal.h"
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

TerminalRegistry::TerminalRegistry(TerminalSettings& settings, CacheHelper& prefs, std::shared_ptr<SimRandom> random,
                                   std::shared_ptr<PaymentTerminal> platform)
    : settings_(settings), prefs_(prefs), random_(std::move(random)), platform_(std::move(platform))
{
}

TerminalRegistry::~TerminalRegistry() = default;

std::shared_ptr<SimulatorTerminal> TerminalRegistry::simulator(const TerminalConfig& config)
{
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
  if (platform_ && platform_->provider() == provider) return platform_;
  return nullptr;
}

CardTerminalModule::CardTerminalModule(TillCore& core, SettingsModule& settings)
    : TillModule(core), cardPayments_(core.cardPayments()),
      settings_(std::make_unique<TerminalSettings>(core.prefs())),
      registry_(std::make_unique<TerminalRegistry>(*settings_, core.prefs(), systemSimRandom(),
                                                   core.platform().cardTerminal)),
      panelPorts_(std::make_unique<TillCardTerminalPanelPorts>(settings.managerGate())),
      panel_(std::make_unique<CardTerminalPanel>(*settings_, *panelPorts_))
{
  handed_ = core.platform().cardTerminal;
  QObject::connect(settings_.get(), &TerminalSettings::changed, &cardPayments_, [this] { followSettings(); });
  // A sign-in, a sign-out and a change of store all end on another page:
  // the next card payment goes through the new store's terminal.
  followsStore_ = QObject::connect(&core.router(), &AppRouter::locationChanged, settings_.get(),
                                   [settings = settings_.get(), prefs = &core.prefs()] {
                                     if (prefs->isOpen()) (void)settings->config();
                                   });
  core.qml().put<CardTerminalPanel>(panel_.get());
}

CardTerminalModule::~CardTerminalModule() { QObject::disconnect(followsStore_); }

void CardTerminalModule::rootViewMade() { followSettings(); }

void CardTerminalModule::followSettings()
{
  std::shared_ptr<PaymentTerminal> terminal = registry_->current();
  if (terminal == handed_) return;
  handed_ = terminal;
  cardPayments_.setTerminal(std::move(terminal));
}

}  // namespace vel
