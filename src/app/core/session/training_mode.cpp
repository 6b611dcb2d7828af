/*
 * Caches the practice switch after its first read, while the practice count is read from the
 * preferences each time.
 */
#include "core/session/training_mode.h"

#include <limits>

#include "core/helpers/cache_helper.h"

namespace vel {

bool TrainingMode::isOn() {
  if (!enabled_) enabled_ = prefs_.getDataBool(kModeKey).value_or(false);
  return *enabled_;
}

QFuture<bool> TrainingMode::set(bool on) {
  const bool changed = isOn() != on;
  enabled_ = on;
  if (changed) emit enabledChanged();
  return prefs_.putBool(kModeKey, on);
}

// A missing, negative or too large count reads as 0, so the next recorded order stores 1.
int TrainingMode::practiceCount() const {
  const auto n = prefs_.getDataInt(kCountKey);
  return n && *n > 0 && *n < std::numeric_limits<int>::max() ? int(*n) : 0;
}

QFuture<bool> TrainingMode::recordPracticeOrder() {
  auto done = prefs_.putInt(kCountKey, qint64(practiceCount()) + 1);
  emit practiceCountChanged();
  return done;
}

}  // namespace vel
