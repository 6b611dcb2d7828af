/*
 * Loads the orders of the current filters page by page and publishes them, with their totals, as
 * the list's state. Changes that need new rows end in runLoad, which lets one request run at a
 * time and remembers a refresh asked for meanwhile; loadMore raises the page and then calls it
 * too. A first page that loads also starts the bucket counts, and a load refused with 401 or 403
 * halts the background scan. The loading coroutine holds the cubit by a guarded pointer, since the
 * cubit may be gone when the answer comes.
 */
#include "features/orders/presentation/orders_list_cubit.h"

#include <QCoroTask>

#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "features/orders/domain/order_status_labels.h"

namespace vel {
namespace {

// Filters that differ at most in the bucket, its tab and the approval switch.
bool olSameSecondaryFilters(const OrderFilters& a, const OrderFilters& b)
{
  // Giving both sides the same bucket and switch leaves just the other filters to tell them apart.
  OrderFilters::Changes c;
  c.bucket = OrderBucket::open;
  c.pendingApprovalOnly = false;
  return a.copyWith(c) == b.copyWith(c);
}

bool olAuthorisationFailure(const ServerFailure* f)
{
  return f && f->statusCode && (*f->statusCode == 401 || *f->statusCode == 403);
}

QCoro::Task<void> olNothing() { co_return; }

}  // namespace

std::optional<OrderStatusTab> tabOfStatus(const std::optional<QString>& status)
{
  if (!status) return std::nullopt;
  if (*status == u"completed") return OrderStatusTab::completed;
  if (*status == u"canceled" || *status == u"cancelled") return OrderStatusTab::cancelled;
  if (bucketStatuses(OrderBucket::open).split(u',').contains(*status)) return OrderStatusTab::inProgress;
  return std::nullopt;
}

OrdersListCubit::OrdersListCubit(OrdersListParts parts, QObject* parent)
    : Cubit(OrdersListState{}, parent), parts_(std::move(parts)), rows_(this), countsTimer_(this), scanTimer_(this)
{
  countsTimer_.setSingleShot(true);
  connect(&countsTimer_, &ClockTimer::timeout, this, [this] { refreshCounts(); });
  scanTimer_.setSingleShot(true);
  connect(&scanTimer_, &ClockTimer::timeout, this, &OrdersListCubit::onScanTimer);
  connect(this, &CubitBase::closedChanged, this, [this] {
    countsTimer_.stop();
    scanTimer_.stop();
  });
  schedulePendingApprovalScan();
}

OrdersListCubit::~OrdersListCubit() = default;

void OrdersListCubit::publish(OrdersListState next)
{
  // The row model is refreshed only when emitState returns true, and from state(), because next
  // has been moved away by then.
  if (emitState(std::move(next))) rows_.show(state().visibleRows());
}

QCoro::Task<void> OrdersListCubit::loadOrders(bool refresh) { return runLoad(this, refresh); }

QCoro::Task<void> OrdersListCubit::refresh() { return runLoad(this, true); }

QCoro::Task<void> OrdersListCubit::runLoad(QPointer<OrdersListCubit> self, bool refresh)
{
  if (!self || self->isClosed()) co_return;
  if (self->loading_) {
    // However many refreshes are asked for during a load, one runs after it, with the filters in
    // force by then. A request for a further page is dropped instead.
    if (refresh) self->refreshQueued_ = true;
    co_return;
  }
  const int page = refresh ? 1 : self->state().currentPage;
  self->loading_ = true;
  {
    OrdersListState s = self->state();
    s.status = (refresh || page == 1) ? OrdersListStatus::loading : OrdersListStatus::loadingMore;
    s.currentPage = page;
    s.errorMessage.reset();
    s.accessDenied = false;
    self->publish(std::move(s));
  }
  const OrderFilters captured = self->state().filters;
  const std::shared_ptr<GetOrdersUseCase> getOrders = self->parts_.getOrders;
  const GetOrdersParams params = GetOrdersParams::fromFilters(captured, page, kPageSize);
  const Result<OrderModel> result = co_await (*getOrders)(params);
  if (!self) co_return;
  if (self->isClosed()) {
    self->loading_ = false;
    co_return;
  }
  if (result.ok()) {
    // A good answer shows that access is back, so a scan that was halted is scheduled again, with
    // its failure count cleared.
    if (self->pollingHalted_) {
      self->pollingHalted_ = false;
      self->scanFailures_ = 0;
      self->schedulePendingApprovalScan();
    }
    const OrderModel& answer = result.value();
    std::vector<Orders> rows = self->withFullCopies(answer.orders.value_or(std::vector<Orders>{}));
    self->seedVersions(rows);
    OrdersListState s = self->state();
    std::vector<Orders> all;
    if (!refresh && page > 1) {
      all = s.orders.list();
      all.insert(all.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    } else {
      all = std::move(rows);
    }
    const std::optional<Meta>& meta = answer.meta;
    s.lastPage = meta && meta->lastPage ? int(*meta->lastPage) : page;
    std::optional<qint64> total = meta ? meta->total : std::nullopt;
    // Without meta the page just loaded counts as the last. If that is page 1, its rows are all
    // there is: 7 rows give a total of 7. On page 3 the total stays unknown.
    if (!total && *s.lastPage <= 1) total = qint64(all.size());
    if (total && olSameSecondaryFilters(captured, s.filters)) s.tabTotals[captured.statusTab] = int(*total);
    // Stricter than the tab total: the bucket count is taken only if no filter changed during the
    // wait. The open bucket gets no count here.
    if (total && captured.bucket != OrderBucket::open && captured == s.filters)
      s.bucketCounts[captured.bucket] = int(*total);
    s.status = all.empty() ? OrdersListStatus::empty : OrdersListStatus::success;
    s.orders = OrderRows(std::move(all));
    s.currentPage = page;
    s.errorMessage.reset();
    s.accessDenied = false;
    s.lastLoadedAt = Clock::now();
    self->publish(std::move(s));
    if (page == 1) self->scheduleCountsRefresh(true);
  } else {
    const ServerFailure* server = result.failureAs<ServerFailure>();
    if (olAuthorisationFailure(server)) {
      self->haltBackgroundPolling();
      self->refreshQueued_ = false;
    }
    OrdersListState s = self->state();
    // Rows already loaded stay in the list after a failure. The status is then success with
    // errorMessage set, so the status alone does not tell that the load failed.
    s.status = s.orders.empty() ? OrdersListStatus::failure : OrdersListStatus::success;
    s.errorMessage = failureMessageFor(result.failure());
    s.accessDenied = server && server->statusCode == 403;
    self->publish(std::move(s));
  }
  // Must come before the calls below: runLoad and loadMore both turn back while loading_ is set.
  self->loading_ = false;
  if (self->refreshQueued_ && !self->isClosed()) {
    self->refreshQueued_ = false;
    co_await runLoad(self, true);
    co_return;
  }
  if (!self->isClosed()) {
    // A list sorted on the device loads every page, up to ten, so the sort
    // sees all of it.
    const OrdersListState& s = self->state();
    const bool serverOrder =
        s.filters.sortField == OrderSortField::date && s.filters.sortDirection == OrderSortDirection::desc;
    // Each load awaits the next: with 4 pages, page 1 leads to 2, 3 and 4, where currentPage
    // reaches lastPage. An error message ends the chain early.
    if (!serverOrder && s.lastPage && s.currentPage < *s.lastPage && s.status != OrdersListStatus::loadingMore &&
        s.currentPage < kLocalSortPages && !s.errorMessage)
      co_await self->loadMore();
  }
}

QCoro::Task<void> OrdersListCubit::loadMore()
{
  const OrdersListState& s = state();
  if (isClosed() || !s.lastPage || s.currentPage >= *s.lastPage || s.status == OrdersListStatus::loadingMore || loading_)
    return olNothing();
  OrdersListState next = s;
  next.currentPage = s.currentPage + 1;
  // The raised page is published first because runLoad, when not refreshing, reads the page to ask
  // for from the state.
  publish(std::move(next));
  return runLoad(this, false);
}

void OrdersListCubit::resetPagination()
{
  OrdersListState s = state();
  s.currentPage = 1;
  publish(std::move(s));
}

QCoro::Task<void> OrdersListCubit::applyFilters(OrderFilters filters)
{
  OrdersListState s = state();
  // Totals per bucket and tab still hold when just the bucket changes; a change of another filter,
  // such as the date or the id search, makes them void.
  if (!olSameSecondaryFilters(filters, s.filters)) {
    s.tabTotals.clear();
    s.bucketCounts.clear();
  }
  s.filters = std::move(filters);
  s.currentPage = 1;
  // The filters go into the state before the load, so a load that has to queue behind a running
  // one still picks them up when its turn comes.
  publish(std::move(s));
  return runLoad(this, true);
}

QCoro::Task<void> OrdersListCubit::togglePendingApprovalOnly()
{
  const OrderFilters& current = state().filters;
  const bool on = !current.pendingApprovalOnly;
  if (!on || current.bucket == OrderBucket::open) {
    // Narrowed on the device: no reload.
    OrdersListState s = state();
    s.filters.pendingApprovalOnly = on;
    publish(std::move(s));
    return olNothing();
  }
  OrderFilters::Changes c;
  c.bucket = OrderBucket::open;
  c.pendingApprovalOnly = true;
  return applyFilters(current.copyWith(c));
}

QCoro::Task<void> OrdersListCubit::ensurePendingApprovalFilter()
{
  if (state().filters.pendingApprovalOnly) return olNothing();
  return togglePendingApprovalOnly();
}

void OrdersListCubit::clearAccount()
{
  countsTimer_.stop();
  ++countsGeneration_;
  haltBackgroundPolling();
  scanFailures_ = 0;
  refreshQueued_ = false;
  versions_.clear();
  fullCopies_ = CopyCache{kFullCopies, {}, {}};
  lastFullCopies_ = CopyCache{kLastFullCopies, {}, {}};
  fullFetches_.clear();
  wantedFullId_.reset();
  publish(OrdersListState{});
}

QString OrdersListCubit::failureMessageFor(const Failures& failure)
{
  const auto* server = dynamic_cast<const ServerFailure*>(&failure);
  if (server && server->statusCode == 403) {
    const QString said = failure.message.trimmed();
    // The back end's own reason for a 403 is preferred, provided it sent one that is not blank.
    if (server->hasServerMessage && !said.isEmpty()) return said;
    return translate(QStringLiteral("orders_access_denied"));
  }
  return friendlyFailureMessage(failure.kind, server ? server->statusCode : std::nullopt);
}

void OrdersListCubit::setLocalSearch(const QString& text)
{
  OrdersListState s = state();
  s.localSearch = text;
  publish(std::move(s));
}

QCoro::Task<void> OrdersListCubit::setOrderIdSearch(std::optional<QString> text)
{
  const QString trimmed = text.value_or(QString()).trimmed();
  OrderFilters::Changes c;
  if (trimmed.isEmpty()) c.clearOrderIdSearch = true;
  else c.orderIdSearch = trimmed;
  return applyFilters(state().filters.copyWith(c));
}

QCoro::Task<void> OrdersListCubit::setBucket(OrderBucket bucket)
{
  const OrderFilters& f = state().filters;
  // Choosing the current bucket again still reloads while the list is narrowed to pending
  // approvals, and so ends the narrowing.
  if (f.bucket == bucket && !f.pendingApprovalOnly) return olNothing();
  OrderFilters::Changes c;
  c.bucket = bucket;
  c.pendingApprovalOnly = false;
  return applyFilters(f.copyWith(c));
}

QCoro::Task<void> OrdersListCubit::resetDateToToday()
{
  OrderFilters::Changes c;
  c.datePreset = OrderDatePreset::today;
  c.clearStartDate = true;
  c.clearEndDate = true;
  return applyFilters(state().filters.copyWith(c));
}

QCoro::Task<void> OrdersListCubit::showOlderOpen()
{
  OrderFilters::Changes c;
  c.bucket = OrderBucket::open;
  // The same preset and bucket that runRefreshCounts counts into staleOpenCount, so this opens the
  // orders behind that number.
  c.datePreset = OrderDatePreset::older;
  c.pendingApprovalOnly = false;
  return applyFilters(state().filters.copyWith(c));
}

// Asks for the next page near the end of the list: with a maxExtent of 1000, from offset 700 on,
// or once less than 400 is left. In a list too short to scroll the offset and extent are 0, so the
// next page is asked for at once. Repeated calls while a page loads are turned away by loadMore.
void OrdersListCubit::onScroll(double offset, double maxExtent, double extentAfter)
{
  if (!scrollAttached_) return;
  // A comparison with an undefined number is false, as NaN compares.
  if (offset >= 0.7 * maxExtent || extentAfter < 400.0) loadMore();
}

}  // namespace vel
