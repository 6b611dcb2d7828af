#pragma once
// The one orders list of the till, behind the orders screen: pages of slim
// rows for the current filters (continued by itself up to 500 rows when the
// screen sorts on the device), the bucket counts, the pending-approval scan
// that feeds the new-order alert, the change feed's deltas and the local
// patches of single facts, and the full copies of the rows that are opened,
// printed or edited. Made once by the composition root.
//
// Background reads (counts and the scan) stop after HTTP 401 or 403 until a
// list load succeeds again; the scan is skipped while the realtime channel
// or the order change sync is live, since they bring approvals themselves.
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "core/async/async.h"
#include "core/state/cubit.h"
#include "core/time/clock.h"
#include "features/orders/domain/order_use_cases.h"
#include "features/orders/presentation/orders_list_rows_model.h"
#include "features/orders/presentation/orders_list_state.h"

namespace vel {

class Failures;
class NewOrderAlertController;
class RealtimeService;
class SyncListener;

// One whole order by its id, GET "/store/order/<id>": none when the back end
// has no such order (HTTP 404); any other failure is thrown.
class OrderByIdSource {
 public:
  virtual ~OrderByIdSource() = default;
  virtual QCoro::Task<std::optional<Orders>> getOrderById(QString id) = 0;
};

// The newest "updated_at" the till knows of each order (its own writes and
// the realtime events), and how two stamps compare.
class OrderStampBook {
 public:
  virtual ~OrderStampBook() = default;
  virtual void note(const QString& orderId, const std::optional<QString>& updatedAt) = 0;
  // The newer of `updatedAt` and the stamp known for the order.
  virtual std::optional<QString> freshest(const QString& orderId, const std::optional<QString>& updatedAt) const = 0;
  // Of two stamps the later readable one; the first on a tie; one that does
  // not read loses to one that does.
  virtual std::optional<QString> newest(const std::optional<QString>& a, const std::optional<QString>& b) const = 0;
  // `candidate` is a later version than `than` (false when it is absent).
  bool isNewer(const std::optional<QString>& candidate, const std::optional<QString>& than) const
  {
    if (!candidate) return false;
    const std::optional<QString> later = newest(than, candidate);
    return later == candidate && later != than;
  }
};

class OrderStamps;

// The till's shared order stamps as the list compares them.
class OrderStampsBook final : public OrderStampBook {
 public:
  explicit OrderStampsBook(std::shared_ptr<OrderStamps> stamps) : stamps_(std::move(stamps)) {}
  void note(const QString& orderId, const std::optional<QString>& updatedAt) override;
  std::optional<QString> freshest(const QString& orderId, const std::optional<QString>& updatedAt) const override;
  std::optional<QString> newest(const std::optional<QString>& a, const std::optional<QString>& b) const override;

 private:
  std::shared_ptr<OrderStamps> stamps_;
};

struct OrdersListParts {
  std::shared_ptr<GetOrdersUseCase> getOrders;
  std::shared_ptr<OrderByIdSource> orderById;
  std::shared_ptr<OrderStampBook> stamps;
  // The root's, outliving the list.
  NewOrderAlertController& alerts;
  RealtimeService& realtime;
  SyncListener& sync;
};

struct OrderDeltaApplyResult {
  QSet<QString> touchedIds;
  std::vector<Orders> newOrders;  // in the order they entered the list
  bool refreshed = false;         // the delta cost a full reload
};

// The facts a realtime event or the till's own action gives of one order;
// what is absent is kept.
struct OrderLocalPatch {
  std::optional<QString> paymentStatus, deliveryUuid, deliveryStatus, deliveryDriverName, deliveryDriverPhone;
  std::optional<QString> pickupCode, approvedAt, updatedAt;
  std::optional<qint64> v;
  bool patchDeliveryOnly = false;
};

class OrdersListCubit : public Cubit<OrdersListState> {
  Q_OBJECT
  // The rows the orders screen shows, one row per order.
  Q_PROPERTY(vel::OrdersListRowsModel* rows READ rows CONSTANT)
  Q_PROPERTY(bool firstLoad READ isFirstLoad NOTIFY stateChanged)
  Q_PROPERTY(QString localSearch READ localSearch WRITE setLocalSearch NOTIFY stateChanged)

 public:
  static constexpr int kPageSize = 50;
  static constexpr int kLocalSortPages = 10;
  static constexpr int kFullCopies = 20;
  static constexpr int kLastFullCopies = 40;
  static constexpr int kDeltaFetches = 8;
  static constexpr int kMaxVersions = 2000;
  static constexpr qint64 kCountsDebounceMs = 1500;

  // Schedules the first pending-approval scan (30 s on).
  explicit OrdersListCubit(OrdersListParts parts, QObject* parent = nullptr);
  ~OrdersListCubit() override;

  OrdersListRowsModel* rows() { return &rows_; }
  bool isFirstLoad() const { return state().isFirstLoad(); }
  QString localSearch() const { return state().localSearch; }

  // ---- Loading ----
  // Page 1 (refresh) or the current page. While a load runs, a refresh is
  // remembered once and run after it; any other load is dropped.
  QCoro::Task<void> loadOrders(bool refresh = false);
  QCoro::Task<void> refresh();
  // The next page, when there is one and nothing loads.
  QCoro::Task<void> loadMore();
  void resetPagination();
  QCoro::Task<void> applyFilters(OrderFilters filters);
  QCoro::Task<void> togglePendingApprovalOnly();
  QCoro::Task<void> ensurePendingApprovalFilter();
  // The signed-out account's list goes: its rows, counts, filters, copies
  // and versions; background reads stop until a load succeeds.
  void clearAccount();
  // The text a failed load shows.
  static QString failureMessageFor(const Failures& failure);
  bool loading() const { return loading_; }

  // ---- The screen's setters ----
  void setLocalSearch(const QString& text);
  QCoro::Task<void> setOrderIdSearch(std::optional<QString> text);
  QCoro::Task<void> setBucket(OrderBucket bucket);
  QCoro::Task<void> resetDateToToday();
  QCoro::Task<void> showOlderOpen();
  // The grid's scroll position: the next page is asked for at 70 % of the
  // extent or with less than 400 points below the visible part.
  void attachScrollListener() { scrollAttached_ = true; }
  bool scrollListenerAttached() const { return scrollAttached_; }
  Q_INVOKABLE void onScroll(double offset, double maxExtent, double extentAfter);

  // ---- Counts and the pending-approval scan ----
  // The next count refresh, at once or 1.5 s after the last request.
  void scheduleCountsRefresh(bool immediate = false);
  QCoro::Task<void> refreshCounts();
  // Orders matching the filters and a status value (the bucket's when
  // none); none when the query failed.
  QCoro::Task<std::optional<int>> countFor(OrderFilters filters, std::optional<QString> status = std::nullopt);
  QCoro::Task<void> refreshPendingApprovalCount();
  static qint64 pendingApprovalIntervalFor(int failures);
  QCoro::Task<void> resumeBackgroundPolling();
  bool pollingHalted() const { return pollingHalted_; }
  int scanFailures() const { return scanFailures_; }
  bool scanRunning() const { return scanInFlight_; }
  // Milliseconds to the next scan; -1 when none is scheduled.
  qint64 nextScanInMs() const { return scanTimer_.isActive() ? scanTimer_.remainingMs() : -1; }

  // ---- Deltas and local patches ----
  QCoro::Task<OrderDeltaApplyResult> applyDelta(std::vector<nlohmann::ordered_json> changed, QStringList removed);
  void patchOrderLocally(const QString& orderId, const QString& status, const OrderLocalPatch& patch = {});
  void patchItemStatusLocally(const QString& orderId, const QString& itemId, const QString& itemStatus);
  // True when the order was listed without an arrival time.
  bool markCustomerArrivedLocally(const QString& orderId);
  void removeOrderLocally(const QString& orderId);
  std::optional<qint64> knownVersion(const QString& orderId) const;

  // ---- Full copies ----
  // The whole order for a listed slim row or any id; none when it cannot be
  // had. One fetch per id at a time.
  QCoro::Task<std::optional<Orders>> ensureFull(QString orderId);
  // The order as the back end holds it now, never a kept copy: none when it
  // cannot be read (no such order, offline, a failure).
  QCoro::Task<std::optional<Orders>> readAfresh(QString orderId);
  // The full copy when one can be had, else the order given.
  QCoro::Task<Orders> fullOrder(Orders order);
  // The list holds a newer slim row of this order than the copy given.
  bool isOfflineCopy(const Orders& order) const;
  // A listed row, else the first order the back end finds with exactly this
  // id among every status.
  QCoro::Task<std::optional<Orders>> findOrderById(QString orderId);
  std::optional<Orders> cachedFullCopy(const QString& orderId) const;
  QStringList fullCopyIds() const;
  std::optional<QString> wantedFullId() const { return wantedFullId_; }

 private:
  // An insertion-ordered cache: a new id past the limit pushes out the
  // first one stored; storing a known id keeps its place.
  struct CopyCache {
    int limit = 0;
    std::list<QString> order;
    QHash<QString, Orders> copies;
    void put(const QString& id, const Orders& copy);
    void remove(const QString& id);
    const Orders* find(const QString& id) const;
  };

  static QCoro::Task<void> runLoad(QPointer<OrdersListCubit> self, bool refresh);
  static QCoro::Task<void> runRefreshCounts(QPointer<OrdersListCubit> self);
  static QCoro::Task<void> runScan(QPointer<OrdersListCubit> self);
  static QCoro::Task<OrderDeltaApplyResult> runDelta(QPointer<OrdersListCubit> self,
                                                     std::vector<nlohmann::ordered_json> changed, QStringList removed);
  static QCoro::Task<std::optional<Orders>> fetchFull(QPointer<OrdersListCubit> self, QString id);
  static QCoro::Task<std::optional<Orders>> runFind(QPointer<OrdersListCubit> self, QString id);

  void publish(OrdersListState next);
  void haltBackgroundPolling();
  void schedulePendingApprovalScan();
  void onScanTimer();
  std::vector<Orders> withFullCopies(std::vector<Orders> rows);
  void seedVersions(const std::vector<Orders>& rows);
  bool newerStamp(const std::optional<QString>& candidate, const std::optional<QString>& than) const;
  QMap<OrderBucket, int> movedBucket(const QMap<OrderBucket, int>& counts, const std::optional<QString>& from,
                                     const std::optional<QString>& to) const;

  OrdersListParts parts_;
  OrdersListRowsModel rows_;
  bool scrollAttached_ = false;
  bool loading_ = false;
  bool refreshQueued_ = false;
  // Counts and the scan.
  ClockTimer countsTimer_;
  int countsGeneration_ = 0;
  ClockTimer scanTimer_;
  bool scanInFlight_ = false;
  bool scanAgain_ = false;
  int scanFailures_ = 0;
  bool pollingHalted_ = false;
  // The last version seen of each order: its change counter "v", or its
  // "updated_at" in milliseconds. Only versions of one kind are compared:
  // a counter says nothing about a time.
  struct KnownVersion {
    qint64 value = 0;
    bool fromStamp = false;
  };
  QHash<QString, KnownVersion> versions_;
  // Stores the version unless one of its kind at least as large is known;
  // false when the known one is (the change is stale).
  bool noteVersion(const QString& id, KnownVersion version);
  // Full copies.
  CopyCache fullCopies_{kFullCopies, {}, {}};
  CopyCache lastFullCopies_{kLastFullCopies, {}, {}};
  QHash<QString, std::shared_ptr<SingleFlight<std::optional<Orders>>>> fullFetches_;
  std::optional<QString> wantedFullId_;
};

// The tab of one status: "completed", the cancelled spellings, the open
// statuses; none for any other.
std::optional<OrderStatusTab> tabOfStatus(const std::optional<QString>& status);

}  // namespace vel
