/*
 * Joins the floor pages to the till: signals from the sync listener, the auto-free step and the
 * floor memory are relayed as this object's own, and calls are forwarded to the core or the table
 * order coordinator. Connection state, currency and kitchen mode are not cached here, so a page
 * gets the value of the moment it asks.
 */
#include "app_root/modules/tables_floor.h"

#include <QCoroTask>

#include "app_root/app_providers.h"
#include "core/currency/currency_cubit.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/realtime/sync_listener.h"
#include "features/sounds/pos_sound_service.h"
#include "features/tables/domain/table_auto_free.h"
#include "features/tables/presentation/table_order_coordinator.h"

namespace vel {

TillFloorPorts::TillFloorPorts(TillCore& core, std::shared_ptr<TablesRepo> repo, TableAutoFree& autoFree,
                               TableOrderCoordinator& coordinator)
    : core_(core), repo_(std::move(repo)), coordinator_(coordinator)
{
  // These are signal-to-signal links with this object as receiver; Qt drops them when either end
  // is destroyed, so there is no disconnect to keep in step.
  connect(&core.syncListener(), &SyncListener::orderDelta, this, &TablesFeed::orderDelta);
  connect(&autoFree, &TableAutoFree::freed, this, &TablesFeed::freed);
  connect(&memory_, &TablesMemory::changed, this, &FloorPorts::branchHasTablesChanged);
}

bool TillFloorPorts::live() { return core_.syncListener().active(); }

const CacheHelper& TillFloorPorts::prefs() const { return core_.prefs(); }

QString TillFloorPorts::currencyCode() const
{
  CurrencyCubit* currency = core_.providers().currencyCubit();
  // SAR, and two decimals below, stand in while there is no currency cubit.
  return currency ? currency->code() : QStringLiteral("SAR");
}

int TillFloorPorts::currencyDecimals() const
{
  CurrencyCubit* currency = core_.providers().currencyCubit();
  return currency ? currency->decimals() : 2;
}

bool TillFloorPorts::kitchenManual() { return core_.kitchenSend().isManual(); }

void TillFloorPorts::playTableSelect() { core_.sounds().playTableSelect(); }

void TillFloorPorts::openTable(const TableEntity& table, const std::optional<ZoneEntity>& zone)
{
  coordinator_.openTableForOrdering(table, zone);
}

}  // namespace vel
