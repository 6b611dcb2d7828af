/*
 * Each function joins its adjacent literal pieces into one string at compile time, and
 * QStringLiteral stores the result in read-only data, so a call neither allocates nor translates.
 */
#include "core/utils/string_manager.h"

namespace vel {

QString StringManager::ordersNeedReviewBody()
{
  return QStringLiteral(
    "These orders were queued before a store switch and were not automatically assigned to avoid "
    "syncing them to the wrong store. Assign them to this store only if you're sure they belong to it.");
}

QString StringManager::assignOrdersConfirmBody()
{
  return QStringLiteral(
    "This will mark these orders as belonging to the currently signed-in store and make them "
    "eligible to sync. This cannot be undone.");
}

}  // namespace vel
