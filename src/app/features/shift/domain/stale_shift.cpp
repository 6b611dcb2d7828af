/*
 * Measures a shift's age in full 24-hour spans, not calendar days, and words it for the screen.
 */
#include "features/shift/domain/stale_shift.h"

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"

namespace vel {

std::optional<int> staleShiftDays(const std::optional<ShiftEntity>& shift, const QDateTime& now)
{
  if (!shift || !shift->isActive() || !shift->openedAt || !shift->openedAt->isValid()) return std::nullopt;
  constexpr qint64 kDayMs = 86'400'000;
  // Both times are taken in UTC, and the division below drops the remainder: 23 hours gives none,
  // 47 hours 1, 48 hours 2.
  const qint64 open = shift->openedAt->toUTC().msecsTo(now.toUTC());
  if (open < kDayMs) return std::nullopt;
  return int(open / kDayMs);
}

std::optional<int> staleShiftDays(const std::optional<ShiftEntity>& shift) { return staleShiftDays(shift, Clock::now()); }

QString staleShiftMessage(int days, bool arabic)
{
  return translateOnScreen(arabic, QStringLiteral("shift.stale.message"), {QString::number(days)});
}

}  // namespace vel
