/*
 * Holds the loaded orders behind a shared pointer and derives from them what the screen shows.
 * Copies of a state share one list together with its id index and search texts, each built on
 * first use. visibleRows filters by bucket, approval and search term, then sorts if the back end's
 * order does not serve; visibleOrders copies its result.
 */
#include "features/orders/presentation/orders_list_state.h"

#include <algorithm>

namespace vel {

// Starts with an empty list instead of a null pointer, because the accessors dereference it
// unchecked.
OrderRows::OrderRows() : shared_(std::make_shared<const Shared>()) {}

OrderRows::OrderRows(std::vector<Orders> rows)
    : shared_(std::make_shared<const Shared>(Shared{std::move(rows), std::nullopt, std::nullopt}))
{
}

// The first call fills a mutable member without a lock, so values sharing a list belong on one
// thread.
int OrderRows::indexOf(const QString& id) const
{
  const Shared& s = *shared_;
  if (!s.index) {
    // Filled from the bottom, where a later insert replaces an earlier one: ids A, B, A store A as
    // 2, then as 0. Rows without an id are left out.
    QHash<QString, int> index;
    index.reserve(qsizetype(s.rows.size()));
    // The first row of an id wins, as a scan from the top would find it.
    for (int i = int(s.rows.size()) - 1; i >= 0; --i)
      if (const auto& rowId = s.rows[std::size_t(i)].id) index.insert(*rowId, i);
    s.index = std::move(index);
  }
  return s.index->value(id, -1);
}

// The pointer stays good as long as some value still holds this list.
const Orders* OrderRows::byId(const QString& id) const
{
  const int at = indexOf(id);
  return at < 0 ? nullptr : &shared_->rows[std::size_t(at)];
}

// Text i belongs to row i; visibleRows relies on that pairing.
const std::vector<QString>& OrderRows::searchTexts() const
{
  const Shared& s = *shared_;
  if (!s.searchTexts) {
    std::vector<QString> texts;
    texts.reserve(s.rows.size());
    for (const Orders& o : s.rows) texts.push_back(orderSearchText(o));
    s.searchTexts = std::move(texts);
  }
  return *s.searchTexts;
}

bool OrderRows::operator==(const OrderRows& other) const
{
  // The pointer test spares comparing every order when two states share a list.
  return shared_ == other.shared_ || shared_->rows == other.shared_->rows;
}

QString orderSearchText(const Orders& o)
{
  QStringList parts;
  const auto add = [&parts](const std::optional<QString>& v) {
    if (v) parts.append(*v);
  };
  add(o.id);
  parts.append(o.orderNo());
  if (o.orderNumber) parts.append(QString::number(*o.orderNumber));
  add(o.offlineSlipNo);
  // Dashes are dropped, so "1a-2b" is found by typing "1a2b".
  if (o.clientOrderId) parts.append(QString(*o.clientOrderId).remove(u'-'));
  add(o.badgerNumber);
  if (o.customer) {
    add(o.customer->name);
    add(o.customer->nameEn);
    add(o.customer->nameAr);
    add(o.customer->phone);
    add(o.customer->email);
  }
  return parts.join(u' ').toLower();
}

// " ##A12 " becomes "a12", and "#" alone becomes empty, which visibleRows takes as no search.
QString localSearchTerm(const QString& typed)
{
  QString term = typed.trimmed().toLower();
  qsizetype hashes = 0;
  while (hashes < term.size() && term.at(hashes) == u'#') ++hashes;
  return term.mid(hashes);
}

// The pointers lead into the orders list and must not outlive it.
std::vector<const Orders*> OrdersListState::visibleRows() const
{
  const std::vector<Orders>& rows = orders.list();
  const QString term = localSearchTerm(localSearch);
  const std::vector<QString>* texts = term.isEmpty() ? nullptr : &orders.searchTexts();
  std::vector<const Orders*> out;
  out.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Orders& o = rows[i];
    if (!OrderBucketX::contains(filters.bucket, o.status)) continue;
    if (filters.pendingApprovalOnly && !o.needsApproval()) continue;
    if (texts && !(*texts)[i].contains(term)) continue;
    out.push_back(&o);
  }
  if (filters.sortField == OrderSortField::date && filters.sortDirection == OrderSortDirection::desc) return out;
  const bool ascending = filters.sortDirection == OrderSortDirection::asc;
  if (filters.sortField == OrderSortField::amount) {
    const auto amount = [](const Orders* o) { return o->totalPrice.value_or(Decimal()); };
    // Equal amounts keep the order they came in, and a missing total counts as zero. Descending
    // swaps the operands; negating the test would make equal items compare as less and break the
    // sort.
    std::stable_sort(out.begin(), out.end(), [&](const Orders* a, const Orders* b) {
      return ascending ? amount(a) < amount(b) : amount(b) < amount(a);
    });
  } else {
    const auto created = [](const Orders* o) -> QStringView {
      return o->createdAt ? QStringView(*o->createdAt) : QStringView();
    };
    // Stamps are compared as text, which follows time only while they share one format and zone. A
    // missing one comes first when ascending.
    std::stable_sort(out.begin(), out.end(), [&](const Orders* a, const Orders* b) {
      return ascending ? created(a).compare(created(b)) < 0 : created(b).compare(created(a)) < 0;
    });
  }
  return out;
}

std::vector<Orders> OrdersListState::visibleOrders() const
{
  std::vector<Orders> out;
  const std::vector<const Orders*> rows = visibleRows();
  out.reserve(rows.size());
  for (const Orders* o : rows) out.push_back(*o);
  return out;
}

// Counts of 3, 2, 1 and 0 give 6: a zero is known, while an absent bucket makes the whole sum
// none.
std::optional<int> OrdersListState::openCount() const
{
  int sum = 0;
  for (const OrderBucket b : {OrderBucket::fresh, OrderBucket::preparing, OrderBucket::ready, OrderBucket::awaitingPayment}) {
    const auto it = bucketCounts.constFind(b);
    if (it == bucketCounts.cend()) return std::nullopt;
    sum += *it;
  }
  return sum;
}

// The status test keeps a failed first load from counting as still loading.
bool OrdersListState::isFirstLoad() const
{
  return orders.empty() && !lastLoadedAt &&
         (status == OrdersListStatus::loading || status == OrdersListStatus::initial);
}

}  // namespace vel
