/*
 * Holds the delivery board's list logic: pure helpers that judge a delivery's status, and a state
 * holder that fetches pages and publishes a new immutable-style state for each step. load(),
 * loadMore() and the two setters all end in the static coroutine fetch(), which takes a number
 * from fetches_, emits a loading state, waits for the repository, and writes its result only if
 * its number is still the newest. Changes to the state go through copyWith(), so a step names just
 * the fields it alters. The coroutines start running as soon as they are called, so the loading
 * state is out before the caller gets its task back.
 */
#include "features/delivery/presentation/board/delivery_orders_cubit.h"

#include <QCoroTask>

#include <algorithm>

namespace vel {

DeliveryOrdersState DeliveryOrdersState::copyWith(Change c) const
{
  // Starts from a full copy and overlays the given fields. The two clear flags come last, so a
  // Change with both an error and clearError ends without an error. They exist because an empty
  // optional here means "keep", and so cannot also mean "remove".
  DeliveryOrdersState next = *this;
  if (c.group) next.group = *c.group;
  if (c.statusFilter) next.statusFilter = c.statusFilter;
  if (c.items) next.items = std::move(*c.items);
  if (c.counts) next.counts = *c.counts;
  if (c.page) next.page = *c.page;
  if (c.lastPage) next.lastPage = *c.lastPage;
  if (c.status) next.status = *c.status;
  if (c.error) next.error = c.error;
  if (c.clearError) next.error.reset();
  if (c.clearStatusFilter) next.statusFilter.reset();
  return next;
}

bool deliveryIsAssignable(const DeliveryOrder& d)
{
  return d.status == u"pending_assignment" || d.status == u"offered" || d.status == u"assigned";
}

bool deliveryCanSendOffer(const DeliveryOrder& d) { return d.status == u"pending_assignment"; }

QString deliveryStatusLabelKey(const QString& status)
{
  // The prefix is added just to texts that parse as a known status. A status this client does not
  // know is shown as it came instead of as a translation key that has no entry.
  if (tryParseDeliveryStatus(status)) return QStringLiteral("delivery.status.") + status;
  return status;
}

QString deliveryStatusColorRole(const QString& status)
{
  const std::optional<DeliveryStatus> s = tryParseDeliveryStatus(status);
  if (!s) return QStringLiteral("primary");
  switch (*s) {
    case DeliveryStatus::pendingAssignment:
    case DeliveryStatus::offered: return QStringLiteral("accent");
    case DeliveryStatus::delivered: return QStringLiteral("success");
    case DeliveryStatus::failed:
    case DeliveryStatus::canceled: return QStringLiteral("danger");
    // Known statuses not named above share "primary" with texts that do not parse, so a newly
    // added status gets a neutral color without a change here.
    default: return QStringLiteral("primary");
  }
}

DeliveryOrdersCubit::DeliveryOrdersCubit(std::shared_ptr<DeliveryRepository> repository, QObject* parent)
    : Cubit(DeliveryOrdersState{}, parent), repository_(std::move(repository))
{
}

QCoro::Task<void> DeliveryOrdersCubit::load() { return fetch(QPointer<DeliveryOrdersCubit>(this), repository_, 1); }

QCoro::Task<void> DeliveryOrdersCubit::loadMore()
{
  const DeliveryOrdersState& s = state();
  // Before the first load page and lastPage are both 1, so nothing is asked. A failed fetch does
  // not block this: at page 2 of 5, when page 3 fails, page stays 2 and the next call asks for 3
  // again.
  if (s.page >= s.lastPage || s.status == LoadStatus::loading || s.status == LoadStatus::loadingMore) return QCoro::Task<void>();
  return fetch(QPointer<DeliveryOrdersCubit>(this), repository_, s.page + 1);
}

QCoro::Task<void> DeliveryOrdersCubit::setGroup(DeliveryGroup group)
{
  if (group == state().group) return QCoro::Task<void>();
  DeliveryOrdersState::Change c;
  c.group = group;
  // The filter is dropped with the old tab, and the rows are emptied before the load, so the new
  // tab does not show the other tab's deliveries while it waits.
  c.clearStatusFilter = true;
  c.items = std::vector<DeliveryOrder>{};
  emitState(state().copyWith(std::move(c)));
  return load();
}

QCoro::Task<void> DeliveryOrdersCubit::setStatusFilter(std::optional<QString> status)
{
  if (status == state().statusFilter) return QCoro::Task<void>();
  DeliveryOrdersState::Change c;
  if (status) c.statusFilter = status;
  else c.clearStatusFilter = true;
  c.items = std::vector<DeliveryOrder>{};
  emitState(state().copyWith(std::move(c)));
  return load();
}

void DeliveryOrdersCubit::applyUpdatedRow(const DeliveryOrder& delivery)
{
  std::vector<DeliveryOrder> items = state().items;
  auto at = std::find_if(items.begin(), items.end(), [&](const DeliveryOrder& d) { return d.uuid == delivery.uuid; });
  if (at == items.end()) return;
  // The row keeps its position when replaced. No new fetch number is taken, so a fetch already
  // running still lands afterwards.
  if (delivery.group == state().group) *at = delivery;
  else items.erase(at);
  DeliveryOrdersState::Change c;
  c.items = std::move(items);
  emitState(state().copyWith(std::move(c)));
}

QCoro::Task<void> DeliveryOrdersCubit::fetch(QPointer<DeliveryOrdersCubit> self,
                                             std::shared_ptr<DeliveryRepository> repo, qint64 page)
{
  if (!self || self->isClosed() || !repo) co_return;
  // Taking a number makes every earlier fetch stale at once; after the wait, a fetch whose number
  // differs from fetches_ leaves without touching the state.
  const quint64 mine = ++self->fetches_;
  {
    DeliveryOrdersState::Change c;
    c.status = page == 1 ? LoadStatus::loading : LoadStatus::loadingMore;
    c.clearError = true;
    self->emitState(self->state().copyWith(std::move(c)));
  }
  // Group and filter are copied before the wait, since the state may change while the request is
  // out.
  const DeliveryGroup group = self->state().group;
  const std::optional<QString> filter = self->state().statusFilter;
  const int asked = int(page);
  const Result<Paged<DeliveryOrder>> answer = co_await repo->getDeliveries(group, asked, filter);
  // The holder may have been destroyed or closed during the wait, so self is tested before
  // anything is read through it.
  if (!self || self->isClosed() || self->fetches_ != mine) co_return;
  DeliveryOrdersState::Change c;
  if (answer) {
    const Paged<DeliveryOrder>& got = answer.value();
    c.counts = DeliveryCounts::fromJson(JsonRead::at(got.rawMeta, "counts"));
    std::vector<DeliveryOrder> items;
    // Page 1 replaces the list and later pages are appended. The rows are read now, not before the
    // wait, so a row changed by applyUpdatedRow() in the meantime is kept.
    if (page != 1) items = self->state().items;
    items.insert(items.end(), got.items.begin(), got.items.end());
    c.items = std::move(items);
    // The answer's own meta says where the list stands, not the page asked.
    c.page = got.meta.currentPage;
    c.lastPage = got.meta.lastPage;
    c.status = LoadStatus::success;
  } else {
    // Rows, counts and page stay as they were; just the status and the message change.
    c.status = LoadStatus::failure;
    c.error = answer.failure().message;
  }
  self->emitState(self->state().copyWith(std::move(c)));
}

}  // namespace vel
