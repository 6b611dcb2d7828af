#pragma once
// The delivery board's list: one tab (in progress or completed) with an
// optional status filter, fetched 20 rows a page. Fetches are never
// cancelled: a counter lets only the newest one take effect, so a page that
// arrives after a tab change, a filter change or a refresh is dropped.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include "core/state/cubit.h"
#include "features/delivery/data/delivery_sources.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct DeliveryOrdersState {
  DeliveryGroup group = DeliveryGroup::inProgress;
  std::optional<QString> statusFilter;
  std::vector<DeliveryOrder> items;
  DeliveryCounts counts;
  qint64 page = 1;
  qint64 lastPage = 1;
  LoadStatus status = LoadStatus::initial;
  std::optional<QString> error;
  bool operator==(const DeliveryOrdersState&) const = default;

  struct Change {
    std::optional<DeliveryGroup> group;
    std::optional<QString> statusFilter;
    std::optional<std::vector<DeliveryOrder>> items;
    std::optional<DeliveryCounts> counts;
    std::optional<qint64> page;
    std::optional<qint64> lastPage;
    std::optional<LoadStatus> status;
    std::optional<QString> error;
    bool clearError = false;
    bool clearStatusFilter = false;
  };
  // A field not given keeps its value; the two flags win over a given value.
  DeliveryOrdersState copyWith(Change change) const;
};

// A delivery still open to a driver: waiting for one, offered or assigned.
bool deliveryIsAssignable(const DeliveryOrder& delivery);
// Only a delivery waiting for a driver can go to the platform's pool.
bool deliveryCanSendOffer(const DeliveryOrder& delivery);
// "delivery.status." + the wire for the eleven statuses; any other text is
// its own label.
QString deliveryStatusLabelKey(const QString& status);
// "accent", "primary", "success" or "danger": the theme's role of a status.
QString deliveryStatusColorRole(const QString& status);

class DeliveryOrdersCubit : public Cubit<DeliveryOrdersState> {
  Q_OBJECT

 public:
  static constexpr int kPerPage = 20;
  explicit DeliveryOrdersCubit(std::shared_ptr<DeliveryRepository> repository, QObject* parent = nullptr);

  // Page 1 of the current tab and filter.
  QCoro::Task<void> load();
  // The next page, unless this is the last one or a fetch runs.
  QCoro::Task<void> loadMore();
  QCoro::Task<void> setGroup(DeliveryGroup group);
  // None clears the filter.
  QCoro::Task<void> setStatusFilter(std::optional<QString> status);
  // The row of the same uuid replaced, or removed when it left the tab's
  // group; a delivery not listed changes nothing. Counts stay.
  void applyUpdatedRow(const DeliveryOrder& delivery);

 private:
  static QCoro::Task<void> fetch(QPointer<DeliveryOrdersCubit> self, std::shared_ptr<DeliveryRepository> repo,
                                 qint64 page);

  std::shared_ptr<DeliveryRepository> repository_;
  quint64 fetches_ = 0;
};

}  // namespace vel
