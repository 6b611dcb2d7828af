#pragma once
// The kitchen screens' LAN link in the running till: the core's hub (QML:
// LanLink), which the devices screen's kitchen screens card switches, shows
// and gives a new code, and which the main screen starts and ends with the
// signed-in period.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include "app_root/till_core.h"
#include "core/lan_link/lan_hub.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class LanLinkModule final : public TillModule {
 public:
  explicit LanLinkModule(TillCore& core);
  ~LanLinkModule() override;

  LanHub& hub() { return hub_; }

 private:
  LanHub& hub_;
};

// The hub the devices screen's LAN card reads and drives.
struct LanLinkForeign {
  Q_GADGET
  QML_FOREIGN(vel::LanHub)
  QML_NAMED_ELEMENT(LanLink)
  QML_SINGLETON
 public:
  static LanHub* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<LanHub>(engine); }
};

}  // namespace vel
