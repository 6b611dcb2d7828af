/*
 * Holds the scale factors for QML and recomputes them when the window size or the zoom changes. A
 * reported size waits in latest_ until the policy accepts it; it then becomes applied_, which the
 * factors are computed from.
 */
#include "core/ui/zoom/screen_util.h"

#include "core/ui/zoom/pos_zoom.h"

namespace vel {

ScreenUtil::ScreenUtil(PosZoom& zoom, QObject* parent) : QObject(parent), posZoom_(zoom) {
  connect(&policy_, &ScreenRebuildPolicy::metricsChangeRequested, this, &ScreenUtil::onMetricsChange);
  // A zoom change recomputes at once, whatever the policy says.
  connect(&posZoom_, &PosZoom::percentChanged, this, &ScreenUtil::recompute);
}

void ScreenUtil::setWindowSize(double width, double height) {
  latest_ = QSizeF(width, height);
  onMetricsChange();
}

void ScreenUtil::onMetricsChange() {
  if (!policy_.posScreenUtilRebuild(applied_, latest_)) return;
  // Must come before recompute, which reads applied_, and it is the size the policy measures the
  // next change against.
  applied_ = latest_;
  recompute();
}

void ScreenUtil::setSystemTextScale(double scale) {
  const double clamped = UiZoom::clampTextScale(scale);
  if (clamped == textScale_) return;
  textScale_ = clamped;
  emit changed();
}

// A zoom change also lands here and uses applied_, so a small resize still waiting for its
// debounce stays pending.
void ScreenUtil::recompute() {
  zoom_ = posZoom_.effective(applied_);
  design_ = DesignSize::forWindow(applied_);
  ViewMetrics real;
  real.size = applied_;
  config_ = UiZoom::screenUtilFor(real, zoom_);
  ++rebuilds_;
  emit changed();
}

}  // namespace vel
