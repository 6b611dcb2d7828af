#include "features/home/presentation/main_screen_parts.h"

#include "features/home/domain/nav_badges.h"

namespace vel {

QString MainScreenParts::ordersBadgeText() const
{
  const OrdersBadge badge = ordersBadge(ordersUnseen(), pendingApprovals());
  return badge.shown ? badge.text : QString();
}

bool MainScreenParts::ordersBadgePulses() const { return ordersBadge(ordersUnseen(), pendingApprovals()).pulses; }

}  // namespace vel
