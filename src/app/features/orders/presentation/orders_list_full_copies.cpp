// Full copies of the list's slim rows, fetched one order at a time when an
// order is opened, printed or edited, and the look-up of an order by id.
#include <QCoroTask>

#include "features/offline_sync/domain/order_stamps.h"
#include "features/orders/presentation/orders_list_cubit.h"

namespace vel {

void OrderStampsBook::note(const QString& orderId, const std::optional<QString>& updatedAt)
{
  stamps_->note(orderId, updatedAt);
}

std::optional<QString> OrderStampsBook::freshest(const QString& orderId, const std::optional<QString>& updatedAt) const
{
  return stamps_->freshest(orderId, updatedAt);
}

std::optional<QString> OrderStampsBook::newest(const std::optional<QString>& a, const std::optional<QString>& b) const
{
  return OrderStamps::newest(a, b);
}

// Ids sit in order of first storing, and a full cache drops from the front, whatever was read
// last. With a limit of 2 and A and B stored, putting C drops A, while putting A again replaces
// its copy and leaves its place in the queue.
void OrdersListCubit::CopyCache::put(const QString& id, const Orders& copy)
{
  if (!copies.contains(id)) {
    order.push_back(id);
    while (int(order.size()) > limit) {
      copies.remove(order.front());
      order.pop_front();
    }
  }
  copies.insert(id, copy);
}

void OrdersListCubit::CopyCache::remove(const QString& id)
{
  // The id leaves the queue only when a copy really went, which keeps the map and the queue in
  // step.
  if (copies.remove(id) > 0) order.remove(id);
}

// The pointer leads into the map, so copy the order before the next put, remove or co_await.
const Orders* OrdersListCubit::CopyCache::find(const QString& id) const
{
  const auto it = copies.constFind(id);
  return it == copies.cend() ? nullptr : &*it;
}

std::optional<Orders> OrdersListCubit::cachedFullCopy(const QString& orderId) const
{
  if (const Orders* o = fullCopies_.find(orderId)) return *o;
  return std::nullopt;
}

QStringList OrdersListCubit::fullCopyIds() const
{
  QStringList ids;
  for (const QString& id : fullCopies_.order) ids.append(id);
  return ids;
}

bool OrdersListCubit::newerStamp(const std::optional<QString>& candidate, const std::optional<QString>& than) const
{
  // Without a stamps service no stamp counts as newer, so a cached copy then wins over a listed
  // row.
  return parts_.stamps && parts_.stamps->isNewer(candidate, than);
}

// Swaps slim rows for their cached copies. Rows without an id and rows already full pass through
// untouched.
std::vector<Orders> OrdersListCubit::withFullCopies(std::vector<Orders> rows)
{
  if (fullCopies_.copies.isEmpty()) return rows;
  for (Orders& row : rows) {
    if (!row.id || !row.isSlim) continue;
    const Orders* copy = fullCopies_.find(*row.id);
    if (!copy) continue;
    // A row without a stamp cannot show that it is newer, so the copy is used.
    if (!row.updatedAt || !newerStamp(row.updatedAt, copy->updatedAt)) {
      row = *copy;
      continue;
    }
    // The row is newer: the copy is stale; the open order fetches anew.
    const QString id = *row.id;
    fullCopies_.remove(id);
    // Not awaited: a QCoro task starts at once and runs on after its handle is dropped. A fetched
    // copy reaches the list through fetchFull.
    if (wantedFullId_ == id) ensureFull(id);
  }
  return rows;
}

// Tries the cheapest answer first: a full listed row, then a cached copy, then the network. The
// cached copy serves only an order that is not listed; a slim listed row goes on to the fetch.
QCoro::Task<std::optional<Orders>> OrdersListCubit::ensureFull(QString orderId)
{
  if (orderId.isEmpty() || isClosed()) co_return std::nullopt;
  const QPointer<OrdersListCubit> self(this);
  // Set before the early returns, so withFullCopies knows which order to fetch again when its row
  // turns newer.
  wantedFullId_ = orderId;
  if (const Orders* listed = state().orderById(orderId); listed && !listed->isSlim) co_return Orders(*listed);
  if (!state().orderById(orderId))
    if (const Orders* cached = fullCopies_.find(orderId)) co_return Orders(*cached);
  // Calls for one id share this flight. The local pointer keeps it alive through the wait even if
  // the cubit goes.
  std::shared_ptr<SingleFlight<std::optional<Orders>>> flight = fullFetches_.value(orderId);
  if (!flight) {
    flight = std::make_shared<SingleFlight<std::optional<Orders>>>();
    fullFetches_.insert(orderId, flight);
  }
  const auto start = [self, orderId] { return fetchFull(self, orderId); };
  std::optional<Orders> outcome = co_await flight->run(start);
  // Removed only if the map still holds this very flight and it is idle; another call may have
  // started it again or put a new one there.
  if (self && self->fullFetches_.value(orderId) == flight && !flight->isRunning()) self->fullFetches_.remove(orderId);
  co_return outcome;
}

// Asks the source directly, leaving caches and state alone. A failure and an unknown order both
// give none.
QCoro::Task<std::optional<Orders>> OrdersListCubit::readAfresh(QString orderId)
{
  if (orderId.isEmpty() || isClosed()) co_return std::nullopt;
  const std::shared_ptr<OrderByIdSource> source = parts_.orderById;
  if (!source) co_return std::nullopt;
  try {
    co_return co_await source->getOrderById(std::move(orderId));
  } catch (...) {
    co_return std::nullopt;
  }
}

QCoro::Task<std::optional<Orders>> OrdersListCubit::fetchFull(QPointer<OrdersListCubit> self, QString id)
{
  if (!self) co_return std::nullopt;
  const std::shared_ptr<OrderByIdSource> source = self->parts_.orderById;
  std::optional<Orders> fetched;
  try {
    fetched = co_await source->getOrderById(id);
  } catch (...) {
    // Offline or failing: the last good copy, if any.
    if (!self) co_return std::nullopt;
    // This second cache keeps what withFullCopies drops as stale, so an older copy can still open
    // when the fetch fails.
    if (const Orders* last = self->lastFullCopies_.find(id)) co_return Orders(*last);
    co_return std::nullopt;
  }
  if (!fetched || !self || self->isClosed()) co_return fetched;
  const Orders* listed = self->state().orderById(id);
  // Filled in before the copy is stored, so both caches and the list carry the capture time.
  if ((!fetched->capturedAt || fetched->capturedAt->isEmpty()) && listed) fetched->capturedAt = listed->capturedAt;
  self->fullCopies_.put(id, *fetched);
  self->lastFullCopies_.put(id, *fetched);
  // The list changes only if the row is still slim and not newer than the answer. A row stamped
  // 10:05 stays when the fetched copy says 10:00.
  if (listed && listed->isSlim && !(listed->updatedAt && self->newerStamp(listed->updatedAt, fetched->updatedAt))) {
    OrdersListState s = self->state();
    std::vector<Orders> rows = s.orders.list();
    // The index cannot be -1: the row was just found in this same state, with no wait in between.
    rows[std::size_t(s.orders.indexOf(id))] = *fetched;
    s.orders = OrderRows(std::move(rows));
    self->publish(std::move(s));
  }
  co_return fetched;
}

// Gives back the order it was given when neither a fetch nor a cached copy yields a full one.
QCoro::Task<Orders> OrdersListCubit::fullOrder(Orders order)
{
  if (!order.isSlim || !order.id) co_return order;
  const QPointer<OrdersListCubit> self(this);
  const QString id = *order.id;
  std::optional<Orders> full = co_await ensureFull(id);
  if (full) co_return Orders(*full);
  if (self)
    if (const Orders* cached = self->fullCopies_.find(id)) co_return Orders(*cached);
  co_return order;
}

// True when the list shows a slim row newer than this order: a row of 10:05 against a copy of
// 10:00.
bool OrdersListCubit::isOfflineCopy(const Orders& order) const
{
  if (!order.id) return false;
  const Orders* listed = state().orderById(*order.id);
  return listed && listed->isSlim && listed->updatedAt && newerStamp(listed->updatedAt, order.updatedAt);
}

QCoro::Task<std::optional<Orders>> OrdersListCubit::findOrderById(QString orderId) { return runFind(this, orderId); }

// A listed row is returned as it is, even slim. Otherwise the back end is searched across the
// statuses named here.
QCoro::Task<std::optional<Orders>> OrdersListCubit::runFind(QPointer<OrdersListCubit> self, QString orderId)
{
  const QString id = orderId.trimmed();
  if (!self || id.isEmpty()) co_return std::nullopt;
  if (const Orders* listed = self->state().orderById(id)) co_return Orders(*listed);
  GetOrdersParams params;
  params.status = QStringLiteral(
      "pos_review,placed,preparing,ready,served,out_for_delivery,delivered,delivery_failed,canceled,completed");
  params.page = 1;
  params.perPage = 20;
  params.search = id;
  params.sortBy.clear();
  params.sort.clear();
  // Held locally so the use case outlives the wait; nothing after it touches the cubit.
  const std::shared_ptr<GetOrdersUseCase> getOrders = self->parts_.getOrders;
  const Result<OrderModel> r = co_await (*getOrders)(std::move(params));
  if (!r.ok() || !r.value().orders) co_return std::nullopt;
  // The search text is the id, but only a row whose id equals it exactly is accepted.
  for (const Orders& o : *r.value().orders)
    if (o.id == id) co_return Orders(o);
  co_return std::nullopt;
}

}  // namespace vel
