#pragma once
// The state of the orders list: the rows loaded so far with their filters,
// paging, counts and load status, and the views the orders screen derives
// from it (the rows it shows, the open count, whether the first load still
// runs). A value: every change is a new state.
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include "features/orders/data/models/orders_record.h"
#include "features/orders/domain/order_filters.h"

namespace vel {

enum class OrdersListStatus { initial, loading, loadingMore, success, empty, failure };

// The loaded rows, shared between the states that hold the same list. The
// id-to-row index is built on the first look-up of a list and kept with it,
// so repeated look-ups on the same rows cost one hash access; a new list
// gets a new index.
class OrderRows {
 public:
  OrderRows();
  explicit OrderRows(std::vector<Orders> rows);

  const std::vector<Orders>& list() const { return shared_->rows; }
  std::size_t size() const { return shared_->rows.size(); }
  bool empty() const { return shared_->rows.empty(); }
  // The first row with that id; none when not listed.
  const Orders* byId(const QString& id) const;
  int indexOf(const QString& id) const;
  // Each row's local search text (orderSearchText), made once per list.
  const std::vector<QString>& searchTexts() const;
  // Whether two values share one list (no copy made since).
  bool sameList(const OrderRows& other) const { return shared_ == other.shared_; }

  bool operator==(const OrderRows& other) const;

 private:
  struct Shared {
    std::vector<Orders> rows;
    mutable std::optional<QHash<QString, int>> index;
    mutable std::optional<std::vector<QString>> searchTexts;
  };
  std::shared_ptr<const Shared> shared_;
};

struct OrdersListState {
  OrdersListStatus status = OrdersListStatus::initial;
  OrderRows orders;
  OrderFilters filters;
  int currentPage = 1;
  std::optional<int> lastPage;
  std::optional<QString> errorMessage;
  QString localSearch;
  int pendingApprovalCount = 0;
  bool accessDenied = false;
  QMap<OrderStatusTab, int> tabTotals;
  QMap<OrderBucket, int> bucketCounts;
  int staleOpenCount = 0;
  std::optional<QDateTime> lastLoadedAt;

  const Orders* orderById(const QString& id) const { return orders.byId(id); }

  // The rows the screen shows: those of the chosen bucket, then those
  // needing approval when only those are asked for, then those matching the
  // local search; sorted on the device unless the list is by date, newest
  // first (the back end's order).
  std::vector<Orders> visibleOrders() const;
  // The same rows, in the same order, as pointers into `orders`.
  std::vector<const Orders*> visibleRows() const;
  // The sum of the fresh, preparing, ready and awaiting-payment counts; none
  // until all four are known.
  std::optional<int> openCount() const;
  // Nothing loaded yet and no load finished: the skeleton shows.
  bool isFirstLoad() const;

  bool operator==(const OrdersListState&) const = default;
};

// What the local search of an order looks through: its ids, numbers and
// customer, joined by blanks and lower-cased.
QString orderSearchText(const Orders& order);
// The local search as it is matched: trimmed, lower-cased, one leading run
// of "#" removed.
QString localSearchTerm(const QString& typed);

}  // namespace vel
