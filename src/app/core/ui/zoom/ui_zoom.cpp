/*
 * Computes the design-unit scaling for a window and corrects it for the zoom. The zoomed layout
 * sees a window divided by the zoom, and the design size is adjusted to match, so the factors stay
 * those of the unzoomed window and the zoom is not cancelled out by the scaling.
 */
#include "core/ui/zoom/ui_zoom.h"

#include <algorithm>
#include <cmath>

namespace vel {
namespace {

QMarginsF divided(const QMarginsF& m, double z) {
  return QMarginsF(m.left() / z, m.top() / z, m.right() / z, m.bottom() / z);
}

}  // namespace

QSizeF DesignSize::forWindow(QSizeF window) {
  // A square or empty window counts as landscape.
  return window.height() > window.width() ? QSizeF(kPortraitWidth, kPortraitHeight)
                                          : QSizeF(kPortraitHeight, kPortraitWidth);
}

double ScreenUtilConfig::scaleWidth() const {
  return designSize.width() > 0 ? windowSize.width() / designSize.width() : 1.0;
}

double ScreenUtilConfig::scaleHeight() const {
  // The 700 floor stops short windows from shrinking heights further: 600 high in landscape gives
  // 700 / 834, not 600 / 834.
  return designSize.height() > 0
             ? std::max(windowSize.height(), DesignSize::kMinReferenceHeight) / designSize.height()
             : 1.0;
}

bool UiZoom::hasEffect(double z) { return std::isfinite(z) && z > 0 && std::fabs(z - 1.0) >= 0.001; }

ViewMetrics UiZoom::zoomedData(const ViewMetrics& m, double z) {
  if (!hasEffect(z)) return m;
  ViewMetrics out = m;
  out.size = QSizeF(m.size.width() / z, m.size.height() / z);
  out.padding = divided(m.padding, z);
  out.viewPadding = divided(m.viewPadding, z);
  out.viewInsets = divided(m.viewInsets, z);
  out.systemGestureInsets = divided(m.systemGestureInsets, z);
  out.devicePixelRatio = m.devicePixelRatio * z;
  return out;
}

std::optional<ScreenUtilConfig> UiZoom::configureScreenUtil(QSizeF d, const ViewMetrics& real, double z) {
  if (!hasEffect(z) || real.size.isEmpty()) return std::nullopt;
  const ViewMetrics zoomed = zoomedData(real, z);
  const double hZ = std::max(zoomed.size.height(), DesignSize::kMinReferenceHeight);
  const double hR = std::max(real.size.height(), DesignSize::kMinReferenceHeight);
  // The height uses the ratio of the floored heights because the floor may apply to one side only.
  // For 1194 x 834 at 1.2 the layout is 995 x 695, floored to 700, and the design becomes 995 x
  // 700: both factors are 1, as without zoom.
  return ScreenUtilConfig{zoomed.size, QSizeF(d.width() / z, d.height() * hZ / hR)};
}

ScreenUtilConfig UiZoom::screenUtilFor(const ViewMetrics& real, double z) {
  const QSizeF design = DesignSize::forWindow(real.size);
  if (auto cfg = configureScreenUtil(design, real, z)) return *cfg;
  return ScreenUtilConfig{real.size, design};
}

double UiZoom::clampTextScale(double s) {
  // Tested first because std::clamp would hand NaN back unchanged.
  if (!std::isfinite(s)) return 1.0;
  return std::clamp(s, 0.9, 1.3);
}

}  // namespace vel
