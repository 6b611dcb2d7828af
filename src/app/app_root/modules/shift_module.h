#pragma once
// The shift at the till: the one shift guard (QML: ShiftGuard) the sale's
// placement, the pay action, the footer, the sign-out, the employee switch
// and the first-run sheet read or clear, and the shift client under it. Both
// are made with the app-wide holders, since the order repository and the
// main state read the guard; the module names them for QML and lists them.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include "app_root/till_core.h"
#include "features/shift/data/shift_repo.h"
#include "features/shift/domain/shift_guard.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class ShiftModule final : public TillModule {
 public:
  explicit ShiftModule(TillCore& core);
  ~ShiftModule() override;

  ShiftGuard& guard() { return guard_; }
  ShiftRepo& client() { return client_; }

 private:
  ShiftRepo& client_;
  ShiftGuard& guard_;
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

}  // namespace vel
