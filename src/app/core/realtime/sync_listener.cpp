#include "core/realtime/sync_listener.h"

#include <QCoroFuture>
#include <QCoroTask>

#include "core/helpers/cache_helper.h"

namespace vel {

bool SyncListener::flag() const { return prefs_.getDataBool(kPrefKey).value_or(false); }

QCoro::Task<void> SyncListener::setFlag(bool on) {
  const auto current = prefs_.getDataBool(kPrefKey);
  if (current && *current == on) co_return;
  auto stored = prefs_.putBool(kPrefKey, on);
  if (current.value_or(false) != on) emit flagChanged(on);
  co_await stored;
}

void SyncListener::start() {
  if (started_ && !paused_) return;
  started_ = true;
  paused_ = false;
  emit runChanged();
}

void SyncListener::stop() {
  if (!started_) return;
  started_ = false;
  paused_ = false;
  emit runChanged();
}

void SyncListener::pause() {
  if (!started_ || paused_) return;
  paused_ = true;
  emit runChanged();
}

void SyncListener::resume() {
  if (!started_ || !paused_) return;
  paused_ = false;
  emit runChanged();
}

void SyncListener::nudge(const QString&) {
  if (active()) ++nudges_;
}

bool SyncListener::active() const { return started_ && !paused_ && flag(); }

}  // namespace vel
