/*
 * Carries the fleet page's requests from the screen to the repository and the answers back into
 * emitted states. Public methods pass a QPointer and the shared repository to static coroutines,
 * which check after each wait that the cubit still exists and is open. Loads are told apart by a
 * counter, while driver changes and password resets share the busyDriverId mark. Each coroutine
 * builds its closing state from the current one, not from a copy taken before the wait, so changes
 * made in between survive.
 */
#include "features/delivery/presentation/fleet/fleet_cubits.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"

namespace vel {

namespace {

// Shared by the refusal and its test, so callers recognise a busy answer by code and not by its
// translated text.
const QString kFleetBusyCode = QStringLiteral("fleet_busy");

}  // namespace

std::optional<QString> fleetFilterStatus(FleetDriverFilter filter)
{
  switch (filter) {
    case FleetDriverFilter::active: return QStringLiteral("active");
    case FleetDriverFilter::deactivated: return QStringLiteral("deactivated");
    case FleetDriverFilter::all: break;
  }
  return std::nullopt;
}

FailurePtr fleetBusyFailure()
{
  return std::make_shared<const LocalFailures>(translate(QStringLiteral("delivery.fleet.busy")), FailureKind::local,
                                               kFleetBusyCode);
}

bool isFleetBusy(const Failures& failure) { return failure.code == kFleetBusyCode; }

// ---- the drivers ----

FleetDriversCubit::FleetDriversCubit(std::shared_ptr<FleetRepository> repository, QObject* parent)
    : Cubit<FleetDriversState>(FleetDriversState{}, parent), repository_(std::move(repository))
{
}

QCoro::Task<void> FleetDriversCubit::load() { return run(QPointer<FleetDriversCubit>(this), repository_); }

QCoro::Task<void> FleetDriversCubit::setFilter(FleetDriverFilter filter)
{
  // The filter is emitted before load() because run() reads it back from the state; the other
  // order would ask with the old filter.
  FleetDriversState s = state();
  s.filter = filter;
  emitState(std::move(s));
  return load();
}

QCoro::Task<void> FleetDriversCubit::setSearch(QString search)
{
  FleetDriversState s = state();
  s.search = std::move(search);
  emitState(std::move(s));
  return load();
}

// Loads one list for the filter and search now in the state. Starting a load does not cancel an
// earlier one, it only makes that one's answer stale. A failure keeps the drivers already listed
// and adds the error beside them.
QCoro::Task<void> FleetDriversCubit::run(QPointer<FleetDriversCubit> self, std::shared_ptr<FleetRepository> repo)
{
  if (!self || self->isClosed() || !repo) co_return;
  // Typing "a" and then "ab" gives loads 1 and 2. If answer 1 arrives last, loads_ is 2 and not 1,
  // so it is dropped.
  const quint64 load = ++self->loads_;
  FleetDriversState s = self->state();
  s.status = LoadStatus::loading;
  s.errorCode.reset();
  s.errorMessage.reset();
  self->emitState(s);
  const QString search = s.search;
  const std::optional<QString> status = fleetFilterStatus(s.filter);
  const Result<Paged<FleetDriver>> answer = co_await repo->getDrivers(search, status);
  if (!self || self->isClosed() || self->loads_ != load) co_return;
  FleetDriversState next = self->state();
  if (answer.ok()) {
    next.drivers = answer.value().items;
    next.status = LoadStatus::success;
  } else {
    next.status = LoadStatus::failure;
    next.errorCode = answer.failure().code;
    next.errorMessage = answer.failure().message;
  }
  self->emitState(std::move(next));
}

QCoro::Task<FailurePtr> FleetDriversCubit::create(FleetDriverDraft draft)
{
  return runCreate(QPointer<FleetDriversCubit>(this), repository_, std::move(draft));
}

// Adds a driver without consulting or setting the busy mark, so it can run beside a change to
// another driver. A null result also comes back when the cubit was closed or destroyed meanwhile,
// so null alone does not prove that the driver was added.
QCoro::Task<FailurePtr> FleetDriversCubit::runCreate(QPointer<FleetDriversCubit> self,
                                                     std::shared_ptr<FleetRepository> repo, FleetDriverDraft draft)
{
  if (!self || self->isClosed() || !repo) co_return FailurePtr();
  const Result<FleetDriver> answer = co_await repo->createDriver(std::move(draft));
  if (!self || self->isClosed()) co_return FailurePtr();
  if (!answer.ok()) co_return answer.failurePtr();
  FleetDriversState next = self->state();
  // First, whatever the filter and search: the one just added is the one
  // looked for next.
  next.drivers.insert(next.drivers.begin(), answer.value());
  self->emitState(std::move(next));
  co_return FailurePtr();
}

QCoro::Task<FailurePtr> FleetDriversCubit::update(qint64 id, FleetDriverDraft draft)
{
  return runChange(QPointer<FleetDriversCubit>(this), repository_, Change::update, id, std::move(draft));
}

QCoro::Task<FailurePtr> FleetDriversCubit::deactivate(qint64 id)
{
  return runChange(QPointer<FleetDriversCubit>(this), repository_, Change::deactivate, id, {});
}

QCoro::Task<FailurePtr> FleetDriversCubit::reactivate(qint64 id)
{
  return runChange(QPointer<FleetDriversCubit>(this), repository_, Change::reactivate, id, {});
}

// Common path of update, deactivate and reactivate: refuse if busy, mark the driver, send the one
// request chosen by `change`, then clear the mark. `draft` matters only for an update; the other
// two pass an empty one.
QCoro::Task<FailurePtr> FleetDriversCubit::runChange(QPointer<FleetDriversCubit> self,
                                                     std::shared_ptr<FleetRepository> repo, Change change, qint64 id,
                                                     FleetDriverDraft draft)
{
  if (!self || self->isClosed() || !repo) co_return FailurePtr();
  // No wait lies between this test and setting the mark below, so two calls on the cubit's thread
  // cannot both get through. The same driver's second change is refused as well, not just another
  // driver's.
  if (self->state().busyDriverId) co_return fleetBusyFailure();
  FleetDriversState busy = self->state();
  busy.busyDriverId = id;
  self->emitState(std::move(busy));
  QCoro::Task<Result<FleetDriver>> call = change == Change::update       ? repo->updateDriver(id, std::move(draft))
                                          : change == Change::deactivate ? repo->deactivateDriver(id)
                                                                         : repo->reactivateDriver(id);
  const Result<FleetDriver> answer = co_await std::move(call);
  if (!self || self->isClosed()) co_return FailurePtr();
  if (answer.ok()) {
    // The new row and the cleared mark go out in a single state, so listeners never see the driver
    // idle with its old data.
    self->emitState(self->placed(answer.value()));
    co_return FailurePtr();
  }
  // Only the mark is dropped here; the row keeps what it showed before the attempt.
  FleetDriversState idle = self->state();
  idle.busyDriverId.reset();
  self->emitState(std::move(idle));
  co_return answer.failurePtr();
}

QCoro::Task<std::optional<Result<FleetPasswordReset>>> FleetDriversCubit::resetPassword(
    qint64 id, std::optional<QString> password)
{
  return runReset(QPointer<FleetDriversCubit>(this), repository_, id, std::move(password));
}

// Uses the same busy mark as runChange, so a reset and a change exclude each other. The outer
// optional is empty when the cubit or repository is gone or the cubit is closed; a busy refusal or
// a back end failure arrives as a failed Result inside it.
QCoro::Task<std::optional<Result<FleetPasswordReset>>> FleetDriversCubit::runReset(
    QPointer<FleetDriversCubit> self, std::shared_ptr<FleetRepository> repo, qint64 id,
    std::optional<QString> password)
{
  if (!self || self->isClosed() || !repo) co_return std::nullopt;
  if (self->state().busyDriverId) co_return Result<FleetPasswordReset>(fleetBusyFailure());
  FleetDriversState busy = self->state();
  busy.busyDriverId = id;
  self->emitState(std::move(busy));
  Result<FleetPasswordReset> answer = co_await repo->resetPassword(id, std::move(password));
  if (!self || self->isClosed()) co_return std::nullopt;
  if (answer.ok()) {
    // The answer carries the driver along with the reset, so the row is refreshed without another
    // load.
    self->emitState(self->placed(answer.value().driver));
  } else {
    FleetDriversState idle = self->state();
    idle.busyDriverId.reset();
    self->emitState(std::move(idle));
  }
  co_return answer;
}

// Replaces rows by id and never inserts: a driver missing from the current list stays missing. The
// filter is not applied again, so a driver deactivated under the active filter keeps its row until
// the next load.
FleetDriversState FleetDriversCubit::placed(const FleetDriver& driver) const
{
  FleetDriversState next = state();
  for (FleetDriver& d : next.drivers)
    if (d.id == driver.id) d = driver;
  next.busyDriverId.reset();
  return next;
}

// ---- the overview ----

FleetOverviewCubit::FleetOverviewCubit(std::shared_ptr<FleetRepository> repository, QObject* parent)
    : Cubit<FleetOverviewState>(FleetOverviewState{}, parent), repository_(std::move(repository))
{
}

QCoro::Task<void> FleetOverviewCubit::load() { return run(QPointer<FleetOverviewCubit>(this), repository_); }

QCoro::Task<void> FleetOverviewCubit::setRange(QString from, QString to)
{
  // Stored before load(), because run() takes the range from these fields.
  dateFrom_ = std::move(from);
  dateTo_ = std::move(to);
  return load();
}

// Asks for the figures of the stored range, with the same overtaking rule as the drivers' list. A
// failure leaves the previous overview in the state.
QCoro::Task<void> FleetOverviewCubit::run(QPointer<FleetOverviewCubit> self, std::shared_ptr<FleetRepository> repo)
{
  if (!self || self->isClosed() || !repo) co_return;
  const quint64 load = ++self->loads_;
  FleetOverviewState s = self->state();
  s.status = LoadStatus::loading;
  s.errorCode.reset();
  s.errorMessage.reset();
  self->emitState(std::move(s));
  const std::optional<QString> from = self->dateFrom_;
  const std::optional<QString> to = self->dateTo_;
  const Result<FleetOverview> answer = co_await repo->getOverview(from, to);
  if (!self || self->isClosed() || self->loads_ != load) co_return;
  FleetOverviewState next = self->state();
  if (answer.ok()) {
    // Fills only an end that is still unset, so a range picked through setRange is not overwritten
    // by the answer. Coming after the stale-load check, it also keeps an overtaken answer from
    // fixing the range.
    if (!self->dateFrom_) self->dateFrom_ = answer.value().dateFrom;
    if (!self->dateTo_) self->dateTo_ = answer.value().dateTo;
    next.overview = answer.value();
    next.status = LoadStatus::success;
  } else {
    next.status = LoadStatus::failure;
    next.errorCode = answer.failure().code;
    next.errorMessage = answer.failure().message;
  }
  self->emitState(std::move(next));
}

QCoro::Task<std::optional<QString>> FleetOverviewCubit::setDeliveryEnabled(bool enabled)
{
  return runSwitch(QPointer<FleetOverviewCubit>(this), repository_, enabled);
}

// Sends the switch and guards it with `toggling`, which is separate from the load status, so a
// switch can run while figures load. The answer's settings are not copied into the state; on
// success a fresh load brings the new position.
QCoro::Task<std::optional<QString>> FleetOverviewCubit::runSwitch(QPointer<FleetOverviewCubit> self,
                                                                 std::shared_ptr<FleetRepository> repo, bool enabled)
{
  if (!self || self->isClosed() || !repo || self->state().toggling) co_return std::nullopt;
  FleetOverviewState on = self->state();
  on.toggling = true;
  self->emitState(std::move(on));
  const Result<FleetSettings> answer = co_await repo->setDeliveryEnabled(enabled);
  if (!self || self->isClosed()) co_return std::nullopt;
  // Cleared for success and failure alike, before the result is looked at, so the switch becomes
  // usable again either way.
  FleetOverviewState off = self->state();
  off.toggling = false;
  self->emitState(std::move(off));
  // The message goes to the caller only; the state's error fields belong to loads and are left
  // alone.
  if (!answer.ok()) co_return answer.failure().message;
  // The switch shows what the back end reports, once the figures are back.
  self->load();
  co_return std::nullopt;
}

}  // namespace vel
