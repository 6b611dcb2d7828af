/*
 * Holds the delivery settings as a series of numbered states and decides from them whether
 * delivery shows. The first state takes the repository's cached settings; load() then emits a
 * loading state, awaits getSettings() and emits the outcome. Those later states pass through
 * emitNext, so even a capability change that alters no field reaches the listeners.
 */
#include "features/delivery/presentation/delivery_settings_cubit.h"

#include <QCoroTask>

#include "core/session/store_capabilities.h"

namespace vel {

bool DeliverySettingsState::deliveryVisible(bool fallback, StoreCapabilities* caps) const
{
  // Checked first, so it overrides `fallback` too: with the capability off and no settings yet, a
  // fallback of true still gives false.
  if (caps && !caps->deliveryEnabled()) return false;
  if (!settings) return fallback;
  if (settings->fleetMode == FleetMode::none || !settings->moduleEnabled) return false;
  return settings->deliveryEnabled;
}

namespace {

DeliverySettingsState firstDeliverySettingsState(DeliveryRepository* repository)
{
  DeliverySettingsState s;
  if (repository) s.settings = repository->cachedSettings();
  return s;
}

}  // namespace

DeliverySettingsCubit::DeliverySettingsCubit(std::shared_ptr<DeliveryRepository> repository, StoreCapabilities* caps,
                                             QObject* parent)
    : Cubit(firstDeliverySettingsState(repository.get()), parent), repository_(std::move(repository)), caps_(caps)
{
  // A capability answer may switch delivery off: listeners ask again.
  if (caps_) connect(caps_, &StoreCapabilities::capsChanged, this, [this] { emitNext(state()); });
}

void DeliverySettingsCubit::emitNext(DeliverySettingsState next)
{
  // Counted from the current state, not from the copy passed in: at serial 4 the next state gets
  // 5.
  next.serial = state().serial + 1;
  emitState(std::move(next));
}

QCoro::Task<void> DeliverySettingsCubit::load() { return loadInto(QPointer<DeliverySettingsCubit>(this), repository_); }

QCoro::Task<void> DeliverySettingsCubit::loadInto(QPointer<DeliverySettingsCubit> self,
                                                  std::shared_ptr<DeliveryRepository> repo)
{
  if (!self || self->isClosed() || !repo) co_return;
  DeliverySettingsState loading = self->state();
  loading.loading = true;
  loading.error.reset();
  self->emitNext(loading);
  const DeliverySettingsResult result = co_await repo->getSettings();
  if (!self || self->isClosed()) co_return;
  // Read afresh, since a capability change may have emitted during the wait. On failure the
  // earlier settings stay in it.
  DeliverySettingsState done = self->state();
  done.loading = false;
  if (result) {
    done.settings = result.value();
    done.error.reset();
  } else {
    done.error = result.failure().message;
  }
  self->emitNext(done);
}

}  // namespace vel
