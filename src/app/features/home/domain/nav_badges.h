#pragma once
// What the navigation's small live indicators show, decided from their
// sources: the orders badge, the devices dot and the store name label.
#include <QtCore/QString>

#include <optional>
#include <vector>

#include "features/printing/scan/kitchen_presence_service.h"
#include "features/printing/scan/peripheral_status.h"

namespace vel {

// A count as a badge writes it: "99+" from 100 on.
QString navBadgeCount(int count);

struct OrdersBadge {
  bool shown = false;
  // The unseen orders pulse; the pending approvals sit still.
  bool pulses = false;
  QString text;
  bool operator==(const OrdersBadge&) const = default;
};
// Unseen orders first; the pending approvals only while none is unseen.
OrdersBadge ordersBadge(int unseen, int pendingApprovals);

enum class DevicesDot { nothing, allWorking, needsFixing };
DevicesDot devicesDot(const std::vector<PeripheralStatus>& statuses, KitchenPresenceState presence);
QString devicesDotName(DevicesDot dot);  // "", "ok", "warn"

// The store's name for the header in the interface's language, falling
// back to the other one; empty when neither is set.
QString navStoreName(bool arabic, const std::optional<QString>& nameAr, const std::optional<QString>& nameEn);

}  // namespace vel
