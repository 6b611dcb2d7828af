#pragma once
// The header's status row: whether the landscape bar that carries it shows
// at all, and what its kitchen-display and live-link chips say.
#include <QtCore/QString>

#include "core/realtime/sync_listener.h"
#include "features/printing/scan/kitchen_presence_service.h"

namespace vel {

// Shown while the branch busy toggle is the cashier's to use, while a kitchen
// display is known to be there (reachable or not), or while the live link is
// degraded; an empty 48-pixel bar would only take room from the sale.
bool landscapeStatusBarShown(bool busyToggleAllowed, KitchenPresenceState presence, SyncHealth health);

// "online", "offline", or "" when the chip shows nothing (no kitchen display
// in use, or not known yet).
QString kitchenChipKind(KitchenPresenceState presence);

// The live-link chip's text, "" unless the link is degraded. English only for
// "en" (after legacy codes are mapped); every other language reads Arabic.
QString syncHealthChipText(SyncHealth health, const QString& languageCode);

}  // namespace vel
