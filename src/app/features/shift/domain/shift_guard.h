#pragma once
// The till's one holder of the current shift. It keeps the shift in memory
// and in the preferences ("current_shift_data", the record's kept form), so
// that a restart or an offline start still knows which shift runs, and it
// answers what the till asks before money moves: is there a shift that can
// take payment, is the drawer being counted, does the till know its shift
// state at all ("current_shift_state_known", set once the back end's answer
// about the shift was heard), and does the store ask for a shift first.
//
// The root makes the till's one and hands it to its users: the placement
// and the offline sale, the shift footer, the sign-out question, the
// first-run gates and sheet, and the employee switch, which clears it when
// the user changes. Only the shift's own calls write it (persist, clear, a
// sync, a resume).
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

#include "features/shift/data/shift_repo.h"
#include "features/shift/domain/entities/shift_entity.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

class ShiftGuard : public QObject {
  Q_OBJECT

 public:
  static inline const QString kShiftKey = QStringLiteral("current_shift_data");
  static inline const QString kStateKnownKey = QStringLiteral("current_shift_state_known");

  // The shift is kept in `prefs` and asked of the back end through `repo`;
  // both outlive the guard.
  ShiftGuard(CacheHelper& prefs, ShiftRepo& repo, QObject* parent = nullptr);

  // The client the guard asks through, for the shift's forms.
  ShiftRepo& repo() const { return repo_; }

  // The shift in memory, else loadValidated's; none when that throws (the
  // corrupt preference is gone by then).
  std::optional<ShiftEntity> current();
  // Reads the preference again and replaces the shift in memory: none for
  // no or empty text, the shift for a readable one. Text that is not an
  // object, or a record that cannot be read or has no id, throws
  // CorruptShiftException once: the preference is removed at the same time.
  // A kept closed shift is returned as it is.
  std::optional<ShiftEntity> loadValidated();
  // The shift in memory and kept; completes when the store has written it.
  QCoro::Task<void> persist(ShiftEntity shift);
  // No shift in memory, none kept; whether the state is known stays.
  QCoro::Task<void> clear();
  // The back end's current shift, kept as it comes (or none kept when it
  // has none), and the state known from then on. On any failure (no
  // answer, an error reply, an unreadable record) the shift of current()
  // and nothing written: only a good answer without a shift clears it.
  QCoro::Task<std::optional<ShiftEntity>> syncFromBackend();
  // Back to selling from the count: the shift the back end answers (its
  // "shift", else the answer itself), kept and the state known, whatever
  // its status; none at once for an empty id or while a resume runs, and
  // none for an answer without a shift id. The call's failures are the
  // caller's.
  QCoro::Task<ShiftCall<std::optional<ShiftEntity>>> resume(QString shiftId);

  // A current shift with an id, open or being counted.
  bool hasActiveShift();
  bool hasOpenShift();
  bool inCount();
  // The back end's answer about the shift was heard (false when unset or
  // unreadable).
  bool stateKnown() const;
  // The signed-in store asks for an open shift ("require_open_shift");
  // false without a cached user or store, or when it cannot be read. Only
  // the first-run gate asks it.
  bool storeRequiresShift() const;
  // No active shift while the state is known: a paid sale may not go out.
  bool paymentBlockedNoShift();
  // The id of the current shift while it is active, none otherwise.
  std::optional<QString> activeShiftId();

 signals:
  // The shift in memory or the known state was written.
  void changed();

 private:
  // The shift in memory; whether it differs from the one held before.
  bool set(std::optional<ShiftEntity> shift);
  // The same, and the change told.
  void hold(std::optional<ShiftEntity> shift);

  CacheHelper& prefs_;
  ShiftRepo& repo_;
  std::optional<ShiftEntity> current_;
  bool resumeInFlight_ = false;
};

}  // namespace vel
