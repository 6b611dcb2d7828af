/*
 * Runs the driver list, direct assignment and platform offer of one delivery against the
 * repository and publishes each step as a cubit state. The public methods refuse what may not
 * start, then hand over to static coroutines that emit a waiting state, await the repository and
 * emit the outcome. Outcomes start from a blank state, so busy flags, results and errors clear
 * unless set again, while drivers and list status are copied over by hand. Two free functions
 * serve the switch to cash on delivery: who may do it, and what a failed one says.
 */
#include "features/delivery/presentation/assign/driver_assignment_cubit.h"

#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "features/delivery/data/delivery_failure.h"

namespace vel {

// An exact match: any other value, an empty one included, puts the driver in the pool, so
// ownDrivers() and poolDrivers() split the list with no overlap and nobody left out.
bool driverCanAssignDirectly(const DeliveryDriver& driver) { return driver.assignment == u"direct"; }

std::vector<DeliveryDriver> DriverAssignmentState::ownDrivers() const
{
  std::vector<DeliveryDriver> out;
  for (const DeliveryDriver& d : drivers)
    if (driverCanAssignDirectly(d)) out.push_back(d);
  return out;
}

std::vector<DeliveryDriver> DriverAssignmentState::poolDrivers() const
{
  std::vector<DeliveryDriver> out;
  for (const DeliveryDriver& d : drivers)
    if (!driverCanAssignDirectly(d)) out.push_back(d);
  return out;
}

DriverAssignmentCubit::DriverAssignmentCubit(std::shared_ptr<DeliveryRepository> repository, QString deliveryId,
                                             QObject* parent)
    : Cubit(DriverAssignmentState{}, parent), repository_(std::move(repository)), deliveryId_(std::move(deliveryId))
{
}

// Overwrites the serial the caller left, so builders may start from a blank state: with 4 showing,
// the next goes out as 5.
void DriverAssignmentCubit::emitNext(DriverAssignmentState next)
{
  next.serial = state().serial + 1;
  emitState(std::move(next));
}

DriverAssignmentState DriverAssignmentCubit::withError(std::optional<QString> code,
                                                       std::optional<QString> message) const
{
  DriverAssignmentState s;
  s.drivers = state().drivers;
  s.status = state().status;
  s.errorCode = std::move(code);
  s.errorMessage = std::move(message);
  return s;
}

QCoro::Task<void> DriverAssignmentCubit::loadDrivers(QString search)
{
  return runLoad(QPointer<DriverAssignmentCubit>(this), repository_, std::move(search));
}

QCoro::Task<void> DriverAssignmentCubit::assign(DeliveryDriver driver)
{
  // A second tap during a request gets an empty task: no state, no error, no second request.
  if (state().busy) return QCoro::Task<void>();
  // Refused here without asking the repository. Only a code is set, so the wording is left to
  // whoever shows it.
  if (!driverCanAssignDirectly(driver)) {
    emitNext(withError(QStringLiteral("platform_driver_requires_offer"), std::nullopt));
    return QCoro::Task<void>();
  }
  return runAssign(QPointer<DriverAssignmentCubit>(this), repository_, std::move(driver));
}

QCoro::Task<void> DriverAssignmentCubit::sendOffer()
{
  if (state().busy) return QCoro::Task<void>();
  return runOffer(QPointer<DriverAssignmentCubit>(this), repository_);
}

// Static, with the pointer and the repository held as parameters: they live in the coroutine's
// frame and stay valid if the cubit is deleted during the wait.
QCoro::Task<void> DriverAssignmentCubit::runLoad(QPointer<DriverAssignmentCubit> self,
                                                 std::shared_ptr<DeliveryRepository> repo, QString search)
{
  if (!self || self->isClosed() || !repo) co_return;
  {
    DriverAssignmentState s;
    // The old drivers stay in the state while the new list loads, and again if it fails.
    s.drivers = self->state().drivers;
    s.status = LoadStatus::loading;
    self->emitNext(std::move(s));
  }
  const Result<Paged<DeliveryDriver>> answer = co_await repo->getDrivers(search);
  // The cubit may have been deleted or closed during the wait, so this test must come before any
  // use of `self`.
  if (!self || self->isClosed()) co_return;
  DriverAssignmentState s;
  if (answer) {
    s.drivers = answer.value().items;
    s.status = LoadStatus::success;
  } else {
    s.drivers = self->state().drivers;
    s.status = LoadStatus::failure;
    s.errorCode = answer.failure().code;
    s.errorMessage = answer.failure().message;
  }
  self->emitNext(std::move(s));
}

QCoro::Task<void> DriverAssignmentCubit::runAssign(QPointer<DriverAssignmentCubit> self,
                                                   std::shared_ptr<DeliveryRepository> repo, DeliveryDriver driver)
{
  if (!self || self->isClosed() || !repo) co_return;
  {
    DriverAssignmentState s;
    s.drivers = self->state().drivers;
    s.status = self->state().status;
    s.busy = true;
    s.assigningDriverId = driver.id;
    self->emitNext(std::move(s));
  }
  // Copied into the frame, as the member could go away with the cubit while the request runs.
  const QString uuid = self->deliveryId_;
  const Result<DeliveryOrder> answer = co_await repo->assignDriver(uuid, driver.id);
  if (!self || self->isClosed()) co_return;
  if (!answer) {
    self->emitNext(self->withError(answer.failure().code, answer.failure().message));
    co_return;
  }
  DriverAssignmentState s;
  s.drivers = self->state().drivers;
  s.status = self->state().status;
  s.result = answer.value();
  self->emitNext(std::move(s));
}

QCoro::Task<void> DriverAssignmentCubit::runOffer(QPointer<DriverAssignmentCubit> self,
                                                  std::shared_ptr<DeliveryRepository> repo)
{
  if (!self || self->isClosed() || !repo) co_return;
  {
    DriverAssignmentState s;
    s.drivers = self->state().drivers;
    s.status = self->state().status;
    // assigningDriverId stays unset: busy without a driver is how the sheet recognises an offer in
    // flight.
    s.busy = true;
    self->emitNext(std::move(s));
  }
  const QString uuid = self->deliveryId_;
  const Result<DeliveryOfferResult> answer = co_await repo->sendOffer(uuid);
  if (!self || self->isClosed()) co_return;
  if (!answer) {
    self->emitNext(self->withError(answer.failure().code, answer.failure().message));
    co_return;
  }
  DriverAssignmentState s;
  s.drivers = self->state().drivers;
  s.status = self->state().status;
  // The offer's delivery also goes into `result`, so a listener can treat an assignment and an
  // offer alike.
  s.result = answer.value().delivery;
  s.offer = answer.value();
  self->emitNext(std::move(s));
}

bool canConvertToCod(const CacheHelper& prefs)
{
  try {
    const std::shared_ptr<const LoginModel> login = CachingData::getCachedUserData(prefs);
    return login && login->user && login->user->holds(QStringLiteral("payment_edit"));
  } catch (...) {
    return false;
  }
}

ConvertFailureText convertFailureText(const Failures& failure)
{
  const QString code = failure.code.value_or(QString());
  // Known codes win over the HTTP status: a 403 carrying "payment_pending" gives the pending text,
  // not the permission one.
  if (code == u"payment_already_settled") return {QStringLiteral("delivery.convertAlreadyPaid"), {}};
  if (code == u"payment_pending") return {QStringLiteral("delivery.payPending"), {}};
  if (code == u"delivery_closed" || code == u"order_canceled" || code == u"order_not_found" ||
      code == u"not_delivery_order")
    return {QStringLiteral("delivery.convertClosed"), {}};
  const auto* http = dynamic_cast<const DeliveryFailure*>(&failure);
  if (http && http->statusCode == 403) return {QStringLiteral("delivery.convertNoPermission"), {}};
  // A failure of any other type is worded as being offline, and its own message is not shown. The
  // lines below therefore run only for a DeliveryFailure.
  if (!http) return {QStringLiteral("delivery.convertOffline"), {}};
  const QString trimmed = failure.message.trimmed();
  // A message of spaces alone trims to nothing and falls through to the general text.
  if (!trimmed.isEmpty()) return {{}, trimmed};
  return {QStringLiteral("delivery.convertFailed"), {}};
}

}  // namespace vel
