/*
 * Decides whether the landscape status bar shows and what its chips say. The bar's rule asks
 * kitchenChipKind instead of testing the presence itself, so a kitchen chip with something to show
 * brings the bar with it.
 */
#include "features/home/domain/status_pills.h"

#include "core/i18n/locale_rules.h"

namespace vel {

bool landscapeStatusBarShown(bool busyToggleAllowed, KitchenPresenceState presence, SyncHealth health)
{
  return busyToggleAllowed || !kitchenChipKind(presence).isEmpty() || health == SyncHealth::degraded;
}

QString kitchenChipKind(KitchenPresenceState presence)
{
  // There is no default case, so a compiler can warn when a new state is left out.
  switch (presence) {
    case KitchenPresenceState::online: return QStringLiteral("online");
    case KitchenPresenceState::offline: return QStringLiteral("offline");
    case KitchenPresenceState::none:
    case KitchenPresenceState::unknown: break;
  }
  return {};
}

QString syncHealthChipText(SyncHealth health, const QString& languageCode)
{
  if (health != SyncHealth::degraded) return {};
  if (mapLegacyLanguageCode(languageCode) == u"en") return QStringLiteral("Live link down · auto-updating");
  return QString::fromUtf8("الاتصال المباشر مقطوع · بنحدّث تلقائي");
}

}  // namespace vel
