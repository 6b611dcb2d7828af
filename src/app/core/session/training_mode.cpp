#include "core/session/training_mode.h"

#include <QtQml/QJSEngine>

#include "core/helpers/cache_helper.h"

namespace vel {
namespace {

TrainingMode*& trainingSlot() {
  static TrainingMode* s = nullptr;
  return s;
}

}  // namespace

TrainingMode& TrainingMode::instance() {
  if (!trainingSlot()) trainingSlot() = new TrainingMode();
  return *trainingSlot();
}

TrainingMode* TrainingMode::create(QQmlEngine*, QJSEngine*) {
  auto* mode = &instance();
  QJSEngine::setObjectOwnership(mode, QJSEngine::CppOwnership);
  return mode;
}

void TrainingMode::resetForTesting() {
  delete trainingSlot();
  trainingSlot() = nullptr;
}

bool TrainingMode::enabled() {
  if (!enabled_) enabled_ = CacheHelper::getDataBool(kModeKey).value_or(false);
  return *enabled_;
}

bool TrainingMode::isOn() { return instance().enabled(); }

QFuture<bool> TrainingMode::set(bool on) {
  auto& self = instance();
  const bool changed = self.enabled() != on;
  self.enabled_ = on;
  if (changed) emit self.enabledChanged();
  return CacheHelper::putBool(kModeKey, on);
}

int TrainingMode::practiceCount() {
  const auto n = CacheHelper::getDataInt(kCountKey);
  return n && *n > 0 && *n < std::numeric_limits<int>::max() ? int(*n) : 0;
}

QFuture<bool> TrainingMode::recordPracticeOrder() {
  auto done = CacheHelper::putInt(kCountKey, qint64(practiceCount()) + 1);
  emit instance().practiceCountChanged();
  return done;
}

}  // namespace vel
