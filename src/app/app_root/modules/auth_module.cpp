#include "app_root/modules/auth_module.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include "app_root/modules/auth_sign_in_ports.h"
#include "core/i18n/app_i18n.h"
#include "core/routes/app_router.h"
#include "core/session/device_lock.h"
#include "core/widgets/notices/app_notice.h"
#include "features/auth/domain/employee_switch.h"
#include "features/auth/presentation/pin_views/view_presenter.h"
#include "features/offline_sync/presentation/unsynced_sign_out_guard.h"
#include "features/shift/domain/shift_guard.h"

namespace vel {
namespace {

// The cashier's own sign-out ends on the sign-in screen, as a forced one does.
QCoro::Task<void> signOutAndShowSignIn(QPointer<AppProviders> providers, QPointer<AppRouter> router) {
  if (providers) co_await providers->layoutCubit()->logout();
  if (router && router->navigation().isMounted()) router->navigation().go(QStringLiteral("/LoginScreen"));
}

// The sign-out flow's view of the till: the offline queue's guard, the
// shift, the live cart and the platform's screen lock (none: the idle lock).
class TillLogoutPorts final : public LogoutPorts {
 public:
  TillLogoutPorts(AppProviders& providers, AppRouter& router, std::shared_ptr<UnsyncedSignOutGuard> guard,
                     std::function<void(QObject*)> lock)
      : providers_(&providers), router_(&router), guard_(std::move(guard)), lock_(std::move(lock)) {}

  QCoro::Task<bool> mayLeaveUnsyncedData(QQuickItem* context) override {
    const std::shared_ptr<UnsyncedSignOutGuard> guard = guard_;
    if (!guard) co_return true;
    co_return co_await guard->allowSignOut(context);
  }
  bool shiftOpen() override { return providers_ && providers_->shiftGuard().hasActiveShift(); }
  int liveCartItemCount() override { return providers_ ? providers_->orderDetailsCubit()->itemCount() : 0; }
  void signOut() override { signOutAndShowSignIn(providers_, router_); }
  void lockNow(QObject* context) override { lock_(context); }
  CacheHelper* prefs() override { return providers_ ? &providers_->prefs() : nullptr; }

 private:
  QPointer<AppProviders> providers_;
  QPointer<AppRouter> router_;
  std::shared_ptr<UnsyncedSignOutGuard> guard_;
  std::function<void(QObject*)> lock_;
};

// The account sheet's employee switch: the sign-in subsystem's switch on
// the root view's cart and main state; a cart that could not be parked
// stays, and the cashier is told.
class TillEmployeeSwitchPorts final : public EmployeeSwitchPorts {
 public:
  explicit TillEmployeeSwitchPorts(SignInPorts& ports) : ports_(&ports) {}
  QCoro::Task<void> parkOutgoingCart() override
  {
    QPointer<SignInPorts> ports = ports_;
    // The note and the parked cart go to the ports' store; without the ports
    // the till is going and there is nothing to hand over.
    if (!ports) co_return;
    const EmployeeSwitch::BeginResult result = co_await EmployeeSwitch::begin(ports->prefs(), ports->switchView());
    if (result == EmployeeSwitch::BeginResult::parkFailed)
      AppNotice::showGlobal(I18n::instance().text(QStringLiteral("auth.switchParkFailed")), NoticeKind::warning);
  }

 private:
  QPointer<SignInPorts> ports_;
};

}  // namespace

AuthModule::AuthModule(TillCore& core, OfflineSyncModule& offlineSync, HomeModule& home, SettingsModule& settings,
                       NotificationsModule& notifications)
    : TillModule(core),
      core_(core),
      signIn_(std::make_unique<TillSignInPorts>(
          core.providers(), core.realtime(), core.router(), core.theme(), home.cartPanel(),
          [home = &home, fcm = &notifications.fcm()] {
            home->followSignedInUser();
            (void)fcm->registerTokenWithBackend();
          }, core.sessionEnd(),
          // The sales the till's offline queue still holds.
          [sync = &offlineSync]() -> QCoro::Task<int> { return sync->keptOrderCount(); },
          [host = &settings.changePinHost()](QString title) { return host->changeByPassword(std::move(title)); })),
      // The keys' tones and the click through the till's audio, silent under
      // the quick mute; a desktop till has no haptics.
      pinPadFeedback_(std::make_unique<PinPadFeedback>(
          core.prefs(),
          PinPadFeedback::Effects{
              .systemClick = [audio = &core.audio()] { audio->systemClick(); },
              .haptic = {},
              .playTone = [tones = &core.pinTones()](const QString& key) { tones->play(key); },
              .quickMuted = [mute = QPointer<PosQuickMute>(&core.quickMute())] { return mute && mute->isMuted(); },
          })),
      signinLinks_(std::make_unique<SigninLinks>()),
      accountSwitch_(std::make_unique<EmployeeSwitchFlow>(
          core.prefs(), std::make_shared<TillEmployeeSwitchPorts>(*signIn_), core.router().navigation()))
{
  std::function<void(QObject*)> lock = core.platform().screenLock;
  if (!lock)
    lock = [idle = QPointer<DeviceLock>(&core.deviceLock())](QObject* context) {
      if (idle) idle->lockNow(QPointer<QObject>(context));
    };
  logout_ = std::make_unique<LogoutFlow>(
      std::make_shared<TillLogoutPorts>(core.providers(), core.router(), offlineSync.guard(), std::move(lock)),
      core.dialogs());
  core.qml().put<SignInPorts>(signIn_.get());
  core.qml().put<PinPadFeedback>(pinPadFeedback_.get());
  core.qml().put<SigninLinks>(signinLinks_.get());
  core.qml().put<EmployeeSwitchFlow>(accountSwitch_.get());
  core.qml().put<LogoutFlow>(logout_.get());
}

AuthModule::~AuthModule() = default;

void AuthModule::listSeams(RootSeams& out) const
{
  addSeam(out, "signInPorts.sessionEnd", signIn_->sessionEnd() == core_.sessionEnd());
  addSeam(out, "signInPorts.keptOrderCounter", static_cast<const TillSignInPorts&>(*signIn_).hasKeptOrderCounter());
  addSeam(out, "signInPorts.changePinByPassword", static_cast<const TillSignInPorts&>(*signIn_).hasPinChange());
  addSeam(out, "logout.services", logout_->services() != nullptr);
}

QCoro::Task<std::optional<bool>> AuthModule::branchSheet() { return showBranchSelectionSheet(); }

QCoro::Task<void> AuthModule::openShiftFirstSheet() { (void)co_await vel::showOpenShiftFirst(); }

}  // namespace vel
