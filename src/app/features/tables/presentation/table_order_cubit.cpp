/*
 * Loads the order of one selected table and keeps it fresh through a timer, matching deltas and
 * direct calls, which meet in refresh(). Each load copies the state after its last wait, changes
 * that copy and emits it whole, so changes made meanwhile are kept. An epoch number, raised by
 * opening, clearing and closing, tells a finished load whether its result is still wanted. Polling
 * starts after a successful open and stops on the next open, a clear or a close.
 */
#include "features/tables/presentation/table_order_cubit.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include <exception>

#include "core/realtime/sync_listener.h"
#include "core/utils/json_readers.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

namespace {

// The cashier's words for a failed read, whatever the read threw.
QString tableOrderErrorText(const std::exception_ptr& error)
{
  try {
    std::rethrow_exception(error);
  } catch (const OrderFetchFailed& e) {
    // An exception that carries no failure falls out of the handler to the general text below.
    if (e.failure) return AppNotice::messageFor(*e.failure);
  } catch (const TablesRequestFailed& e) {
    if (e.failure) return AppNotice::messageFor(*e.failure);
  } catch (...) {
  }
  return AppNotice::messageForText(std::nullopt);
}

ZoneEntity zoneOfSelection(const SelectedTableModel& s)
{
  ZoneEntity z;
  z.id = s.zoneId;
  z.nameEn = s.zoneNameEn;
  z.nameAr = s.zoneNameAr;
  return z;
}

}  // namespace

TableOrderCubit::TableOrderCubit(std::shared_ptr<TableOrderRepository> repo, QObject* parent)
    : Cubit(TableOrderState{}, parent), repo_(std::move(repo))
{
  poll_.setInterval(kPollMs);
  connect(&poll_, &ClockTimer::timeout, this, &TableOrderCubit::onTick);
}

TableOrderCubit::~TableOrderCubit() = default;

QCoro::Task<std::optional<Orders>> TableOrderCubit::loadOrderForTable(std::shared_ptr<TableOrderRepository> repo,
                                                                       TableEntity table)
{
  // An id that finds no order falls through to the status check. An occupied table is then asked
  // for its active order; a table with no id that is not occupied gets none without any request.
  if (table.activeOrderId && !table.activeOrderId->isEmpty()) {
    std::optional<Orders> byId = co_await repo->getOrderById(*table.activeOrderId);
    if (byId) co_return byId;
  }
  if (table.status == TableStatus::occupied) co_return co_await repo->getTableActiveOrder(table.id);
  co_return std::nullopt;
}

QCoro::Task<void> TableOrderCubit::openTableOrder(TableEntity table, std::optional<ZoneEntity> zone)
{
  stopPolling();
  const quint64 epoch = ++epoch_;
  TableOrderState s = state();
  s.status = TableOrderStatus::loading;
  s.isTableOrder = true;
  s.selectedTable = SelectedTableModel::fromEntities(table, zone);
  s.errorMessage.reset();
  // Dropped at once, so the previous table's order is not shown with the new table while loading.
  // lastRefreshedAt keeps its old value until the load succeeds.
  s.activeOrder.reset();
  set(std::move(s));
  // The task holds its own share of the repository, so the read can finish even if this object is
  // destroyed meanwhile.
  co_await runOpen(QPointer<TableOrderCubit>(this), repo_, std::move(table), epoch);
}

QCoro::Task<void> TableOrderCubit::runOpen(QPointer<TableOrderCubit> self, std::shared_ptr<TableOrderRepository> repo,
                                           TableEntity table, quint64 epoch)
{
  std::optional<Orders> order;
  std::exception_ptr failed;
  try {
    order = co_await loadOrderForTable(repo, std::move(table));
  } catch (...) {
    failed = std::current_exception();
  }
  // If table A opens under epoch 5 and B under 6 before A's answer arrives, 5 no longer matches
  // and A's result is dropped.
  if (!self || self->epoch_ != epoch || self->isClosed()) co_return;
  TableOrderState s = self->state();
  if (failed) {
    s.status = TableOrderStatus::failure;
    s.errorMessage = tableOrderErrorText(failed);
    self->set(std::move(s));
    // Leaves before startPolling(), so a failed open is not retried by the timer.
    co_return;
  }
  s.status = TableOrderStatus::success;
  if (order) s.activeOrder = std::move(order);
  s.lastRefreshedAt = Clock::now();
  self->set(std::move(s));
  self->startPolling();
}

QCoro::Task<void> TableOrderCubit::refresh()
{
  if (!state().selectedTable) co_return;
  // The epoch is passed on without being raised: a refresh does not cancel a load in progress, and
  // of two overlapping refreshes the one that ends last sets the final state.
  co_await runRefresh(QPointer<TableOrderCubit>(this), repo_, *state().selectedTable, epoch_);
}

QCoro::Task<void> TableOrderCubit::runRefresh(QPointer<TableOrderCubit> self,
                                              std::shared_ptr<TableOrderRepository> repo, SelectedTableModel selected,
                                              quint64 epoch)
{
  std::optional<SelectedTableModel> nextSelection;
  std::optional<Orders> order;
  std::exception_ptr failed;
  try {
    const std::optional<TableEntity> fresh = co_await repo->getTableById(selected.id);
    if (fresh) {
      // The table read brings no zone, so the zone is rebuilt from the selection held before.
      nextSelection = SelectedTableModel::fromEntities(*fresh, zoneOfSelection(selected));
      order = co_await loadOrderForTable(repo, *fresh);
    }
  } catch (...) {
    failed = std::current_exception();
  }
  if (!self || self->epoch_ != epoch || self->isClosed() || !self->state().selectedTable) co_return;
  TableOrderState s = self->state();
  if (failed) {
    // Status, order and lastRefreshedAt stay as they were, so listeners that compare the time see
    // no new load.
    s.errorMessage = tableOrderErrorText(failed);
    self->set(std::move(s));
    co_return;
  }
  // A table that was not found keeps the old selection, yet the refresh still counts as a success
  // and moves the time.
  if (nextSelection) s.selectedTable = std::move(nextSelection);
  // An order no longer found keeps the one held: only opening another
  // table or clearing drops it.
  if (order) s.activeOrder = std::move(order);
  s.status = TableOrderStatus::success;
  s.lastRefreshedAt = Clock::now();
  s.errorMessage.reset();
  self->set(std::move(s));
}

bool TableOrderCubit::refreshIfDeltaMatches(const std::vector<nlohmann::ordered_json>& changed,
                                            const QStringList& removed)
{
  const TableOrderState& s = state();
  if (!s.selectedTable) return false;
  // The id named by the table and the id of the order held can differ, for instance after a
  // refresh that found no order, so both are watched.
  QStringList watched;
  if (s.selectedTable->activeOrderId && !s.selectedTable->activeOrderId->isEmpty())
    watched << *s.selectedTable->activeOrderId;
  if (s.activeOrder && s.activeOrder->id && !s.activeOrder->id->isEmpty()) watched << *s.activeOrder->id;
  bool matches = false;
  for (const nlohmann::ordered_json& row : changed) {
    if (SyncListener::tableIdOf(row) == s.selectedTable->id) matches = true;
    const auto id = coerceString(jsonField(row, "id"));
    if (id && watched.contains(*id)) matches = true;
    if (matches) break;
  }
  // Removed entries are bare ids, so they can match only a watched order, not the table.
  for (const QString& id : removed)
    if (!matches && watched.contains(id)) matches = true;
  if (!matches) return false;
  refresh();
  return true;
}

void TableOrderCubit::updateActiveOrderLocally(const std::optional<Orders>& order)
{
  TableOrderState s = state();
  if (order) s.activeOrder = *order;
  // Moved even when no order is given, so listeners that compare the time react in that case too.
  s.lastRefreshedAt = Clock::now();
  set(std::move(s));
}

void TableOrderCubit::clear()
{
  stopPolling();
  // Raised so that a load still waiting cannot bring the cleared table back.
  ++epoch_;
  set(TableOrderState{});
}

void TableOrderCubit::closeHolder()
{
  stopPolling();
  ++epoch_;
  close();
}

void TableOrderCubit::startPolling()
{
  // Restarted from zero, so the first poll comes a full interval after the load.
  poll_.stop();
  ticks_ = 0;
  poll_.start();
}

void TableOrderCubit::stopPolling()
{
  poll_.stop();
  ticks_ = 0;
}

void TableOrderCubit::onTick()
{
  if (isClosed()) {
    stopPolling();
    return;
  }
  // With a live feed nine ticks pass and the tenth refreshes, about every 300 seconds. If the feed
  // drops after four ticks, the next tick refreshes at once and the count starts again.
  if (feed_ && feed_->live()) {
    ++ticks_;
    if (ticks_ < kLiveTicksPerRefresh) return;
  }
  ticks_ = 0;
  refresh();
}

}  // namespace vel
