/*
 * Turns the filters of the orders list into the back end's query. An OrderFilters value is changed
 * through copyWith, made into GetOrdersParams by fromFilters and written out as key and value
 * pairs by toQuery. Buckets tie the two directions together: bucketStatuses gives the statuses to
 * ask for, while bucketOfStatus and contains place the status of an order, so their lists have to
 * change together. The unseen counter and the history access check stand apart from this path.
 */
#include "features/orders/domain/order_filters.h"
#include "core/helpers/cache_helper.h"

#include "core/helpers/caching_data.h"

namespace vel {
namespace {

// The fresh, preparing, ready and awaitingPayment lists taken together; a status added to one of
// those belongs here too.
const char* const kOpen = "pos_review,placed,preparing,ready,served,out_for_delivery,delivered,delivery_failed";

QString day(QDate d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

bool sortIsDefault(const OrderFilters& f) {
  return f.sortField == OrderSortField::date && f.sortDirection == OrderSortDirection::desc;
}

}  // namespace

QString bucketStatuses(OrderBucket b) {
  switch (b) {
    case OrderBucket::open: return QString::fromLatin1(kOpen);
    case OrderBucket::fresh: return QStringLiteral("pos_review,placed,delivery_failed");
    case OrderBucket::preparing: return QStringLiteral("preparing");
    case OrderBucket::ready: return QStringLiteral("ready,served,out_for_delivery");
    case OrderBucket::awaitingPayment: return QStringLiteral("delivered");
    case OrderBucket::done: return QStringLiteral("completed");
    case OrderBucket::cancelled: return QStringLiteral("canceled");
  }
  return QString();
}

OrderStatusTab bucketTab(OrderBucket b) {
  if (b == OrderBucket::done) return OrderStatusTab::completed;
  if (b == OrderBucket::cancelled) return OrderStatusTab::cancelled;
  return OrderStatusTab::inProgress;
}

// The reverse of bucketStatuses, giving the narrowest bucket: "served" gives ready, and open is
// never the answer. Both spellings of cancelled are accepted; a missing or unlisted status gives
// nothing.
std::optional<OrderBucket> bucketOfStatus(const std::optional<QString>& status) {
  if (!status) return std::nullopt;
  const QString& s = *status;
  if (s == u"pos_review" || s == u"placed" || s == u"delivery_failed") return OrderBucket::fresh;
  if (s == u"preparing") return OrderBucket::preparing;
  if (s == u"ready" || s == u"served" || s == u"out_for_delivery") return OrderBucket::ready;
  if (s == u"delivered") return OrderBucket::awaitingPayment;
  if (s == u"completed") return OrderBucket::done;
  if (s == u"canceled" || s == u"cancelled") return OrderBucket::cancelled;
  return std::nullopt;
}

// True for open itself and also for fresh, preparing, ready and awaitingPayment, which share the
// inProgress tab.
bool OrderBucketX::isOpen(OrderBucket b) { return bucketTab(b) == OrderStatusTab::inProgress; }

bool OrderBucketX::contains(OrderBucket b, const std::optional<QString>& status) {
  // An order without a status counts as open and belongs to no other bucket.
  if (!status) return b == OrderBucket::open;
  // bucketStatuses lists only "canceled", so the other spelling is mapped to it before the
  // comparison.
  const QString s = *status == u"cancelled" ? QStringLiteral("canceled") : *status;
  if (bucketStatuses(b).split(u',').contains(s)) return true;
  // A status no bucket knows still shows under open, so such an order does not drop out of every
  // list: "on_hold" is in open alone.
  return b == OrderBucket::open && !bucketOfStatus(s);
}

OrderFilters OrderFilters::copyWith(const Changes& c) const {
  OrderFilters f = *this;
  if (c.bucket) {
    // The bucket and its tab move together; setting one without the other would leave the two
    // disagreeing.
    f.bucket = *c.bucket;
    f.statusTab = bucketTab(*c.bucket);
  }
  if (c.datePreset) f.datePreset = *c.datePreset;
  if (c.startDate) f.startDate = c.startDate;
  if (c.endDate) f.endDate = c.endDate;
  if (c.orderIdSearch) f.orderIdSearch = c.orderIdSearch;
  if (c.orderType) f.orderType = *c.orderType;
  if (c.payment) f.payment = *c.payment;
  if (c.pendingApprovalOnly) f.pendingApprovalOnly = *c.pendingApprovalOnly;
  if (c.sortDirection) f.sortDirection = *c.sortDirection;
  if (c.sortField) f.sortField = *c.sortField;
  // An unset field in the changes means "keep", so emptying an optional needs its own flag. The
  // flags run last and win over a value given in the same call.
  if (c.clearStartDate) f.startDate.reset();
  if (c.clearEndDate) f.endDate.reset();
  if (c.clearOrderIdSearch) f.orderIdSearch.reset();
  return f;
}

std::optional<std::pair<QString, QString>> OrderFilters::dateRange(QDate today) const {
  switch (datePreset) {
    case OrderDatePreset::today: return std::pair{day(today), day(today)};
    case OrderDatePreset::yesterday: return std::pair{day(today.addDays(-1)), day(today.addDays(-1))};
    // Today is one of the seven days: on the 10th the range runs from the 4th to the 10th.
    case OrderDatePreset::last7: return std::pair{day(today.addDays(-6)), day(today)};
    // Ends at yesterday, so it overlaps the yesterday and last7 ranges and leaves out only today.
    case OrderDatePreset::older: return std::pair{QStringLiteral("2020-01-01"), day(today.addDays(-1))};
    case OrderDatePreset::custom: break;
  }
  const QString s = startDate.value_or(QString()).trimmed();
  const QString e = endDate.value_or(QString()).trimmed();
  if (s.isEmpty() && e.isEmpty()) return std::nullopt;
  // A custom date given alone serves as both ends: a start of the 5th with no end asks for the 5th
  // only. With both blank there is no range at all.
  return std::pair{s.isEmpty() ? e : s, e.isEmpty() ? s : e};
}

int OrderFilters::activeFilterCount() const {
  // Gives 0 to 4. Sort field and direction count once between them, and the search text is not
  // counted.
  return int(payment != OrderPaymentFilter::all) + int(orderType != OrderTypeFilter::all) +
         int(datePreset != OrderDatePreset::today) + int(!sortIsDefault(*this));
}

bool OrderFilters::hasAdvancedFilters() const {
  return orderType != OrderTypeFilter::all || payment != OrderPaymentFilter::all ||
         (orderIdSearch && !orderIdSearch->isEmpty()) || !sortIsDefault(*this);
}

bool OrderFilters::hasActiveFilters() const {
  return hasAdvancedFilters() || datePreset != OrderDatePreset::today;
}

GetOrdersParams GetOrdersParams::fromFilters(const OrderFilters& f, int page, int perPage,
                                             std::optional<QString> status, QDate today) {
  GetOrdersParams p;
  const QString search = f.orderIdSearch.value_or(QString()).trimmed();
  // A search that is not blank takes the place of the date range, so an order can be found
  // whatever its day.
  if (!search.isEmpty()) {
    p.search = search;
  } else if (const auto range = f.dateRange(today)) {
    p.startDate = range->first;
    p.endDate = range->second;
  }
  // A status passed in wins over the bucket, even when it is an empty string.
  p.status = status ? *status : bucketStatuses(f.bucket);
  if (f.payment == OrderPaymentFilter::paid) p.paymentStatus = QStringLiteral("paid");
  // Partly paid orders count as unpaid here. With the filter at all, paymentStatus stays unset and
  // is not sent.
  if (f.payment == OrderPaymentFilter::unpaid) p.paymentStatus = QStringLiteral("pending,partially_paid,unpaid");
  switch (f.orderType) {
    case OrderTypeFilter::takeAway: p.orderType = QStringLiteral("take_away"); break;
    case OrderTypeFilter::dineIn: p.orderType = QStringLiteral("table"); break;
    case OrderTypeFilter::delivery: p.orderType = QStringLiteral("delivery"); break;
    case OrderTypeFilter::qrCode: p.orderType = QStringLiteral("qr_code"); break;
    case OrderTypeFilter::scheduled: p.orderType = QStringLiteral("time"); break;
    case OrderTypeFilter::all: break;
  }
  p.sortBy = f.sortField == OrderSortField::amount ? QStringLiteral("total_price") : QStringLiteral("created_at");
  p.sort = f.sortDirection == OrderSortDirection::asc ? QStringLiteral("asc") : QStringLiteral("desc");
  p.page = page;
  p.perPage = perPage;
  // Makes toQuery add view=list.
  p.slim = true;
  return p;
}

HttpQuery GetOrdersParams::toQuery() const {
  HttpQuery q;
  auto addIfText = [&q](const char* key, const std::optional<QString>& v) {
    if (v && !v->isEmpty()) q.append({QString::fromLatin1(key), *v});
  };
  // The status, per_page and page go out in every query, an empty status included; the text fields
  // below are left out when unset or empty.
  q.append({QStringLiteral("status"), status});
  q.append({QStringLiteral("per_page"), QString::number(perPage)});
  q.append({QStringLiteral("page"), QString::number(page)});
  addIfText("start_date", startDate);
  addIfText("end_date", endDate);
  if (orderType) q.append({QStringLiteral("order_type"), *orderType});
  addIfText("search", search);
  addIfText("payment_status", paymentStatus);
  if (!sortBy.isEmpty()) q.append({QStringLiteral("sort_by"), sortBy});
  if (!sort.isEmpty()) q.append({QStringLiteral("sort"), sort});
  // Three cases: unset sends nothing, while true and false are both sent as words.
  if (needsApproval) q.append({QStringLiteral("needs_approval"), *needsApproval ? QStringLiteral("true") : QStringLiteral("false")});
  if (slim) q.append({QStringLiteral("view"), QStringLiteral("list")});
  return q;
}

int OrdersUnseen::bump() {
  ++count_;
  emit countChanged();
  return count_;
}

void OrdersUnseen::clear() {
  // Clearing a count that is already 0 emits nothing, whereas each bump emits.
  if (count_ == 0) return;
  count_ = 0;
  emit countChanged();
}

bool OrderHistoryAccess::scoped(const LoginModel* model) {
  // Without a model or a user the answer is true, so the unscoped history needs a known user who
  // holds the permission below.
  if (!model || !model->user) return true;
  return !model->user->holds(QStringLiteral("order_history_all"));
}

bool OrderHistoryAccess::scoped(const CacheHelper& prefs) {
  // The local keeps the cached user alive while the raw pointer is read; a null pointer gives
  // true.
  const auto user = CachingData::getCachedUserData(prefs);
  return scoped(user.get());
}

}  // namespace vel
