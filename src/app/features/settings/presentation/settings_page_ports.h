#pragma once
// What the settings page reads and changes of the till: the owners of each
// setting (they store it, the page only shows and asks), the manager gate,
// whether a printer is set up, the change-PIN dialog, the update check and
// the maker's support addresses, which are configuration.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include "core/updates/app_update_cubit.h"
#include "features/settings/domain/settings_manager_gate.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class AppInfo;
class CacheHelper;
class CurrencyCubit;
class DeviceLock;
class KitchenSend;
class NavFeedback;
class PosSoundService;
class PosThemeController;
class SettingCubit;
class PosZoom;
class StoreCapabilities;
class TrainingMode;

class SettingsPagePorts : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  // The app-wide update check the about block shows.
  Q_PROPERTY(vel::AppUpdateCubit* appUpdateCubit READ appUpdateCubit CONSTANT)
 public:
  using QObject::QObject;
  AppUpdateCubit* appUpdateCubit() { return &appUpdate(); }
  virtual CacheHelper& prefs() = 0;
  virtual StoreCapabilities& capabilities() = 0;
  virtual DeviceLock& deviceLock() = 0;
  virtual TrainingMode& trainingMode() = 0;
  // The kitchen send whose mode the kitchen row switches.
  virtual KitchenSend& kitchenSend() = 0;
  // No kitchen screen is registered for the branch (its presence is known
  // as none); told by kitchenPresenceChanged.
  virtual bool noKitchenScreen() const = 0;
  // This device's paper kitchen tickets when the branch has no kitchen
  // screen: on unless switched off.
  virtual bool loadAutoWithoutKds() const = 0;
  virtual void saveAutoWithoutKds(bool on) = 0;
  virtual PosZoom& zoom() = 0;
  virtual PosThemeController& theme() = 0;
  // The PIN pads' key feedback ("pin_pad_feedback_v1").
  virtual bool keyFeedbackEnabled() const = 0;
  virtual void setKeyFeedback(bool on) = 0;
  virtual NavFeedback& navFeedback() = 0;
  virtual CurrencyCubit& currency() = 0;
  // The app-wide store profile and notifications switch.
  virtual SettingCubit& settings() = 0;
  // The till's sounds the sounds panel switches.
  virtual PosSoundService& sounds() = 0;
  // What this build knows about itself (the device page's version line).
  virtual const AppInfo& appInfo() const = 0;
  virtual AppUpdateCubit& appUpdate() = 0;
  virtual QCoro::Task<bool> requireManager(ManagerGateAsk ask) = 0;
  // A manager approved `permission` within the gate's unlock window.
  virtual bool managerUnlockedFor(const QString& permission) const = 0;
  // Leaving the settings pane drops every manager unlock.
  virtual void relock() = 0;
  virtual QCoro::Task<bool> printerConfigured() = 0;
  // The change-PIN dialog with no options.
  virtual void openChangePin() = 0;
  // Pushes a page of the till ("/change-password").
  virtual void push(const QString& location) = 0;
  // Leaves the page shown: back to the one below it, else to `fallback`.
  virtual void leave(const QString& fallback) = 0;
  virtual QString supportEmail() const = 0;
  // The host name only.
  virtual QString website() const = 0;

 signals:
  void kitchenPresenceChanged();
};

}  // namespace vel
