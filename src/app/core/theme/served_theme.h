#pragma once
// The theme a QML engine's views follow: the root's controller and the
// transition its changes blend by, both served to the engine before its first
// view (PosThemeController::serve, ThemeTransition::serve). Kept apart from
// the colour tables, so the root and the views' helpers can name it alone.
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include "core/theme/pos_theme_controller.h"
#include "core/time/clock.h"

class QQmlEngine;

namespace vel {

// The theme-change animation: progress runs 0 -> 1 linearly over 200 ms of
// clock time after every change of its theme, ticking about once a frame.
class ThemeTransition : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kDurationMs = 200;
  static constexpr qint64 kFrameMs = 16;
  // Follows `theme`, which outlives this.
  explicit ThemeTransition(PosThemeController& theme);

  // The transition the theme's singletons of `engine` blend by (serve()), or
  // null.
  static ThemeTransition* servedTo(QQmlEngine* engine);
  void serve(QQmlEngine& engine);

  double progress() const { return progress_; }
  bool isRunning() const { return timer_.isActive(); }

 signals:
  // Right before a new run starts: holders take what they show now as the
  // start of their blend.
  void restarting();
  void progressed();

 private:
  void restart();
  void tick();

  ClockTimer timer_;
  qint64 startMs_ = 0;
  double progress_ = 1.0;
};

// What the singletons below follow: a theme and its transition, either of
// which may be gone (or never served).
class ServedTheme {
 public:
  explicit ServedTheme(QQmlEngine* engine);
  ServedTheme(PosThemeController* theme, ThemeTransition* transition);
  const PosThemeData& current() const { return theme_ ? theme_->current() : PosThemeController::startTheme(); }
  // 1 when there is no transition (nothing blends).
  double progress() const { return transition_ ? transition_->progress() : 1.0; }
  PosThemeController* theme() const { return theme_; }
  ThemeTransition* transition() const { return transition_; }

 private:
  QPointer<PosThemeController> theme_;
  QPointer<ThemeTransition> transition_;
};

}  // namespace vel
