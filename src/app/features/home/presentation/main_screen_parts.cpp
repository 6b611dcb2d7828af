/*
 * Works out the badge and status-row values from the virtual sources on each call; nothing is
 * cached, so bindings follow a change only when badgesChanged or statusChanged is emitted.
 */
#include "features/home/presentation/main_screen_parts.h"

#include "core/i18n/app_i18n.h"
#include "features/home/domain/nav_badges.h"
#include "features/home/domain/status_pills.h"

namespace vel {

QString MainScreenPorts::ordersBadgeText() const
{
  const OrdersBadge badge = ordersBadge(ordersUnseen(), pendingApprovals());
  // A hidden badge is reported as an empty text.
  return badge.shown ? badge.text : QString();
}

bool MainScreenPorts::ordersBadgePulses() const { return ordersBadge(ordersUnseen(), pendingApprovals()).pulses; }

bool MainScreenPorts::statusBarShown() const
{
  return landscapeStatusBarShown(busyToggleAllowed(), kitchenPresence(), syncHealth());
}

QString MainScreenPorts::kitchenChip() const { return kitchenChipKind(kitchenPresence()); }

QString MainScreenPorts::syncHealthText() const
{
  return syncHealthChipText(syncHealth(), I18n::instance().language());
}

}  // namespace vel
