#pragma once
// The shift at the till: the one shift guard (QML: ShiftGuard) the sale's
// placement, the pay action, the footer, the sign-out, the employee switch
// and the first-run sheet read or clear, and the shift client under it
// (both made with the app-wide holders, since the order repository and the
// main state read the guard); the shift console's and the payment gate's
// ports (QML: ShiftConsolePorts) over the router, the navigation, the
// dialogs, the manager approvals and the offline queue; and the payment
// gate itself, which the pay action and the main screen's prompts and
// first-run warning pass through.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/modules/cart_module.h"
#include "app_root/modules/home_module.h"
#include "app_root/modules/offline_sync_module.h"
#include "app_root/till_core.h"
#include "features/shift/data/shift_repo.h"
#include "features/shift/domain/shift_guard.h"
#include "features/shift/presentation/shift_ports.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class ShiftPaymentGate;
class TillShiftPorts;

class ShiftModule final : public TillModule {
 public:
  ShiftModule(TillCore& core, HomeModule& home, CartModule& cart, OfflineSyncModule& offlineSync,
              CardTerminalModule& cards);
  ~ShiftModule() override;

  void listSeams(RootSeams& out) const override;

  ShiftGuard& guard() { return guard_; }
  ShiftRepo& client() { return client_; }
  ShiftConsolePorts& consolePorts();
  ShiftPaymentGate& paymentGate() { return *gate_; }

 private:
  ShiftRepo& client_;
  ShiftGuard& guard_;
  // Shared with the gate, which the pay action and the main screen hold.
  std::shared_ptr<TillShiftPorts> ports_;
  std::shared_ptr<ShiftPaymentGate> gate_;
};

// The till's one shift guard, for the views that show or open the shift.
struct ShiftGuardForeign {
  Q_GADGET
  QML_FOREIGN(vel::ShiftGuard)
  QML_NAMED_ELEMENT(ShiftGuard)
  QML_SINGLETON
 public:
  static ShiftGuard* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<ShiftGuard>(engine); }
};

// What the shift console asks of the till.
struct ShiftConsolePortsForeign {
  Q_GADGET
  QML_FOREIGN(vel::ShiftConsolePorts)
  QML_NAMED_ELEMENT(ShiftConsolePorts)
  QML_SINGLETON
 public:
  static ShiftConsolePorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<ShiftConsolePorts>(engine); }
};

}  // namespace vel
