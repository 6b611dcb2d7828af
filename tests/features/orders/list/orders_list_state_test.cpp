// The rows the orders screen shows, derived from the list's state: the
// bucket, the approval switch, the local search and the sort on the device;
// and the open count and the first-load skeleton.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "features/orders/presentation/orders_list_state.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

// Four rows that differ in what each filter and sort looks at: only "a" has a phone and a client
// id, "b" is rejected and has no total, only "c" waits for approval and it has no date, and "d"
// has the latest date. They stand in neither date nor amount order, so a sort that did nothing
// would show. A changed field here can move the expected ids of several cases.
OrderRows olsFixture()
{
  std::vector<Orders> rows;
  for (const Json& j : {
           Json{{"id", "a"}, {"order_number", 12}, {"status", "placed"}, {"total_price", "30"},
                {"created_at", "2026-01-01T09:00:00Z"}, {"client_order_id", "ab-12-cd"},
                {"customer", {{"name", "Sara"}, {"phone", "0501234"}}}},
           Json{{"id", "b"}, {"order_number", 7}, {"status", "rejected"}, {"created_at", "2026-01-01T08:00:00Z"}},
           Json{{"id", "c"}, {"order_number", 99}, {"status", "pos_review"}, {"total_price", "50"}},
           Json{{"id", "d"}, {"order_number", 40}, {"status", "preparing"}, {"total_price", "5"},
                {"created_at", "2026-01-01T10:00:00Z"}, {"customer", {{"name", "Omar"}}}},
       })
    rows.push_back(Orders::fromJson(j));
  return OrderRows(std::move(rows));
}

struct OlsCase {
  const char* name;
  OrderBucket bucket = OrderBucket::open;
  bool pendingOnly = false;
  const char* search = "";
  OrderSortField sort = OrderSortField::date;
  OrderSortDirection direction = OrderSortDirection::desc;
  QStringList shown;
};

TEST(OrdersListState, VisibleOrdersFilterSearchAndSort)
{
  // The amount case reads the totals 30, none, 50 and 5 as 30, 0, 50 and 5, which gives c, a, d,
  // b. By date, descending keeps the rows as they came, although "d" is newer than "a"; ascending
  // does sort, with the undated "c" ahead of 08:00, 09:00 and 10:00. "sara 050" matches because
  // the name and the phone are searched as one text with a space between them.
  const OlsCase cases[] = {
      {"open keeps statuses of no bucket, in the back end's order", OrderBucket::open, false, "", OrderSortField::date,
       OrderSortDirection::desc, {"a", "b", "c", "d"}},
      {"fresh leaves a rejected order out", OrderBucket::fresh, false, "", OrderSortField::date,
       OrderSortDirection::desc, {"a", "c"}},
      {"only those waiting for approval", OrderBucket::open, true, "", OrderSortField::date, OrderSortDirection::desc,
       {"c"}},
      {"leading number signs change nothing", OrderBucket::open, false, "  ##12 ", OrderSortField::date,
       OrderSortDirection::desc, {"a"}},
      {"number signs alone filter nothing", OrderBucket::open, false, "###", OrderSortField::date,
       OrderSortDirection::desc, {"a", "b", "c", "d"}},
      {"a customer's phone digits", OrderBucket::open, false, "1234", OrderSortField::date, OrderSortDirection::desc,
       {"a"}},
      {"the client id without its dashes", OrderBucket::open, false, "ab12cd", OrderSortField::date,
       OrderSortDirection::desc, {"a"}},
      {"the client id with its dashes finds nothing", OrderBucket::open, false, "ab-12", OrderSortField::date,
       OrderSortDirection::desc, {}},
      {"across two neighbouring values", OrderBucket::open, false, "sara 050", OrderSortField::date,
       OrderSortDirection::desc, {"a"}},
      {"by amount, highest first, no total as 0", OrderBucket::open, false, "", OrderSortField::amount,
       OrderSortDirection::desc, {"c", "a", "d", "b"}},
      {"by date ascending, no date first", OrderBucket::open, false, "", OrderSortField::date, OrderSortDirection::asc,
       {"c", "b", "a", "d"}},
  };
  OrdersListState base;
  base.orders = olsFixture();
  for (const OlsCase& c : cases) {
    // The trace names the failing case, since all of them share the assertions below.
    SCOPED_TRACE(c.name);
    // A fresh copy per case keeps one case's filters and search out of the next.
    OrdersListState s = base;
    s.filters.bucket = c.bucket;
    s.filters.pendingApprovalOnly = c.pendingOnly;
    s.filters.sortField = c.sort;
    s.filters.sortDirection = c.direction;
    s.localSearch = QString::fromUtf8(c.search);
    QStringList shown;
    for (const Orders& o : s.visibleOrders()) shown << o.id.value_or(QString());
    EXPECT_EQ(shown, c.shown);
    QStringList viaRows;
    // visibleRows gives pointers where visibleOrders gives orders; both have to agree on the ids
    // and on their order.
    for (const Orders* o : s.visibleRows()) viaRows << o->id.value_or(QString());
    EXPECT_EQ(viaRows, c.shown);
  }
}

TEST(OrdersListState, OpenCountAndTheFirstLoad)
{
  OrdersListState s;
  EXPECT_TRUE(s.isFirstLoad());
  // Three known buckets are not enough for a sum, even when all are 0: the open count needs
  // awaitingPayment too. With fresh at 3 and the others at 0 it is 3, and the 9 done orders stay
  // out of it.
  s.bucketCounts = {{OrderBucket::fresh, 0}, {OrderBucket::preparing, 0}, {OrderBucket::ready, 0}};
  EXPECT_FALSE(s.openCount()) << "none until all four are known";
  s.bucketCounts[OrderBucket::awaitingPayment] = 0;
  EXPECT_EQ(s.openCount(), 0);
  s.bucketCounts[OrderBucket::fresh] = 3;
  s.bucketCounts[OrderBucket::done] = 9;
  EXPECT_EQ(s.openCount(), 3);

  s.status = OrdersListStatus::loading;
  EXPECT_TRUE(s.isFirstLoad());
  // From here the time of the last load decides: the same loading status that counted as a first
  // load above no longer does once an answer has come, so a reload does not bring the skeleton
  // back.
  s.lastLoadedAt = QDateTime::currentDateTimeUtc();
  s.status = OrdersListStatus::empty;
  EXPECT_FALSE(s.isFirstLoad()) << "an empty first answer shows the empty state";
  s.status = OrdersListStatus::loading;
  EXPECT_FALSE(s.isFirstLoad());
}

}  // namespace
}  // namespace vel
