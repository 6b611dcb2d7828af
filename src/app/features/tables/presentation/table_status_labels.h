#pragma once
// The words for a table's status and the badge look of an order's status,
// shared by the table screens.
#include <QtCore/QString>

#include "core/widgets/display/app_badge_variant.h"
#include "features/tables/domain/entities/floor_records.h"

namespace vel {

QString translateTableStatus(TableStatus status);
// The status compared exactly: "Placed" is neutral.
AppBadgeVariant cartOrderStatusBadgeVariant(const QString& status);
// The table status badge: busy warns, reserved is primary, free succeeds.
AppBadgeVariant tableStatusBadgeVariant(TableStatus status);

}  // namespace vel
