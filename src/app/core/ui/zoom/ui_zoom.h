#pragma once
// Zoom as one uniform scale of the whole UI, and the screen-size scaling
// against the design size that it corrects.
#include <QtCore/QMarginsF>
#include <QtCore/QSizeF>

#include <algorithm>
#include <optional>

namespace vel {

// What a layout knows of its window.
struct ViewMetrics {
  QSizeF size;
  QMarginsF padding;
  QMarginsF viewPadding;
  QMarginsF viewInsets;  // the on-screen keyboard
  QMarginsF systemGestureInsets;
  double devicePixelRatio = 1.0;
  bool operator==(const ViewMetrics&) const = default;
};

// The design's reference sizes.
struct DesignSize {
  static constexpr double kPortraitWidth = 834;
  static constexpr double kPortraitHeight = 1194;
  static constexpr double kMinReferenceHeight = 700;
  // Portrait (834 x 1194) when the window is taller than wide, else 1194 x 834.
  static QSizeF forWindow(QSizeF window);
};

// Screen-size scaling of design units for one window and design size.
struct ScreenUtilConfig {
  QSizeF windowSize;
  QSizeF designSize;
  double scaleWidth() const;   // window width / design width
  double scaleHeight() const;  // max(window height, 700) / design height
  double scaleRadius() const { return std::min(scaleWidth(), scaleHeight()); }
  double scaleText() const { return scaleWidth(); }
  bool operator==(const ScreenUtilConfig&) const = default;
};

class UiZoom {
 public:
  // A zoom within 0.001 of 1, not above 0, or not finite changes nothing.
  static bool hasEffect(double zoom);
  // Size and insets divided by the zoom, device pixel ratio multiplied.
  static ViewMetrics zoomedData(const ViewMetrics& metrics, double zoom);
  // The scaling for the zoomed layout, or nothing when the zoom has no effect
  // or the window is empty (the plain scaling of the real metrics applies).
  static std::optional<ScreenUtilConfig> configureScreenUtil(QSizeF designSize, const ViewMetrics& real, double zoom);
  // The scaling a build uses: the zoom-corrected one, else the plain one.
  static ScreenUtilConfig screenUtilFor(const ViewMetrics& real, double zoom);
  // System text scale clamped to 0.9 .. 1.3.
  static double clampTextScale(double scale);
};

}  // namespace vel
