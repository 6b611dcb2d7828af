#pragma once
// The settings' manager unlock as the till runs it: the one
// SettingsManagerGate over the till's manager approval prompt and HTTP
// helper, for every guarded action that asks a manager's PIN for a
// permission (the offline queue's discards and assignments among them),
// the pause of online orders over it, the scale settings page's view of
// the till's scale, and the change-PIN dialog over every page (QML:
// ChangePinHost), which the PIN screen's forgotten PIN opens too.
#include <memory>

#include "app_root/till_core.h"
#include "features/settings/presentation/branch_busy_toggle_state.h"
#include "features/settings/presentation/change_pin_host.h"
#include "features/settings/presentation/scale/scale_settings_model.h"

namespace vel {

class SettingsManagerGate;

class SettingsModule final : public TillModule {
 public:
  explicit SettingsModule(TillCore& core);
  ~SettingsModule() override;

  SettingsManagerGate& managerGate() { return *gate_; }
  ChangePinHost& changePinHost() { return *changePin_; }

 private:
  std::unique_ptr<SettingsManagerGate> gate_;
  std::unique_ptr<ScaleSettingsPorts> scalePorts_;
  std::unique_ptr<BranchPausePorts> pausePorts_;
  std::unique_ptr<PinChanger> pinChanger_;
  std::unique_ptr<ChangePinHost> changePin_;
};

// What the pause of online orders asks of the till.
struct BranchPausePortsForeign {
  Q_GADGET
  QML_FOREIGN(vel::BranchPausePorts)
  QML_NAMED_ELEMENT(BranchPausePorts)
  QML_SINGLETON
 public:
  static BranchPausePorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<BranchPausePorts>(engine); }
};

// The change-PIN dialog's host.
struct ChangePinHostForeign {
  Q_GADGET
  QML_FOREIGN(vel::ChangePinHost)
  QML_NAMED_ELEMENT(ChangePinHost)
  QML_SINGLETON
 public:
  static ChangePinHost* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<ChangePinHost>(engine); }
};

// What the scale settings page asks of the till.
struct ScaleSettingsPortsForeign {
  Q_GADGET
  QML_FOREIGN(vel::ScaleSettingsPorts)
  QML_NAMED_ELEMENT(ScaleSettingsPorts)
  QML_SINGLETON
 public:
  static ScaleSettingsPorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<ScaleSettingsPorts>(engine); }
};

}  // namespace vel
