#pragma once
// The fleet page's two state holders: the store's drivers with their filter
// and search, and the fleet's figures for a range with the delivery switch.
// Loads are numbered: an answer a later load has overtaken is dropped, so a
// slow answer for an earlier filter, search or range never replaces a
// newer one. One driver is changed at a time; a change asked for meanwhile
// is refused as busy rather than sent, and its caller says so.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include "core/errors/failures.h"
#include "core/state/cubit.h"
#include "features/delivery/data/fleet_sources.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

enum class FleetDriverFilter { all, active, deactivated };

// The "status" the drivers list is asked with; none for every driver.
std::optional<QString> fleetFilterStatus(FleetDriverFilter filter);

// The refusal of a driver change asked for while another driver's runs.
FailurePtr fleetBusyFailure();
bool isFleetBusy(const Failures& failure);

struct FleetDriversState {
  std::vector<FleetDriver> drivers;
  LoadStatus status = LoadStatus::initial;
  FleetDriverFilter filter = FleetDriverFilter::all;
  QString search;
  std::optional<qint64> busyDriverId;
  std::optional<QString> errorCode;
  std::optional<QString> errorMessage;
  bool operator==(const FleetDriversState&) const = default;
};

class FleetDriversCubit : public Cubit<FleetDriversState> {
  Q_OBJECT

 public:
  explicit FleetDriversCubit(std::shared_ptr<FleetRepository> repository, QObject* parent = nullptr);

  QCoro::Task<void> load();
  QCoro::Task<void> setFilter(FleetDriverFilter filter);
  QCoro::Task<void> setSearch(QString search);
  // None once the driver is saved (put first in the list), else why not.
  QCoro::Task<FailurePtr> create(FleetDriverDraft draft);
  // None once done (the driver put in its place), else why not; the busy
  // refusal while another driver's change runs.
  QCoro::Task<FailurePtr> update(qint64 id, FleetDriverDraft draft);
  QCoro::Task<FailurePtr> deactivate(qint64 id);
  QCoro::Task<FailurePtr> reactivate(qint64 id);
  // None when the holder was closed meanwhile.
  QCoro::Task<std::optional<Result<FleetPasswordReset>>> resetPassword(qint64 id, std::optional<QString> password);

 private:
  enum class Change { update, deactivate, reactivate };
  static QCoro::Task<void> run(QPointer<FleetDriversCubit> self, std::shared_ptr<FleetRepository> repo);
  static QCoro::Task<FailurePtr> runCreate(QPointer<FleetDriversCubit> self, std::shared_ptr<FleetRepository> repo,
                                           FleetDriverDraft draft);
  static QCoro::Task<FailurePtr> runChange(QPointer<FleetDriversCubit> self, std::shared_ptr<FleetRepository> repo,
                                           Change change, qint64 id, FleetDriverDraft draft);
  static QCoro::Task<std::optional<Result<FleetPasswordReset>>> runReset(QPointer<FleetDriversCubit> self,
                                                                         std::shared_ptr<FleetRepository> repo,
                                                                         qint64 id, std::optional<QString> password);
  // The list with every driver of `driver`'s id replaced by it, busy dropped.
  FleetDriversState placed(const FleetDriver& driver) const;

  std::shared_ptr<FleetRepository> repository_;
  quint64 loads_ = 0;
};

struct FleetOverviewState {
  std::optional<FleetOverview> overview;
  LoadStatus status = LoadStatus::initial;
  bool toggling = false;
  std::optional<QString> errorCode;
  std::optional<QString> errorMessage;
  bool operator==(const FleetOverviewState&) const = default;
};

class FleetOverviewCubit : public Cubit<FleetOverviewState> {
  Q_OBJECT

 public:
  explicit FleetOverviewCubit(std::shared_ptr<FleetRepository> repository, QObject* parent = nullptr);
  const std::optional<QString>& dateFrom() const { return dateFrom_; }
  const std::optional<QString>& dateTo() const { return dateTo_; }

  // Without a range the back end chooses it, and each end it names is kept
  // for every later load.
  QCoro::Task<void> load();
  QCoro::Task<void> setRange(QString from, QString to);
  // None when switched (the figures reload), ignored while a switch runs,
  // or closed meanwhile; else the failure's message.
  QCoro::Task<std::optional<QString>> setDeliveryEnabled(bool enabled);

 private:
  static QCoro::Task<void> run(QPointer<FleetOverviewCubit> self, std::shared_ptr<FleetRepository> repo);
  static QCoro::Task<std::optional<QString>> runSwitch(QPointer<FleetOverviewCubit> self,
                                                      std::shared_ptr<FleetRepository> repo, bool enabled);
  std::shared_ptr<FleetRepository> repository_;
  std::optional<QString> dateFrom_;
  std::optional<QString> dateTo_;
  quint64 loads_ = 0;
};

}  // namespace vel
