#include "core/realtime/sync_listener.h"

#include <QCoroFuture>
#include <QCoroTask>

#include "core/helpers/cache_helper.h"

namespace vel {

SyncListener& SyncListener::instance() {
  static SyncListener* s = new SyncListener();
  return *s;
}

bool SyncListener::flag() { return CacheHelper::getDataBool(kPrefKey).value_or(false); }

QCoro::Task<void> SyncListener::setFlag(bool on) {
  const auto current = CacheHelper::getDataBool(kPrefKey);
  if (current && *current == on) co_return;
  auto stored = CacheHelper::putBool(kPrefKey, on);
  if (current.value_or(false) != on) emit instance().flagChanged(on);
  co_await stored;
}

}  // namespace vel
