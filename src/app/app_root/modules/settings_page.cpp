/*
 * Gives the settings page one object to talk to, which forwards each question to the core, the
 * app-wide holders or the module that owns the setting, and keeps no setting of its own. A second
 * adapter serves the settings holder with the push message switch and the logo cache. The page's
 * ports are registered with QML in the constructor, while the holder's ports are handed over
 * later, in everyModuleMade. The support address is worked out from the environment on each call.
 */
#include "app_root/modules/settings_page.h"

#include <QCoroTask>

#include "app_root/app_providers.h"
#include "core/env/app_environment.h"
#include "core/routes/app_router.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "features/printing/services/store_logo_cache.h"
#include "features/settings/domain/settings_manager_gate.h"
#include "features/settings/presentation/change_pin_host.h"

namespace vel {

namespace {

class TillSettingsPage final : public SettingsPagePorts {
 public:
  TillSettingsPage(TillCore& core, SettingsModule& settings, PrintingModule& printing, AuthModule& auth,
                   SoundsModule& sounds)
      : core_(core), settings_(settings), printing_(printing), auth_(auth), sounds_(sounds)
  {
    // One signal feeds the other, so a change of kitchen presence reaches the page without the
    // page knowing the service. With this object as receiver, the connection ends when it is
    // destroyed.
    connect(&printing_.kitchenPresence(), &KitchenPresenceService::presenceChanged, this,
            &SettingsPagePorts::kitchenPresenceChanged);
  }
  CacheHelper& prefs() override { return core_.prefs(); }
  StoreCapabilities& capabilities() override { return core_.capabilities(); }
  DeviceLock& deviceLock() override { return core_.deviceLock(); }
  TrainingMode& trainingMode() override { return core_.trainingMode(); }
  KitchenSend& kitchenSend() override { return core_.kitchenSend(); }
  bool noKitchenScreen() const override
  {
    // Only the state `none` answers true; every other state answers false.
    return printing_.kitchenPresence().current() == KitchenPresenceState::none;
  }
  bool loadAutoWithoutKds() const override { return printing_.kitchenPresence().loadAutoWithoutKds(); }
  void saveAutoWithoutKds(bool on) override { printing_.kitchenPresence().saveAutoWithoutKds(on); }
  PosZoom& zoom() override { return core_.posZoom(); }
  PosThemeController& theme() override { return core_.theme(); }
  bool keyFeedbackEnabled() const override { return auth_.pinPadFeedback().enabled(); }
  void setKeyFeedback(bool on) override { auth_.pinPadFeedback().setEnabled(on); }
  NavFeedback& navFeedback() override { return sounds_.navFeedback(); }
  // The currency, update and settings holders come as pointers and are dereferenced at once, so
  // the providers must have made them before the page asks.
  CurrencyCubit& currency() override { return *core_.providers().currencyCubit(); }
  AppUpdateCubit& appUpdate() override { return *core_.providers().appUpdateCubit(); }
  SettingCubit& settings() override { return *core_.providers().settingCubit(); }
  PosSoundService& sounds() override { return core_.sounds(); }
  const AppInfo& appInfo() const override { return core_.providers().appInfo(); }
  QCoro::Task<bool> requireManager(ManagerGateAsk ask) override
  {
    // The same gate answers the unlock question and the relock below, so the three work on one
    // unlock state, shared with the other users of the settings module's gate.
    co_return co_await settings_.managerGate().require(std::move(ask));
  }
  bool managerUnlockedFor(const QString& permission) const override
  {
    return settings_.managerGate().isUnlockedFor(permission);
  }
  void relock() override { settings_.managerGate().relock(); }
  QCoro::Task<bool> printerConfigured() override { return printing_.printerConfigured(); }
  void openChangePin() override { settings_.changePinHost().open(); }
  void push(const QString& location) override { core_.router().push(location); }
  void leave(const QString& fallback) override
  {
    // A page pushed over another goes back to the one beneath. A page that is the first route has
    // nothing to pop and goes to the fallback instead.
    AppRouter& router = core_.router();
    if (router.canPop()) router.pop();
    else router.go(fallback);
  }
  QString supportEmail() const override { return SettingsPageModule::supportEmail(); }
  QString website() const override { return PublicSite::domain(); }

 private:
  TillCore& core_;
  SettingsModule& settings_;
  PrintingModule& printing_;
  AuthModule& auth_;
  SoundsModule& sounds_;
};

// The settings holder's switch of push messages, and the fetched logo
// kept for the receipts.
class TillSettingCubitPorts final : public SettingCubitPorts {
 public:
  TillSettingCubitPorts(NotificationsModule& notifications, PrintingModule& printing)
      : notifications_(notifications), printing_(printing) {}
  QCoro::Task<void> setNotificationsEnabled(bool on) override
  {
    co_await notifications_.fcm().setNotificationsEnabled(on);
  }
  void precacheStoreLogo(const QString& logo) override
  {
    // The cache may be absent, and then the logo is passed over without a message.
    if (const std::shared_ptr<StoreLogoCache> cache = printing_.storeLogoCache()) cache->precache(logo);
  }

 private:
  NotificationsModule& notifications_;
  PrintingModule& printing_;
};

}  // namespace

// The page's ports have one owner, this module. The settings holder's ports are shared, because
// the app providers are given them too.
SettingsPageModule::SettingsPageModule(TillCore& core, SettingsModule& settings, PrintingModule& printing,
                                       AuthModule& auth, SoundsModule& sounds, NotificationsModule& notifications)
    : TillModule(core),
      core_(core),
      ports_(std::make_unique<TillSettingsPage>(core, settings, printing, auth, sounds)),
      settingPorts_(std::make_shared<TillSettingCubitPorts>(notifications, printing))
{
  core.qml().put<SettingsPagePorts>(ports_.get());
}

SettingsPageModule::~SettingsPageModule() = default;

// Runs as a step after construction; until then the providers have not been given these ports by
// this module.
void SettingsPageModule::everyModuleMade() { core_.providers().setSettingPorts(settingPorts_); }

void SettingsPageModule::listSeams(RootSeams& out) const
{
  // Asks the providers rather than looking at settingPorts_, which is set from construction on and
  // would not show whether the handover took place.
  addSeam(out, "AppProviders.settingPorts", core_.providers().hasSettingPorts());
}

QString SettingsPageModule::supportEmail()
{
  // Trimming comes before the test for empty, so a variable holding three spaces counts as unset
  // and gives "support@" with the site's domain.
  const QString configured = qEnvironmentVariable("VELMORA_SUPPORT_EMAIL").trimmed();
  return configured.isEmpty() ? QStringLiteral("support@") + PublicSite::domain() : configured;
}

}  // namespace vel
