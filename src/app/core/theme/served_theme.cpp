/*
 * Times the blend that follows a theme change and lets an engine's views find it. Each change
 * calls restart(), and timer ticks then raise the progress to 1. serve() stores a guarded pointer
 * on the engine, which servedTo() reads back for ServedTheme.
 */
#include "core/theme/served_theme.h"

#include <QtQml/QQmlEngine>

#include <algorithm>

namespace vel {
namespace {

constexpr const char* kServedThemeTransition = "velServedThemeTransition";

}  // namespace

ThemeTransition::ThemeTransition(PosThemeController& theme) {
  timer_.setInterval(kFrameMs);
  connect(&timer_, &ClockTimer::timeout, this, &ThemeTransition::tick);
  connect(&theme, &PosThemeController::changed, this, &ThemeTransition::restart);
}

ThemeTransition* ThemeTransition::servedTo(QQmlEngine* engine) {
  if (!engine) return nullptr;
  // An engine never served has no such property, which converts to an empty QPointer and so to
  // null.
  return engine->property(kServedThemeTransition).value<QPointer<ThemeTransition>>().data();
}

void ThemeTransition::serve(QQmlEngine& engine) {
  engine.setProperty(kServedThemeTransition, QVariant::fromValue(QPointer<ThemeTransition>(this)));
}

void ThemeTransition::restart() {
  // Must come before the reset: listeners capture their current blend while progress_ still
  // belongs to the old run.
  emit restarting();
  startMs_ = Clock::nowMs();
  progress_ = 0.0;
  timer_.start();
  emit progressed();
}

void ThemeTransition::tick() {
  const qint64 elapsed = Clock::nowMs() - startMs_;
  // Measured from the clock, not by counting ticks, so late frames do not stretch the run: 50 ms
  // gives 0.25, and 230 ms is clamped to 1.
  progress_ = std::clamp(static_cast<double>(elapsed) / kDurationMs, 0.0, 1.0);
  if (progress_ >= 1.0) timer_.stop();
  emit progressed();
}

ServedTheme::ServedTheme(QQmlEngine* engine)
    : ServedTheme(PosThemeController::servedTo(engine), ThemeTransition::servedTo(engine)) {}

ServedTheme::ServedTheme(PosThemeController* theme, ThemeTransition* transition)
    : theme_(theme), transition_(transition) {}

}  // namespace vel
