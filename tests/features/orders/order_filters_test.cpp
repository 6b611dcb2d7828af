/*
 * Pins the logic behind the orders list: how changes merge into filters, how a date preset becomes
 * a pair of calendar dates, and how both end up in the query for one page of orders. Bucket
 * membership, the unseen counter and the limit on order history are checked as well. Most filters
 * here are built by applying changes to the defaults, and today is passed in, so the expected
 * dates do not depend on the machine's clock.
 */
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include "core/models/login_model.h"
#include "features/orders/domain/order_filters.h"

namespace vel {
using Changes = OrderFilters::Changes;

namespace {

// The day after 29 February of a leap year, so yesterday and last7 both have to step back over
// that date.
const QDate kMarch1 = QDate(2024, 3, 1);

OrderFilters with(Changes c) { return OrderFilters{}.copyWith(c); }

// Joins the pairs in the order toQuery gives them and without URL encoding, so a comparison also
// fixes the order of the keys.
QString queryText(const GetOrdersParams& p) {
  QStringList parts;
  for (const auto& [k, v] : p.toQuery()) parts << k + u'=' + v;
  return parts.join(u'&');
}

}  // namespace

TEST(OrderFilters, CountsAndFlags) {
  const OrderFilters none;
  EXPECT_EQ(none.activeFilterCount(), 0);
  EXPECT_FALSE(none.hasAdvancedFilters());
  EXPECT_FALSE(none.hasActiveFilters());

  // The flags cannot be worked out from the count: a date preset counts 1 but is not advanced,
  // while a search counts 0 and still sets both flags.
  const struct { Changes c; int count; bool advanced; bool active; } cases[] = {
      {{.sortField = OrderSortField::amount}, 1, true, true},
      {{.sortDirection = OrderSortDirection::asc}, 1, true, true},
      {{.datePreset = OrderDatePreset::last7}, 1, false, true},
      {{.orderType = OrderTypeFilter::delivery, .payment = OrderPaymentFilter::paid}, 2, true, true},
      // Spaces still count as a search the cashier typed.
      {{.orderIdSearch = QStringLiteral("  ")}, 0, true, true},
  };
  for (const auto& c : cases) {
    const OrderFilters f = with(c.c);
    EXPECT_EQ(f.activeFilterCount(), c.count);
    EXPECT_EQ(f.hasAdvancedFilters(), c.advanced);
    EXPECT_EQ(f.hasActiveFilters(), c.active);
  }
}

TEST(OrderFilters, CopyWithMovesTheTabWithTheBucket) {
  EXPECT_EQ(with({.bucket = OrderBucket::done}).statusTab, OrderStatusTab::completed);
  EXPECT_EQ(with({.bucket = OrderBucket::cancelled}).statusTab, OrderStatusTab::cancelled);
  // The tab survives a change that does not name a bucket, and moves as soon as one does.
  const OrderFilters done = with({.bucket = OrderBucket::done});
  EXPECT_EQ(done.copyWith({.payment = OrderPaymentFilter::unpaid}).statusTab, OrderStatusTab::completed);
  EXPECT_EQ(done.copyWith({.bucket = OrderBucket::ready}).statusTab, OrderStatusTab::inProgress);

  // The clear flag wins over a date given in the same change.
  const OrderFilters dated = with({.startDate = QStringLiteral("2024-01-01"), .clearStartDate = true});
  EXPECT_EQ(dated.startDate, std::nullopt);
  EXPECT_EQ(with({.endDate = QStringLiteral("2024-01-05")}).copyWith({}).endDate, QStringLiteral("2024-01-05"));
}

TEST(OrderFilters, DateRangesAreCalendarDays) {
  using Range = std::optional<std::pair<QString, QString>>;
  auto range = [](const char* a, const char* b) -> Range { return std::pair{QString::fromLatin1(a), QString::fromLatin1(b)}; };
  // Both ends are included: last7 on 1 March runs from 24 February to 1 March, seven dates. The
  // older preset ends on the day before today. A custom range with one end uses it, trimmed, for
  // both, and with neither end there is no range at all.
  const struct { Changes c; QDate today; Range expected; } cases[] = {
      {{}, kMarch1, range("2024-03-01", "2024-03-01")},
      {{.datePreset = OrderDatePreset::yesterday}, kMarch1, range("2024-02-29", "2024-02-29")},
      {{.datePreset = OrderDatePreset::last7}, kMarch1, range("2024-02-24", "2024-03-01")},
      {{.datePreset = OrderDatePreset::older}, kMarch1, range("2020-01-01", "2024-02-29")},
      {{.datePreset = OrderDatePreset::custom, .endDate = QStringLiteral(" 2024-05-03 ")}, kMarch1,
       range("2024-05-03", "2024-05-03")},
      {{.datePreset = OrderDatePreset::custom}, kMarch1, std::nullopt},
      // Across the spring clock change a day is still a date, not 86,400 s.
      {{.datePreset = OrderDatePreset::last7}, QDate(2024, 3, 31), range("2024-03-25", "2024-03-31")},
  };
  for (const auto& c : cases) EXPECT_EQ(with(c.c).dateRange(c.today), c.expected);
}

TEST(OrderFilters, QueryFromFilters) {
  // Several filter values are translated on the way out: scheduled is sent as order_type=time,
  // amount as sort_by=total_price, and unpaid widens to three payment statuses. The custom preset
  // in the last row has no dates, so none are sent.
  const struct { Changes c; const char* query; } cases[] = {
      {{},
       "status=pos_review,placed,preparing,ready,served,out_for_delivery,delivered,delivery_failed&per_page=50&page=1&"
       "start_date=2024-03-01&end_date=2024-03-01&sort_by=created_at&sort=desc&view=list"},
      // A search sends no dates.
      {{.bucket = OrderBucket::done, .orderIdSearch = QStringLiteral(" 1045 ")},
       "status=completed&per_page=50&page=1&search=1045&sort_by=created_at&sort=desc&view=list"},
      {{.bucket = OrderBucket::fresh,
        .datePreset = OrderDatePreset::custom,
        .orderType = OrderTypeFilter::scheduled,
        .payment = OrderPaymentFilter::unpaid,
        .sortDirection = OrderSortDirection::asc,
        .sortField = OrderSortField::amount},
       "status=pos_review,placed,delivery_failed&per_page=50&page=1&order_type=time&"
       "payment_status=pending,partially_paid,unpaid&sort_by=total_price&sort=asc&view=list"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(queryText(GetOrdersParams::fromFilters(with(c.c), 1, 50, std::nullopt, kMarch1)), QString::fromLatin1(c.query));

  // An explicit status replaces the bucket's list. Turning slim off drops view=list and an empty
  // start date is left out, but needs_approval is sent even when false, because here it has been
  // set.
  GetOrdersParams p = GetOrdersParams::fromFilters({}, 2, 20, QStringLiteral("ready"), kMarch1);
  p.slim = false;
  p.needsApproval = false;
  p.startDate = QString();
  EXPECT_EQ(queryText(p), QStringLiteral("status=ready&per_page=20&page=2&end_date=2024-03-01&sort_by=created_at&"
                                         "sort=desc&needs_approval=false"));
}

TEST(OrderFilters, Buckets) {
  // The open bucket is wider than the default query: pending is not among the statuses sent there,
  // yet it counts as open. So does a missing status, which the fresh bucket refuses.
  EXPECT_TRUE(OrderBucketX::contains(OrderBucket::open, QStringLiteral("pending")));
  EXPECT_TRUE(OrderBucketX::contains(OrderBucket::open, std::nullopt));
  EXPECT_FALSE(OrderBucketX::contains(OrderBucket::open, QStringLiteral("completed")));
  EXPECT_TRUE(OrderBucketX::contains(OrderBucket::cancelled, QStringLiteral("cancelled")));
  EXPECT_FALSE(OrderBucketX::contains(OrderBucket::fresh, QStringLiteral("preparing")));
  EXPECT_FALSE(OrderBucketX::contains(OrderBucket::fresh, std::nullopt));
  // Some statuses belong to no bucket, so a caller has to handle an empty answer.
  EXPECT_EQ(bucketOfStatus(QStringLiteral("cart")), std::nullopt);
  EXPECT_EQ(bucketOfStatus(QStringLiteral("served")), OrderBucket::ready);
  EXPECT_EQ(bucketOfStatus(QStringLiteral("cancelled")), OrderBucket::cancelled);
  EXPECT_TRUE(OrderBucketX::isOpen(OrderBucket::awaitingPayment));
  EXPECT_FALSE(OrderBucketX::isOpen(OrderBucket::done));
}

TEST(OrderFilters, UnseenCounterAndHistoryScope) {
  OrdersUnseen unseen;
  // Two bumps and the first clear make the three signals expected below.
  QSignalSpy changed(&unseen, &OrdersUnseen::countChanged);
  EXPECT_EQ(unseen.bump(), 1);
  EXPECT_EQ(unseen.bump(), 2);
  unseen.clear();
  EXPECT_EQ(unseen.count(), 0);
  unseen.clear();
  EXPECT_EQ(changed.count(), 3);  // the second clear tells nobody

  // Without a user the answer is the restricted one. The order_history_all permission or owning
  // the store lifts it; orders_view alone does not.
  EXPECT_TRUE(OrderHistoryAccess::scoped(nullptr));
  auto user = [](const char* json) { return LoginModel::fromJson(nlohmann::ordered_json::parse(json)); };
  const LoginModel cashier = user(R"({"user": {"id": 7, "permission_names": ["orders_view"]}})");
  const LoginModel lead = user(R"({"user": {"id": 8, "permission_names": ["order_history_all"]}})");
  const LoginModel owner = user(R"({"user": {"id": 9, "is_store_owner": true}})");
  EXPECT_TRUE(OrderHistoryAccess::scoped(&cashier));
  EXPECT_FALSE(OrderHistoryAccess::scoped(&lead));
  EXPECT_FALSE(OrderHistoryAccess::scoped(&owner));
}

}  // namespace vel
