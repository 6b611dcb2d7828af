#pragma once
// The settings page as the till runs it (QML: SettingsTill): each setting's
// owner (the core's lock, training mode, zoom and theme, the PIN pads' key
// feedback, the navigation feedback, the store currency and the update
// check, the sounds), the store profile holder with what it asks of the
// push messages and the receipts' logo, the one manager gate, whether the
// till has a printer set up, the
// change-PIN dialog over every page, and the maker's support addresses,
// which are configuration (VELMORA_SUPPORT_EMAIL, VELMORA_PUBLIC_SITE_URL).
// Made after the modules it reads, so a module of its own beside the
// settings module.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/modules/auth_module.h"
#include "app_root/modules/notifications_module.h"
#include "app_root/modules/printing_module.h"
#include "app_root/modules/settings_module.h"
#include "app_root/modules/sounds_module.h"
#include "app_root/till_core.h"
#include "features/settings/presentation/settings_page_ports.h"

namespace vel {

class SettingsPageModule final : public TillModule {
 public:
  SettingsPageModule(TillCore& core, SettingsModule& settings, PrintingModule& printing, AuthModule& auth,
                     SoundsModule& sounds, NotificationsModule& notifications);
  ~SettingsPageModule() override;

  void everyModuleMade() override;
  void listSeams(RootSeams& out) const override;

  SettingsPagePorts& ports() { return *ports_; }
  // "support@" and the site's host, unless VELMORA_SUPPORT_EMAIL names
  // another address.
  static QString supportEmail();

 private:
  TillCore& core_;
  std::unique_ptr<SettingsPagePorts> ports_;
  std::shared_ptr<SettingCubitPorts> settingPorts_;
};

// What the settings page asks of the till.
struct SettingsTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::SettingsPagePorts)
  QML_NAMED_ELEMENT(SettingsTill)
  QML_SINGLETON
 public:
  static SettingsPagePorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<SettingsPagePorts>(engine); }
};

}  // namespace vel
