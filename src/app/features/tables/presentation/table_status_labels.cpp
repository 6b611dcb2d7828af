/*
 * Maps table and order statuses to translated words and badge looks with plain, stateless lookups.
 * Both table lookups treat whatever is neither reserved nor occupied as free.
 */
#include "features/tables/presentation/table_status_labels.h"

#include "core/i18n/app_i18n.h"

namespace vel {

QString translateTableStatus(TableStatus status)
{
  // Listing every value without a default lets a compiler warn when a new status is added here.
  switch (status) {
    case TableStatus::reserved: return translate(QStringLiteral("tablesMap.reserved"));
    case TableStatus::occupied: return translate(QStringLiteral("tablesMap.busy"));
    case TableStatus::available: break;
  }
  return translate(QStringLiteral("tablesMap.free"));
}

AppBadgeVariant cartOrderStatusBadgeVariant(const QString& status)
{
  if (status == u"placed") return AppBadgeVariant::primary;
  if (status == u"preparing") return AppBadgeVariant::warning;
  if (status == u"served" || status == u"completed") return AppBadgeVariant::success;
  if (status == u"canceled") return AppBadgeVariant::danger;
  // An empty or unknown status also ends here, so a new order status needs its own line above to
  // get a colour.
  return AppBadgeVariant::neutral;
}

AppBadgeVariant tableStatusBadgeVariant(TableStatus status)
{
  switch (status) {
    case TableStatus::occupied: return AppBadgeVariant::warning;
    case TableStatus::reserved: return AppBadgeVariant::primary;
    case TableStatus::available: break;
  }
  return AppBadgeVariant::success;
}

}  // namespace vel
