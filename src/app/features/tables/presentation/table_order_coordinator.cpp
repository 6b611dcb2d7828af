/*
 * Moves a table's order between the table order holder and the cart, which it reaches through the
 * ports. Opening a table starts the following of the holder, loads the order and fills the cart
 * without merging; from then on a moved lastRefreshedAt can lead to a merging sync. The loading
 * tasks are static and take guarded pointers, because this object or the holder can be destroyed
 * while they wait.
 */
#include "features/tables/presentation/table_order_coordinator.h"

#include <QCoroTask>

namespace vel {

TableOrderCoordinatorPorts::~TableOrderCoordinatorPorts() = default;

TableOrderCoordinator::TableOrderCoordinator(TableOrderCoordinatorPorts& ports, QObject* parent)
    : QObject(parent), ports_(&ports)
{
}

void TableOrderCoordinator::follow()
{
  TableOrderCubit* tableOrder = holder();
  // Without a holder the flag stays false, so a later call can still connect; once it is set, a
  // repeat call adds no second connection.
  if (following_ || !tableOrder) return;
  following_ = true;
  lastRefreshed_ = tableOrder->state().lastRefreshedAt;
  connect(tableOrder, &CubitBase::stateChanged, this, &TableOrderCoordinator::onTableOrderChanged);
  connect(ports_, &TableOrderCoordinatorPorts::placementOutcome, this, &TableOrderCoordinator::onPlacement);
  ports_->followPlacements();
}

bool TableOrderCoordinator::isFinished(const std::optional<Orders>& order)
{
  if (!order || !order->status) return false;
  const QString& s = *order->status;
  return s == u"completed" || s == u"canceled" || s == u"rejected" || s == u"delivered";
}

QCoro::Task<void> TableOrderCoordinator::openTableForOrdering(TableEntity table, std::optional<ZoneEntity> zone)
{
  co_await runOpen(QPointer<TableOrderCoordinator>(this), holder(), std::move(table), std::move(zone));
}

QCoro::Task<void> TableOrderCoordinator::runOpen(QPointer<TableOrderCoordinator> self, QPointer<TableOrderCubit> holder,
                                                 TableEntity table, std::optional<ZoneEntity> zone)
{
  if (!self || !holder || !self->ports_) co_return;
  self->follow();
  self->ports_->enterTableMode(table.id);
  co_await holder->openTableOrder(std::move(table), std::move(zone));
  if (!self || !holder || !self->ports_) co_return;
  const TableOrderState& s = holder->state();
  // Also after a failed load: the cart serves the table, with no lines.
  if (s.selectedTable) self->ports_->fillCart(s.activeOrder, *s.selectedTable, false);
  self->ports_->showSalePage();
}

void TableOrderCoordinator::clearTableOrderForMenuTab()
{
  TableOrderCubit* tableOrder = holder();
  if (!tableOrder) return;
  tableOrder->clear();
  ports_->resetToTakeaway();
  ports_->clearCartTableContext();
}

void TableOrderCoordinator::dropClosedOrder()
{
  if (ports_) ports_->dropServerOrderLines();
}

void TableOrderCoordinator::applyAppendedRound(const std::optional<Orders>& order)
{
  TableOrderCubit* tableOrder = holder();
  if (!order || !tableOrder || !tableOrder->state().selectedTable) return;
  // Filled before the holder is updated: the update moves lastRefreshedAt, which can set off a
  // merging sync, and by then the cart already holds exactly the order's lines.
  ports_->fillCart(order, *tableOrder->state().selectedTable, false);
  tableOrder->updateActiveOrderLocally(order);
}

QCoro::Task<void> TableOrderCoordinator::reloadBillAfterRound()
{
  co_await runReload(QPointer<TableOrderCoordinator>(this), holder());
}

QCoro::Task<void> TableOrderCoordinator::runReload(QPointer<TableOrderCoordinator> self,
                                                   QPointer<TableOrderCubit> holder)
{
  if (!holder || !holder->state().selectedTable) co_return;
  co_await holder->refresh();
  if (!self || !holder || !self->ports_ || !self->ports_->screenShown()) co_return;
  const TableOrderState& s = holder->state();
  if (!s.selectedTable || !s.activeOrder || !s.activeOrder->id) co_return;
  // The cart may have moved to another order during the reload, and a fill without merging would
  // replace its lines.
  if (*s.activeOrder->id != self->ports_->cartServerOrderId()) co_return;
  self->ports_->fillCart(s.activeOrder, *s.selectedTable, false);
}

QCoro::Task<void> TableOrderCoordinator::continueOpenTableOrder()
{
  co_await runContinue(QPointer<TableOrderCoordinator>(this), holder());
}

QCoro::Task<void> TableOrderCoordinator::runContinue(QPointer<TableOrderCoordinator> self,
                                                     QPointer<TableOrderCubit> holder)
{
  if (!holder || !holder->state().selectedTable) co_return;
  co_await holder->refresh();
  if (!self || !self->ports_ || !self->ports_->screenShown()) co_return;
  // Needed after a failed refresh too: that leaves lastRefreshedAt alone and so sets off no sync
  // itself. The cart is then merged with the order still held.
  self->syncCartFromTableOrder();
}

void TableOrderCoordinator::syncCartFromTableOrder()
{
  TableOrderCubit* tableOrder = holder();
  if (!tableOrder) return;
  const TableOrderState& s = tableOrder->state();
  if (!s.selectedTable || !s.isTableOrder) return;
  if (ports_->cartTableId() != s.selectedTable->id) return;
  // No order, or one without a status, does not count as finished, so the fill still runs.
  if (isFinished(s.activeOrder)) return;
  ports_->fillCart(s.activeOrder, *s.selectedTable, true);
}

void TableOrderCoordinator::onTableOrderChanged()
{
  TableOrderCubit* tableOrder = holder();
  if (!tableOrder) return;
  const TableOrderState& s = tableOrder->state();
  // Taken on each state change, before the conditions, so the comparison is with the state just
  // before. A move from 12:00:00 to 12:00:30 syncs; a change of the error text alone does not. A
  // first load has no previous time and is left to runOpen's fill.
  const std::optional<QDateTime> previous = std::exchange(lastRefreshed_, s.lastRefreshedAt);
  if (s.selectedTable && s.isTableOrder && previous && s.lastRefreshedAt != previous) syncCartFromTableOrder();
}

void TableOrderCoordinator::onPlacement(TablePlacementOutcome outcome)
{
  // The tasks are not awaited: a QCoro task starts at once and runs on after its handle is
  // dropped.
  switch (outcome) {
    case TablePlacementOutcome::tableHasOpenOrder: continueOpenTableOrder(); break;
    case TablePlacementOutcome::roundPaymentFailed: reloadBillAfterRound(); break;
    case TablePlacementOutcome::tableClosed: dropClosedOrder(); break;
  }
}

}  // namespace vel
