#include "app_root/modules/sounds_module.h"

#include <QtCore/QPointer>

#include <QCoroTask>

#include "core/session/entitlements_refresher.h"
#include "features/settings/domain/settings_manager_gate.h"

namespace vel {
namespace {

// The navigation keys' click, played by the core's sounds.
class TillNavClick final : public NavClickSound {
 public:
  explicit TillNavClick(PosSoundService& sounds) : sounds_(&sounds) {}
  void playClick() override
  {
    if (sounds_) sounds_->playClick();
  }

 private:
  QPointer<PosSoundService> sounds_;
};

// Muting for good, the new-order alarm too, needs a manager's PIN: the
// settings' manager gate asks it, for its default permission.
class TillQuickMuteGate final : public QuickMuteGate {
 public:
  explicit TillQuickMuteGate(SettingsManagerGate& gate) : gate_(gate) {}
  QCoro::Task<bool> requireManager(QString titleAr, QString titleEn) override
  {
    ManagerGateAsk ask;
    ask.titleAr = std::move(titleAr);
    ask.titleEn = std::move(titleEn);
    co_return co_await gate_.require(std::move(ask));
  }

 private:
  SettingsManagerGate& gate_;
};

}  // namespace

SoundsModule::SoundsModule(TillCore& core, SettingsModule& settings)
    : TillModule(core),
      core_(core),
      quickMuteGate_(std::make_unique<TillQuickMuteGate>(settings.managerGate())),
      navClick_(std::make_unique<TillNavClick>(core.sounds())),
      navFeedback_(std::make_unique<NavFeedback>(core.prefs(), *navClick_))
{
  core.qml().put<PosQuickMute>(&core.quickMute());
  core.qml().put<QuickMuteGate>(quickMuteGate_.get());
  core.qml().put<NavFeedback>(navFeedback_.get());
}

SoundsModule::~SoundsModule() = default;

void SoundsModule::everyModuleMade()
{
  core_.entitlements().addProfileListener(std::make_shared<QuickMuteProfileListener>(core_.quickMute()));
}

}  // namespace vel
