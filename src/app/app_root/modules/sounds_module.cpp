#include "app_root/modules/sounds_module.h"

#include <QtCore/QPointer>

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/session/entitlements_refresher.h"
#include "core/widgets/notices/app_notice.h"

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

// Muting for good needs a manager's approval; the settings subsystem's
// manager gate (which checks the PIN) is not part of this till yet, so
// nothing is approved and the cashier is told why.
class TillQuickMuteGate final : public QuickMuteGate {
 public:
  QCoro::Task<bool> requireManager(QString, QString) override
  {
    AppNotice::showGlobal(translate(QStringLiteral("quickSound.gateUnavailable")), NoticeKind::warning);
    co_return false;
  }
};

}  // namespace

SoundsModule::SoundsModule(TillCore& core)
    : TillModule(core),
      core_(core),
      quickMute_(std::make_unique<PosQuickMute>(core.prefs())),
      quickMuteGate_(std::make_unique<TillQuickMuteGate>()),
      navClick_(std::make_unique<TillNavClick>(core.sounds())),
      navFeedback_(std::make_unique<NavFeedback>(core.prefs(), *navClick_))
{
  core.qml().put<PosQuickMute>(quickMute_.get());
  core.qml().put<QuickMuteGate>(quickMuteGate_.get());
  core.qml().put<NavFeedback>(navFeedback_.get());
}

SoundsModule::~SoundsModule() = default;

void SoundsModule::everyModuleMade()
{
  core_.entitlements().addProfileListener(std::make_shared<QuickMuteProfileListener>(*quickMute_));
}

}  // namespace vel
