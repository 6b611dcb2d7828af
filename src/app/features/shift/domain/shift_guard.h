#pragma once
// The till's knowledge of the current shift. Small form: what the sign-out
// confirmation asks of it (is a shift open, forget it); the shift subsystem
// brings the back-end sync.
#include <QtCore/QString>

namespace vel {

class ShiftGuard {
 public:
  static inline const QString kShiftKey = QStringLiteral("current_shift_data");
  static ShiftGuard& instance();
  // A known current shift whose status is "open" or "reconciliation".
  bool hasActiveShift() const;
  void clear();
};

}  // namespace vel
