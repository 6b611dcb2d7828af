#pragma once
// The orders screen's filters, the status groups ("buckets") it shows, the
// query the orders list call sends, the unseen-orders counter and the
// order-history scope check.
#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>
#include <utility>

#include "core/network/http_types.h"

namespace vel {

class CacheHelper;
struct LoginModel;

enum class OrderStatusTab { inProgress, completed, cancelled };
enum class OrderBucket { open, fresh, preparing, ready, awaitingPayment, done, cancelled };
enum class OrderDatePreset { today, yesterday, last7, custom, older };
enum class OrderPaymentFilter { all, paid, unpaid };
enum class OrderTypeFilter { all, takeAway, dineIn, delivery, qrCode, scheduled };
enum class OrderSortField { date, amount };
enum class OrderSortDirection { asc, desc };

// The statuses a bucket holds, comma-separated as the list call sends them.
QString bucketStatuses(OrderBucket bucket);
OrderStatusTab bucketTab(OrderBucket bucket);
// None for statuses outside every bucket ("pending", "cart") and for none;
// never `open`.
std::optional<OrderBucket> bucketOfStatus(const std::optional<QString>& status);

struct OrderBucketX {
  // Every bucket of the in-progress tab.
  static bool isOpen(OrderBucket bucket);
  // `open` also holds the statuses no bucket claims, and an absent status.
  static bool contains(OrderBucket bucket, const std::optional<QString>& status);
};

struct OrderFilters {
  OrderStatusTab statusTab = OrderStatusTab::inProgress;
  std::optional<QString> startDate;  // "yyyy-MM-dd"
  std::optional<QString> endDate;
  OrderTypeFilter orderType = OrderTypeFilter::all;
  std::optional<QString> orderIdSearch;
  OrderSortField sortField = OrderSortField::date;
  OrderSortDirection sortDirection = OrderSortDirection::desc;
  bool pendingApprovalOnly = false;  // applied to loaded orders, never sent
  OrderBucket bucket = OrderBucket::open;
  OrderDatePreset datePreset = OrderDatePreset::today;
  OrderPaymentFilter payment = OrderPaymentFilter::all;

  struct Changes {
    std::optional<OrderBucket> bucket;
    std::optional<OrderDatePreset> datePreset;
    std::optional<QString> startDate, endDate, orderIdSearch;
    std::optional<OrderTypeFilter> orderType;
    std::optional<OrderPaymentFilter> payment;
    std::optional<bool> pendingApprovalOnly;
    std::optional<OrderSortDirection> sortDirection;
    std::optional<OrderSortField> sortField;
    bool clearStartDate = false, clearEndDate = false, clearOrderIdSearch = false;
  };
  // A bucket given also moves the tab to the bucket's own.
  OrderFilters copyWith(const Changes& c) const;

  // (start, end) as "yyyy-MM-dd" for `today`'s local date; none for a
  // custom range with neither date. Days are calendar days, so a range
  // across a daylight-saving change still starts and ends on whole dates.
  std::optional<std::pair<QString, QString>> dateRange(QDate today = QDate::currentDate()) const;
  int activeFilterCount() const;
  bool hasAdvancedFilters() const;
  bool hasActiveFilters() const;

  bool operator==(const OrderFilters&) const = default;
};

struct GetOrdersParams {
  QString status;
  int page = 1;
  int perPage = 50;
  std::optional<QString> startDate, endDate;
  std::optional<QString> orderType;
  std::optional<QString> search;
  QString sortBy = QStringLiteral("created_at");  // empty: not sent
  QString sort = QStringLiteral("desc");           // empty: not sent
  std::optional<QString> paymentStatus;
  bool slim = false;
  std::optional<bool> needsApproval;

  static GetOrdersParams fromFilters(const OrderFilters& filters, int page, int perPage = 50,
                                     std::optional<QString> status = std::nullopt,
                                     QDate today = QDate::currentDate());
  // The query parameters of GET "/store/order", in the order they are sent.
  HttpQuery toQuery() const;

  bool operator==(const GetOrdersParams&) const = default;
};

// New orders that arrived while the orders pane was not shown; the orders
// pane's navigation badge shows it. One per running till.
class OrdersUnseen : public QObject {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)
 public:
  using QObject::QObject;
  int count() const { return count_; }
  int bump();
  // Tells nobody when it was 0 already.
  void clear();

 signals:
  void countChanged();

 private:
  int count_ = 0;
};

struct OrderHistoryAccess {
  // True (only this shift's and unfinished orders) without a signed-in user
  // or without "order_history_all"; an owner is never scoped.
  static bool scoped(const LoginModel* user);
  // The same for the signed-in user cached in `prefs`.
  static bool scoped(const CacheHelper& prefs);
};

}  // namespace vel
