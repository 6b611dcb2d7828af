// The change feed's deltas and the local patches of single facts, merged
// into the loaded rows with the totals and counts moved along.
#include <QCoroTask>

#include "core/realtime/sync_listener.h"
#include "core/time/clock.h"
#include "features/orders/domain/order_sync_merge.h"
#include "features/orders/presentation/new_order_alert_controller.h"
#include "features/orders/presentation/orders_list_cubit.h"

namespace vel {
namespace {

// Gives a string as it stands and a whole number in decimal, so an id sent as 42 or as "42" comes
// out the same. A missing key, null, boolean, fraction or nested value gives none.
std::optional<QString> olRowText(const nlohmann::ordered_json& row, const char* key)
{
  if (!row.is_object()) return std::nullopt;
  const auto it = row.find(key);
  if (it == row.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_number_integer()) return QString::number(it->get<qint64>());
  if (it->is_number_unsigned()) return QString::number(it->get<quint64>());
  return std::nullopt;
}

// Whether the row carries a change counter "v" (a number, or text that reads
// as one), rather than only its "updated_at".
bool olHasCounter(const nlohmann::ordered_json& row)
{
  if (!row.is_object()) return false;
  const auto v = row.find("v");
  if (v == row.end()) return false;
  if (v->is_number()) return true;
  bool ok = false;
  // Text must read as a number in full: "12" counts as a counter, while "12a" or empty text leaves
  // `ok` false.
  if (v->is_string()) QString::fromStdString(v->get<std::string>()).toLongLong(&ok, 10);
  return ok;
}

// Moves only a total that is already in the map, so a tab whose count is not known stays unknown
// instead of starting at 1. A total never drops below 0.
void olMoveCount(QMap<OrderStatusTab, int>& totals, const std::optional<OrderStatusTab>& tab, int by)
{
  if (!tab) return;
  const auto it = totals.find(*tab);
  if (it != totals.end()) *it = std::max(0, *it + by);
}

void olMoveBucket(QMap<OrderBucket, int>& counts, const std::optional<OrderBucket>& bucket, int by)
{
  if (!bucket) return;
  const auto it = counts.find(*bucket);
  if (it != counts.end()) *it = std::max(0, *it + by);
}

bool olSettledPayment(const QString& status)
{
  return status == u"paid" || status == u"partially_refunded" || status == u"refunded" || status == u"voided";
}

}  // namespace

bool OrdersListCubit::noteVersion(const QString& id, KnownVersion version)
{
  const auto it = versions_.constFind(id);
  // An equal version counts as stale, so a change delivered twice is applied once: with counter 7
  // known, 6 and 7 are refused and 8 is stored. A version of the other kind replaces the known one
  // without a comparison.
  if (it != versions_.cend() && it->fromStamp == version.fromStamp && it->value >= version.value) return false;
  versions_.insert(id, version);
  return true;
}

// The number comes back without its kind, so it may be a counter or a time in milliseconds.
std::optional<qint64> OrdersListCubit::knownVersion(const QString& orderId) const
{
  const auto it = versions_.constFind(orderId);
  if (it == versions_.cend()) return std::nullopt;
  return it->value;
}

void OrdersListCubit::seedVersions(const std::vector<Orders>& rows)
{
  for (const Orders& o : rows) {
    if (!o.id || o.id->isEmpty()) continue;
    // The result is not needed: an older stamp simply leaves the newer known one in place.
    if (const auto at = SyncListener::versionOfTimestamp(o.updatedAt)) noteVersion(*o.id, {*at, true});
  }
  // Past the limit only the versions of rows in the published state survive. For a forgotten id
  // the next change is accepted whatever its version.
  if (versions_.size() <= kMaxVersions) return;
  QHash<QString, KnownVersion> kept;
  for (const Orders& o : state().orders.list())
    if (o.id && versions_.contains(*o.id)) kept.insert(*o.id, versions_.value(*o.id));
  versions_ = std::move(kept);
}

// Works on a copy, so a caller can compare the result with what it passed in to see whether
// anything moved. When only one of the statuses has a bucket, only that side changes.
QMap<OrderBucket, int> OrdersListCubit::movedBucket(const QMap<OrderBucket, int>& counts,
                                                    const std::optional<QString>& from,
                                                    const std::optional<QString>& to) const
{
  const auto a = bucketOfStatus(from);
  const auto b = bucketOfStatus(to);
  if (a == b) return counts;
  QMap<OrderBucket, int> moved = counts;
  olMoveBucket(moved, a, -1);
  olMoveBucket(moved, b, +1);
  return moved;
}

QCoro::Task<OrderDeltaApplyResult> OrdersListCubit::applyDelta(std::vector<nlohmann::ordered_json> changed,
                                                               QStringList removed)
{
  return runDelta(this, std::move(changed), std::move(removed));
}

// Works in three stages: merge the rows into a copy and publish it, then fetch or reload what the
// rows alone could not settle, then offer alerts and scan. It is static with a guarded pointer
// because the list may be destroyed while a fetch is suspended; `self` is therefore tested after
// the list's own waits before it is used again.
QCoro::Task<OrderDeltaApplyResult> OrdersListCubit::runDelta(QPointer<OrdersListCubit> self,
                                                             std::vector<nlohmann::ordered_json> changed,
                                                             QStringList removed)
{
  OrderDeltaApplyResult result;
  if (!self || self->isClosed()) co_return result;
  const OrdersListState start = self->state();
  const OrderStatusTab currentTab = start.filters.statusTab;
  OrderFilters::Changes secondary;
  secondary.bucket = OrderBucket::open;
  secondary.pendingApprovalOnly = false;
  // Both sides get the same bucket and approval flag, so these two never make the filters count as
  // non-default.
  const bool nonDefault = start.filters.copyWith(secondary) != OrderFilters{}.copyWith(secondary);

  std::vector<Orders> work = start.orders.list();
  QHash<QString, int> position;
  position.reserve(qsizetype(work.size()));
  // Runs from the back so that the first row wins when an id is listed twice: for A, B, A the
  // index 0 is stored last for A.
  for (int i = int(work.size()) - 1; i >= 0; --i)
    if (const auto& id = work[std::size_t(i)].id) position.insert(*id, i);
  QStringList candidates;
  // Rows that go are only marked here, since `position` holds indexes into `work` and erasing one
  // would shift the rest.
  QSet<QString> leaving;
  std::vector<std::pair<std::optional<QString>, std::optional<QString>>> moves;
  QMap<OrderStatusTab, int> totals = start.tabTotals;
  bool approvalChanged = false;
  NewOrderAlertController& alerts = self->parts_.alerts;
  const QDateTime now = Clock::now().toUTC();

  for (const nlohmann::ordered_json& row : changed) {
    const std::optional<QString> id = olRowText(row, "id");
    if (!id || id->isEmpty()) continue;
    // A stale row is skipped before it counts as touched; a row without a readable version is let
    // through.
    if (const std::optional<qint64> version = SyncListener::versionOf(row))
      if (!self->noteVersion(*id, {*version, !olHasCounter(row)})) continue;
    result.touchedIds.insert(*id);
    const auto at = position.constFind(*id);
    if (at == position.cend()) {
      const std::optional<QString> status = olRowText(row, "status");
      // A row without a status is fetched too, because its tab is known only from the whole order;
      // the tab is checked again after the fetch.
      if ((!status || tabOfStatus(status) == currentTab) && !candidates.contains(*id)) candidates.append(*id);
      const bool unapproved = !olRowText(row, "approved_at") || olRowText(row, "approved_at")->isEmpty();
      if (unapproved && (status == u"pos_review" || status == u"placed")) approvalChanged = true;
      continue;
    }
    Orders& listed = work[std::size_t(*at)];
    OrderSyncMergeResult merged = OrderSyncMerge::merge(listed, row, now);
    if (!merged.order.capturedAt || merged.order.capturedAt->isEmpty()) merged.order.capturedAt = listed.capturedAt;
    if (listed.needsApproval() != merged.order.needsApproval()) approvalChanged = true;
    if (!merged.order.needsApproval()) alerts.resolve(*id);
    // Both tabs are worked out before `listed` is overwritten below, as the old status is lost
    // then.
    const auto oldTab = tabOfStatus(listed.status);
    const auto newTab = tabOfStatus(merged.order.status);
    if (oldTab && newTab && *oldTab != *newTab) {
      olMoveCount(totals, oldTab, -1);
      olMoveCount(totals, newTab, +1);
    }
    moves.emplace_back(listed.status, merged.order.status);
    // A status that belongs to no tab keeps its row listed. With the open tab shown, a change to
    // "completed" lowers the open total, raises the completed one and takes the row out.
    if (!newTab || *newTab == currentTab) {
      listed = std::move(merged.order);
      if (merged.needsRefetch && !candidates.contains(*id)) candidates.append(*id);
    } else {
      leaving.insert(*id);
    }
  }
  for (const QString& id : removed) {
    if (id.isEmpty()) continue;
    result.touchedIds.insert(id);
    // With the version forgotten, a later change that brings this order back is accepted whatever
    // its number.
    self->versions_.remove(id);
    alerts.resolve(id);
    const auto at = position.constFind(id);
    if (at == position.cend()) continue;
    if (work[std::size_t(*at)].needsApproval()) approvalChanged = true;
    // A removal carries only an id, so the total lowered is that of the tab shown; for an unlisted
    // id no total is touched.
    olMoveCount(totals, currentTab, -1);
    leaving.insert(id);
  }
  if (result.touchedIds.isEmpty()) co_return result;

  {
    std::vector<Orders> rows;
    rows.reserve(work.size());
    for (Orders& o : work)
      if (!o.id || !leaving.contains(*o.id)) rows.push_back(std::move(o));
    OrdersListState s = self->state();
    // The moves are replayed on the counts as they stand now. Removals move no bucket count; the
    // refresh scheduled below brings those.
    for (const auto& [from, to] : moves) s.bucketCounts = self->movedBucket(s.bucketCounts, from, to);
    s.status = rows.empty() ? OrdersListStatus::empty : OrdersListStatus::success;
    s.orders = OrderRows(std::move(rows));
    s.tabTotals = totals;
    self->publish(std::move(s));
    self->scheduleCountsRefresh();
  }

  QStringList newIds;
  for (const QString& id : candidates)
    if (!position.contains(id)) newIds.append(id);
  // A filtered list cannot judge from the row alone whether a new order belongs in it, so the back
  // end is asked again. Nine candidates also cost one reload instead of nine single fetches.
  if ((nonDefault && !newIds.isEmpty()) || candidates.size() > kDeltaFetches) {
    co_await runLoad(self, true);
    result.refreshed = true;
    if (!self || self->isClosed()) co_return result;
    for (const Orders& o : self->state().orders.list())
      if (o.id && newIds.contains(*o.id)) result.newOrders.push_back(o);
  } else if (!candidates.isEmpty()) {
    // Held by its own pointer so that the source outlives a suspended fetch even if the list is
    // destroyed meanwhile.
    const std::shared_ptr<OrderByIdSource> source = self->parts_.orderById;
    std::vector<Orders> fetched;
    for (const QString& id : candidates) {
      try {
        std::optional<Orders> o = co_await source->getOrderById(id);
        if (o) fetched.push_back(std::move(*o));
      } catch (...) {
        // Left out: the next delta, count refresh or reload brings it.
      }
      if (!self) co_return result;
    }
    if (!fetched.empty() && !self->isClosed()) {
      self->seedVersions(fetched);
      // Read anew, since rows, totals and the chosen tab may have changed during the fetches.
      OrdersListState s = self->state();
      std::vector<Orders> rows = s.orders.list();
      const OrderStatusTab tabNow = s.filters.statusTab;
      for (Orders& o : fetched) {
        const QString id = o.id.value_or(QString());
        const auto listedAt =
            std::find_if(rows.begin(), rows.end(), [&](const Orders& r) { return r.id && *r.id == id; });
        // An order that was listed at the start is only replaced; if it has left the list
        // meanwhile, it is not put back.
        if (!newIds.contains(id)) {
          if (listedAt != rows.end()) *listedAt = o;
          continue;
        }
        if (listedAt != rows.end() || tabOfStatus(o.status) != tabNow) continue;
        // Each new order goes to the top, so A fetched before B ends up below it, while
        // `newOrders` keeps A, B.
        rows.insert(rows.begin(), o);
        result.newOrders.push_back(o);
        olMoveCount(s.tabTotals, tabNow, +1);
      }
      s.status = rows.empty() ? OrdersListStatus::empty : OrdersListStatus::success;
      s.orders = OrderRows(std::move(rows));
      self->publish(std::move(s));
    }
  }
  for (const Orders& o : result.newOrders) alerts.offer(o);
  // One scan serves the whole delta, however many rows changed their approval.
  if (approvalChanged) co_await runScan(self);
  co_return result;
}

void OrdersListCubit::patchOrderLocally(const QString& orderId, const QString& status, const OrderLocalPatch& patch)
{
  // Stamp and version are noted before the row is looked up, so they count for unlisted orders as
  // well. The stamp must also be in the book before `freshest` is asked below.
  if (parts_.stamps) parts_.stamps->note(orderId, patch.updatedAt);
  if (patch.v) {
    const auto known = versions_.constFind(orderId);
    // An equal counter is accepted here, and a lower one never replaces a higher. Once 7 is
    // stored, the feed's own row with counter 7 is skipped as stale.
    if (known == versions_.cend() || known->fromStamp || known->value <= *patch.v)
      versions_.insert(orderId, {*patch.v, false});
  }
  OrdersListState s = state();
  const int at = s.orders.indexOf(orderId);
  if (at < 0) return;
  const Orders& listed = s.orders.list()[std::size_t(at)];
  bool countsMoved = false;
  // For a delivery-only patch the `status` argument is ignored, so neither the counts nor the
  // row's status move.
  if (!patch.patchDeliveryOnly) {
    const QMap<OrderBucket, int> moved = movedBucket(s.bucketCounts, listed.status, status);
    countsMoved = moved != s.bucketCounts;
    s.bucketCounts = moved;
    const auto oldTab = tabOfStatus(listed.status);
    const auto newTab = tabOfStatus(status);
    if (oldTab && newTab && *oldTab != *newTab) {
      olMoveCount(s.tabTotals, oldTab, -1);
      olMoveCount(s.tabTotals, newTab, +1);
    }
  }
  Orders row = listed;
  if (!patch.patchDeliveryOnly) row.status = status;
  if (patch.paymentStatus) row.paymentStatus = patch.paymentStatus;
  if (patch.deliveryUuid) row.deliveryUuid = patch.deliveryUuid;
  if (patch.deliveryStatus) row.deliveryStatus = patch.deliveryStatus;
  if (patch.deliveryDriverName) row.driverName = patch.deliveryDriverName;
  if (patch.deliveryDriverPhone) row.driverPhone = patch.deliveryDriverPhone;
  if (patch.approvedAt) row.approvedAt = patch.approvedAt;
  // Unlike the other facts, an empty pickup code does not overwrite the one listed.
  if (patch.pickupCode && !patch.pickupCode->isEmpty()) row.pickupCode = patch.pickupCode;
  if (parts_.stamps) row.updatedAt = parts_.stamps->freshest(orderId, listed.updatedAt);
  if (patch.paymentStatus && olSettledPayment(*patch.paymentStatus)) row.awaitingPayment = false;
  std::vector<Orders> rows = s.orders.list();
  rows[std::size_t(at)] = std::move(row);
  s.orders = OrderRows(std::move(rows));
  publish(std::move(s));
  if (countsMoved) scheduleCountsRefresh();
}

void OrdersListCubit::patchItemStatusLocally(const QString& orderId, const QString& itemId, const QString& itemStatus)
{
  OrdersListState s = state();
  const int at = s.orders.indexOf(orderId);
  if (at < 0) return;
  Orders row = s.orders.list()[std::size_t(at)];
  if (!row.items) return;
  for (orders::Items& item : *row.items) {
    // The id may be given in either form: an item with numeric id 15 matches "15". The first match
    // ends the search, and an unchanged status publishes nothing.
    const bool same = (item.id && *item.id == itemId) || (item.numericId && QString::number(*item.numericId) == itemId);
    if (!same) continue;
    if (item.itemStatus == itemStatus) return;
    item.itemStatus = itemStatus;
    std::vector<Orders> rows = s.orders.list();
    rows[std::size_t(at)] = std::move(row);
    s.orders = OrderRows(std::move(rows));
    publish(std::move(s));
    return;
  }
}

bool OrdersListCubit::markCustomerArrivedLocally(const QString& orderId)
{
  OrdersListState s = state();
  const int at = s.orders.indexOf(orderId);
  bool marked = false;
  // An arrival time already set is kept, so a second call for the same order returns false.
  if (at >= 0 && !s.orders.list()[std::size_t(at)].customerArrivedAt) {
    std::vector<Orders> rows = s.orders.list();
    rows[std::size_t(at)].customerArrivedAt = Clock::now().toUTC().toString(Qt::ISODateWithMs);
    s.orders = OrderRows(std::move(rows));
    marked = true;
  }
  publish(std::move(s));
  return marked;
}

void OrdersListCubit::removeOrderLocally(const QString& orderId)
{
  scheduleCountsRefresh();
  OrdersListState s = state();
  std::vector<Orders> rows;
  rows.reserve(s.orders.size());
  for (const Orders& o : s.orders.list())
    if (o.id != orderId) rows.push_back(o);
  s.status = rows.empty() ? OrdersListStatus::empty : OrdersListStatus::success;
  s.orders = OrderRows(std::move(rows));
  publish(std::move(s));
  // Not awaited: the task starts at once and may finish after this method has returned.
  refreshPendingApprovalCount();
}

}  // namespace vel
