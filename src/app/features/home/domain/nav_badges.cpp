/*
 * Turns counts, device statuses and store names into what the navigation shows, keeping no state.
 * The badge and the name take the first source that has something to show, while the devices dot
 * scans the list and stops at the first fault.
 */
#include "features/home/domain/nav_badges.h"

namespace vel {

QString navBadgeCount(int count) { return count >= 100 ? QStringLiteral("99+") : QString::number(count); }

OrdersBadge ordersBadge(int unseen, int pendingApprovals)
{
  // With 3 unseen and 120 approvals the badge pulses with "3"; with 0 and 120 it sits still with
  // "99+".
  if (unseen > 0) return {true, true, navBadgeCount(unseen)};
  if (pendingApprovals > 0) return {true, false, navBadgeCount(pendingApprovals)};
  return {};
}

DevicesDot devicesDot(const std::vector<PeripheralStatus>& statuses, KitchenPresenceState presence)
{
  // Stays false when every status is skipped, so an empty list gives nothing, not allWorking.
  bool counted = false;
  for (const auto& s : statuses) {
    switch (s.kind) {
      case PeripheralKind::pos:
      case PeripheralKind::weightLabel:
      case PeripheralKind::customerDisplay:
        continue;
      case PeripheralKind::kds:
        if (presence == KitchenPresenceState::none) continue;
        if (presence == KitchenPresenceState::offline) return DevicesDot::needsFixing;
        if (presence != KitchenPresenceState::unknown || s.health != PeripheralHealth::none) counted = true;
        continue;
      default:
        if (s.health == PeripheralHealth::none) continue;
        if (s.health == PeripheralHealth::error) return DevicesDot::needsFixing;
        counted = true;
    }
  }
  return counted ? DevicesDot::allWorking : DevicesDot::nothing;
}

QString devicesDotName(DevicesDot dot)
{
  switch (dot) {
    case DevicesDot::allWorking: return QStringLiteral("ok");
    case DevicesDot::needsFixing: return QStringLiteral("warn");
    case DevicesDot::nothing: break;
  }
  return {};
}

QString navStoreName(bool arabic, const std::optional<QString>& nameAr, const std::optional<QString>& nameEn)
{
  // Trimmed before the test, so a name of blanks counts as missing and the other language is used.
  const QString ar = nameAr.value_or(QString()).trimmed();
  const QString en = nameEn.value_or(QString()).trimmed();
  if (arabic) return ar.isEmpty() ? en : ar;
  return en.isEmpty() ? ar : en;
}

}  // namespace vel
