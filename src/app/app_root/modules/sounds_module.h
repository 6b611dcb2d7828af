#pragma once
// The till's sounds as the cashier controls them: the quick mute (the
// core's, beside the sounds it silences; unmuted from the dashboard too,
// through the profile refresh) and the manager approval muting for good
// asks of the settings' gate (QML: QuickMute, QuickMuteGate), and the
// navigation keys' click with the product count preference (QML:
// NavFeedback), played by the core's sounds.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/modules/settings_module.h"
#include "app_root/till_core.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "features/sounds/pos_quick_mute.h"
#include "features/sounds/quick_sound_button.h"

namespace vel {

class SoundsModule final : public TillModule {
 public:
  SoundsModule(TillCore& core, SettingsModule& settings);
  ~SoundsModule() override;

  void everyModuleMade() override;

  PosQuickMute& quickMute() { return core_.quickMute(); }
  QuickMuteGate& quickMuteGate() { return *quickMuteGate_; }
  NavFeedback& navFeedback() { return *navFeedback_; }

 private:
  TillCore& core_;
  std::unique_ptr<QuickMuteGate> quickMuteGate_;
  std::unique_ptr<NavClickSound> navClick_;
  std::unique_ptr<NavFeedback> navFeedback_;
};

struct QuickMuteForeign {
  Q_GADGET
  QML_FOREIGN(vel::PosQuickMute)
  QML_NAMED_ELEMENT(QuickMute)
  QML_SINGLETON
 public:
  static PosQuickMute* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<PosQuickMute>(engine); }
};
struct QuickMuteGateForeign {
  Q_GADGET
  QML_FOREIGN(vel::QuickMuteGate)
  QML_NAMED_ELEMENT(QuickMuteGate)
  QML_SINGLETON
 public:
  static QuickMuteGate* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<QuickMuteGate>(engine); }
};
// The navigation keys' feedback the menu's views tick.
struct NavFeedbackForeign {
  Q_GADGET
  QML_FOREIGN(vel::NavFeedback)
  QML_NAMED_ELEMENT(NavFeedback)
  QML_SINGLETON
 public:
  static NavFeedback* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<NavFeedback>(engine); }
};

}  // namespace vel
