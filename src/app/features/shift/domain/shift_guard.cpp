/*
 * Moves the shift between the back end's answer, the preference text and current_. Reads go
 * through current(), which turns to loadValidated when memory is empty. persist, clear and a sync
 * change memory first, then write the preference, and emit changed() after that. The coroutines
 * hold a QPointer to the guard and test it after a wait before using members, since the guard may
 * be destroyed meanwhile.
 */
#include "features/shift/domain/shift_guard.h"

#include <QtCore/QPointer>

#include <QCoroFuture>
#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/observability/report_caught.h"
#include "core/utils/json_readers.h"

namespace vel {

using Json = nlohmann::ordered_json;

ShiftGuard::ShiftGuard(CacheHelper& prefs, ShiftRepo& repo, QObject* parent)
    : QObject(parent), prefs_(prefs), repo_(repo)
{
}

bool ShiftGuard::set(std::optional<ShiftEntity> shift)
{
  // An equal shift counts as no change, so reloading the same record does not make listeners
  // redraw.
  if (current_ == shift) return false;
  current_ = std::move(shift);
  return true;
}

void ShiftGuard::hold(std::optional<ShiftEntity> shift)
{
  if (set(std::move(shift))) emit changed();
}

std::optional<ShiftEntity> ShiftGuard::current()
{
  if (current_) return current_;
  try {
    return loadValidated();
  } catch (const CorruptShiftException&) {
    return std::nullopt;
  }
}

std::optional<ShiftEntity> ShiftGuard::loadValidated()
{
  const auto raw = prefs_.getDataString(kShiftKey);
  if (!raw || raw->isEmpty()) {
    hold(std::nullopt);
    return std::nullopt;
  }
  std::optional<ShiftEntity> shift;
  // With exceptions turned off, malformed text gives a discarded value. That is not an object, so
  // it ends in the corrupt branch below like any other wrong shape.
  const Json j = Json::parse(raw->toStdString(), nullptr, false);
  if (j.is_object()) {
    try {
      shift = ShiftEntity::fromJson(j);
    } catch (const ShiftFormatError&) {
      shift.reset();
    }
  }
  if (!shift || shift->id.isEmpty()) {
    // Removed without waiting: the next read finds nothing.
    (void)prefs_.removeData(kShiftKey);
    hold(std::nullopt);
    throw CorruptShiftException();
  }
  hold(shift);
  return shift;
}

// The change is told once the preference is written: a listener that reads
// it again finds the new value there too.
QCoro::Task<void> ShiftGuard::persist(ShiftEntity shift)
{
  QPointer<ShiftGuard> self(this);
  // The text is taken first because the next line moves the shift away.
  const QString text = QString::fromStdString(shift.toJson().dump());
  const bool differs = set(std::move(shift));
  co_await prefs_.putString(kShiftKey, text);
  if (self && differs) emit self->changed();
}

QCoro::Task<void> ShiftGuard::clear()
{
  QPointer<ShiftGuard> self(this);
  const bool differs = set(std::nullopt);
  co_await prefs_.removeData(kShiftKey);
  if (self && differs) emit self->changed();
}

QCoro::Task<std::optional<ShiftEntity>> ShiftGuard::syncFromBackend()
{
  QPointer<ShiftGuard> self(this);
  const QPointer<CacheHelper> store(&prefs_);
  const ShiftCall<std::optional<Json>> call = co_await repo_.fetchCurrent();
  if (!self || !store) co_return std::nullopt;
  if (!call) co_return self->current();
  std::optional<ShiftEntity> shift;
  if (call.value()) {
    try {
      shift = ShiftEntity::fromJson(*call.value());
    } catch (const ShiftFormatError&) {
      co_return self->current();
    }
  }
  // Told once, when the preferences are written (or failed to be).
  const bool differs = self->set(shift);
  // A newly written known flag is told even when the shift is the same, since answers such as
  // paymentBlockedNoShift depend on that flag too.
  const auto tell = [&self, differs](bool known) {
    if (self && (differs || known)) emit self->changed();
  };
  bool written = false;
  if (shift)
    written = co_await store->putString(kShiftKey, QString::fromStdString(shift->toJson().dump()));
  else
    written = co_await store->removeData(kShiftKey);
  if (!self || !store) co_return shift;
  // After a failed write the known flag stays as it was, but a shift that changed in memory is
  // still told.
  if (!written) {
    tell(false);
    co_return self->current();
  }
  const bool known = co_await store->putBool(kStateKnownKey, true);
  tell(known);
  co_return shift;
}

QCoro::Task<ShiftCall<std::optional<ShiftEntity>>> ShiftGuard::resume(QString shiftId)
{
  if (resumeInFlight_ || shiftId.isEmpty()) co_return std::optional<ShiftEntity>();
  resumeInFlight_ = true;
  QPointer<ShiftGuard> self(this);
  const QPointer<CacheHelper> store(&prefs_);
  const ShiftCall<Json> call = co_await repo_.resumeShift(shiftId);
  if (!self) co_return std::optional<ShiftEntity>();
  if (!call) {
    // The flag is cleared on failure as well: left set, it would make later resumes answer none at
    // once.
    self->resumeInFlight_ = false;
    co_return call.error();
  }
  const Json& inner = jsonField(call.value(), "shift");
  ShiftEntity shift;
  try {
    shift = ShiftEntity::fromJson(inner.is_object() ? inner : call.value());
  } catch (const ShiftFormatError& e) {
    self->resumeInFlight_ = false;
    co_return ShiftCallError::of(ShiftCallError::Kind::unreadable, QString::fromUtf8(e.what()));
  }
  if (shift.id.isEmpty()) {
    self->resumeInFlight_ = false;
    co_return std::optional<ShiftEntity>();
  }
  co_await self->persist(shift);
  if (self && store) {
    // persist tells only a changed shift, so the known flag gets its own signal; a resume that
    // changes the shift therefore emits changed() twice.
    co_await store->putBool(kStateKnownKey, true);
    if (self) emit self->changed();
  }
  if (self) self->resumeInFlight_ = false;
  co_return std::optional<ShiftEntity>(shift);
}

bool ShiftGuard::hasActiveShift()
{
  const auto shift = current();
  return shift && shift->isValidForTransactions();
}

// The order matters: hasActiveShift() goes through current(), which fills current_ from the
// preference when memory is empty. Only then is current_ read.
bool ShiftGuard::hasOpenShift() { return hasActiveShift() && current_ && current_->isOpen(); }

bool ShiftGuard::inCount() { return hasActiveShift() && current_ && current_->isReconciliation(); }

bool ShiftGuard::stateKnown() const { return prefs_.getDataBool(kStateKnownKey).value_or(false); }

bool ShiftGuard::storeRequiresShift() const
{
  try {
    const auto user = CachingData::getCachedUserData(prefs_);
    return user && user->user && user->user->store && user->user->store->requireOpenShift;
  } catch (...) {
    reportCaught(u"reading the signed-in store for its shift rule");
    return false;
  }
}

// While the state is unknown, a missing shift does not block payment: a till that has yet to hear
// from the back end can still sell.
bool ShiftGuard::paymentBlockedNoShift() { return hasActiveShift() ? false : stateKnown(); }

std::optional<QString> ShiftGuard::activeShiftId()
{
  if (!hasActiveShift()) return std::nullopt;
  return current_->id;
}

}  // namespace vel
