// The orders list's background reads: the bucket counts and the
// pending-approval scan.
#include <QCoroTask>

#include <algorithm>

#include "core/errors/failures.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/sync_listener.h"
#include "features/orders/presentation/new_order_alert_controller.h"
#include "features/orders/presentation/orders_list_cubit.h"

namespace vel {
namespace {

// The order matters: runRefreshCounts sends one query for each of these and matches the answers
// back by index. The open bucket is not among them; its orders from earlier days have a query of
// their own.
constexpr OrderBucket kCountedBuckets[] = {OrderBucket::fresh,           OrderBucket::preparing, OrderBucket::ready,
                                           OrderBucket::awaitingPayment, OrderBucket::done,      OrderBucket::cancelled};

// Gets a count cheaply: countFor asks for a single row on page 1, and the total in the answer's
// meta is the number wanted. A failed request gives none, not zero, so the caller can keep the
// number it had.
QCoro::Task<std::optional<int>> olCount(std::shared_ptr<GetOrdersUseCase> getOrders, GetOrdersParams params)
{
  const Result<OrderModel> r = co_await (*getOrders)(std::move(params));
  if (!r.ok()) co_return std::nullopt;
  if (r.value().meta && r.value().meta->total) co_return int(*r.value().meta->total);
  co_return int(r.value().orders ? r.value().orders->size() : 0);
}

}  // namespace

void OrdersListCubit::scheduleCountsRefresh(bool immediate)
{
  if (isClosed() || pollingHalted_) return;
  // Restarting the timer folds a burst of changes into one refresh, run after the last of them.
  countsTimer_.stop();
  countsTimer_.start(immediate ? 0 : kCountsDebounceMs);
}

QCoro::Task<std::optional<int>> OrdersListCubit::countFor(OrderFilters filters, std::optional<QString> status)
{
  const QString value = status.value_or(bucketStatuses(filters.bucket));
  return olCount(parts_.getOrders, GetOrdersParams::fromFilters(filters, 1, 1, value));
}

QCoro::Task<void> OrdersListCubit::refreshCounts() { return runRefreshCounts(this); }

QCoro::Task<void> OrdersListCubit::runRefreshCounts(QPointer<OrdersListCubit> self)
{
  if (!self || self->isClosed() || self->pollingHalted_) co_return;
  // Numbers this run, so that when two overlap the answers of the earlier one are dropped.
  // clearAccount raises the number too, which discards the counts still on their way.
  const int generation = ++self->countsGeneration_;
  const OrderFilters captured = self->state().filters;
  std::vector<QCoro::Task<std::optional<int>>> queries;
  for (const OrderBucket b : kCountedBuckets) queries.push_back(self->countFor(captured, bucketStatuses(b)));
  // The open orders left from earlier days, asked only for today's list.
  const bool staleAsked =
      captured.datePreset == OrderDatePreset::today && captured.orderIdSearch.value_or(QString()).trimmed().isEmpty();
  if (staleAsked) {
    OrderFilters::Changes older;
    older.datePreset = OrderDatePreset::older;
    queries.push_back(self->countFor(captured.copyWith(older), bucketStatuses(OrderBucket::open)));
  }
  const std::vector<std::optional<int>> results = co_await whenAll(std::move(queries));
  if (!self || self->isClosed() || generation != self->countsGeneration_ || self->state().filters != captured)
    co_return;
  OrdersListState s = self->state();
  // A query that failed leaves the earlier count of its bucket standing.
  for (std::size_t i = 0; i < std::size(kCountedBuckets); ++i)
    if (results[i]) s.bucketCounts[kCountedBuckets[i]] = *results[i];
  // The stale query was pushed last, so its answer is at the back. Today's list with an id search
  // neither asks nor resets, and keeps the number it had.
  if (staleAsked) {
    if (results.back()) s.staleOpenCount = *results.back();
  } else if (captured.datePreset != OrderDatePreset::today) {
    s.staleOpenCount = 0;
  }
  self->publish(std::move(s));
}

qint64 OrdersListCubit::pendingApprovalIntervalFor(int failures)
{
  constexpr qint64 base = 30'000;
  if (failures <= 0) return base;
  // The wait doubles from 30 s with each failure in a row, up to five minutes: 1 gives 60 s, 2
  // gives 120 s, 3 gives 240 s, and 4 would give 480 s but is cut to 300 s. The shift stops at 4,
  // so a long outage cannot overflow it.
  return std::min<qint64>(base << std::min(failures, 4), 300'000);
}

void OrdersListCubit::schedulePendingApprovalScan()
{
  scanTimer_.stop();
  if (isClosed() || pollingHalted_) return;
  scanTimer_.start(pendingApprovalIntervalFor(scanFailures_));
}

void OrdersListCubit::haltBackgroundPolling()
{
  // The flag does the lasting work: a scan still running ends in schedulePendingApprovalScan(),
  // which would start the timer again without it.
  pollingHalted_ = true;
  scanTimer_.stop();
}

void OrdersListCubit::onScanTimer()
{
  // The live channels bring approvals themselves.
  if (parts_.sync.active() || parts_.realtime.isConnected()) {
    schedulePendingApprovalScan();
    return;
  }
  // A running scan schedules the next one when it ends.
  if (scanInFlight_) return;
  refreshPendingApprovalCount();
}

QCoro::Task<void> OrdersListCubit::refreshPendingApprovalCount() { return runScan(this); }

QCoro::Task<void> OrdersListCubit::runScan(QPointer<OrdersListCubit> self)
{
  if (!self || self->pollingHalted_ || self->isClosed()) co_return;
  if (self->scanInFlight_) {
    // The running scan may have read the list before the order that asked
    // for this one existed: it scans once more when it ends.
    self->scanAgain_ = true;
    co_return;
  }
  self->scanInFlight_ = true;
  do {
    // Cleared before the request goes out, so a call that comes while the answer is awaited is
    // seen by the loop's condition.
    self->scanAgain_ = false;
    GetOrdersParams params;
    params.status = bucketStatuses(OrderBucket::open);
    params.page = 1;
    params.perPage = kPageSize;
    params.needsApproval = true;
    params.slim = true;
    params.sortBy.clear();
    params.sort.clear();
    const std::shared_ptr<GetOrdersUseCase> getOrders = self->parts_.getOrders;
    const Result<OrderModel> r = co_await (*getOrders)(std::move(params));
    if (!self) co_return;
    if (r.ok()) {
      self->scanFailures_ = 0;
      const std::vector<Orders> rows = r.value().orders.value_or(std::vector<Orders>{});
      std::vector<Orders> pending;
      for (const Orders& o : rows)
        if (o.needsApproval()) pending.push_back(o);
      if (!self->isClosed()) {
        // A full page may hide more behind it; only a short page that holds
        // all the back end counted is the whole set.
        const qint64 total = r.value().meta && r.value().meta->total ? *r.value().meta->total : qint64(rows.size());
        // Three rows under a total of 5 are not the whole set, however short the page. Without a
        // total the row count stands in for it, and the length of the page alone decides.
        const bool complete = int(rows.size()) < kPageSize && total <= qint64(rows.size());
        self->parts_.alerts.syncPending(pending, complete);
        OrdersListState s = self->state();
        s.pendingApprovalCount = int(pending.size());
        self->publish(std::move(s));
      }
    } else {
      const ServerFailure* server = r.failureAs<ServerFailure>();
      // Repeating a request refused for want of login or rights gains nothing, so polling halts
      // until a list load succeeds or resumeBackgroundPolling() runs. Other failures just lengthen
      // the wait.
      if (server && server->statusCode && (*server->statusCode == 401 || *server->statusCode == 403))
        self->haltBackgroundPolling();
      else
        ++self->scanFailures_;
      // A failed scan is not repeated at once; the schedule tries again.
      self->scanAgain_ = false;
    }
  } while (self->scanAgain_ && !self->pollingHalted_ && !self->isClosed());
  self->scanInFlight_ = false;
  self->schedulePendingApprovalScan();
}

QCoro::Task<void> OrdersListCubit::resumeBackgroundPolling()
{
  // The halt must be lifted first, since runScan returns at once while it is set.
  pollingHalted_ = false;
  scanFailures_ = 0;
  return runScan(this);
}

}  // namespace vel
