#pragma once
// A shift left open for a day or more puts the sales of several days into
// one Z-report: the rule that tells such a shift, and the sentence that says
// so.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

#include "features/shift/domain/entities/shift_entity.h"

namespace vel {

// The whole days an active shift with an opened-at time has been open at
// `now`, at least 1; none below one day, for no shift, a shift that is not
// active or one without an opened-at time.
std::optional<int> staleShiftDays(const std::optional<ShiftEntity>& shift, const QDateTime& now);
// The same at the clock's now.
std::optional<int> staleShiftDays(const std::optional<ShiftEntity>& shift);

// "This shift has been open for N day(s) — …" in Arabic or English.
QString staleShiftMessage(int days, bool arabic);

}  // namespace vel
