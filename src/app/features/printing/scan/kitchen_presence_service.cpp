#include "features/printing/scan/kitchen_presence_service.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include "core/session/store_capabilities.h"

namespace vel {

void KitchenPresenceService::set(KitchenPresenceState state) {
  if (current_ == state) return;
  current_ = state;
  emit presenceChanged();
}

QCoro::Task<KitchenPresenceState> KitchenPresenceService::refresh() {
  if (!StoreCapabilities::instance().kdsEnabled()) {
    set(KitchenPresenceState::none);
    co_return KitchenPresenceState::none;
  }
  if (!fetch_) co_return KitchenPresenceState(current_);
  // A copy: a new fetch set while this one runs must not pull it away.
  const Fetch fetch = fetch_;
  QPointer<KitchenPresenceService> self(this);
  KitchenPresenceState state = KitchenPresenceState::unknown;
  try {
    state = co_await fetch();
  } catch (...) {
    state = KitchenPresenceState::unknown;
  }
  if (self) self->set(state);
  co_return KitchenPresenceState(state);
}

}  // namespace vel
