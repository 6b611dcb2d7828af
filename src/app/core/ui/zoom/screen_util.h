#pragma once
// The till's screen-size scaling as QML reads it (the composition root's,
// QML: ScreenUtil). Root reports the window size (setWindowSize); its rebuild
// policy decides when the scale factors follow it; a change of the zoom it is
// made with applies at once. QML multiplies design units by the factors:
// `width: 120 * ScreenUtil.scaleWidth`, `font.pixelSize: 16 *
// ScreenUtil.fontScale`, and the app shell wraps pages in UiZoom (UiZoom.qml)
// with `zoom: ScreenUtil.zoom`.
#include <QtCore/QObject>
#include <QtCore/QSizeF>

#include "core/ui/zoom/screen_rebuild_policy.h"
#include "core/ui/zoom/ui_zoom.h"

namespace vel {

class PosZoom;

class ScreenUtil : public QObject {
  Q_OBJECT
  Q_PROPERTY(double scaleWidth READ scaleWidth NOTIFY changed)
  Q_PROPERTY(double scaleHeight READ scaleHeight NOTIFY changed)
  Q_PROPERTY(double scaleRadius READ scaleRadius NOTIFY changed)
  Q_PROPERTY(double scaleText READ scaleText NOTIFY changed)
  // System text scale, clamped to 0.9 .. 1.3.
  Q_PROPERTY(double textScale READ textScale NOTIFY changed)
  // scaleText x textScale: the factor for font sizes in design units.
  Q_PROPERTY(double fontScale READ fontScale NOTIFY changed)
  // The zoom UiZoom applies (PosZoom's effective zoom for the window).
  Q_PROPERTY(double zoom READ zoom NOTIFY changed)
  Q_PROPERTY(bool zoomActive READ zoomActive NOTIFY changed)
  Q_PROPERTY(double designWidth READ designWidth NOTIFY changed)
  Q_PROPERTY(double designHeight READ designHeight NOTIFY changed)
  // The window size the factors were computed for.
  Q_PROPERTY(double windowWidth READ windowWidth NOTIFY changed)
  Q_PROPERTY(double windowHeight READ windowHeight NOTIFY changed)
  Q_PROPERTY(bool portrait READ portrait NOTIFY changed)

 public:
  // Follows `zoom`, which outlives it.
  explicit ScreenUtil(PosZoom& zoom, QObject* parent = nullptr);

  Q_INVOKABLE void setWindowSize(double width, double height);
  Q_INVOKABLE void setSystemTextScale(double scale);

  const ScreenUtilConfig& config() const { return config_; }
  double scaleWidth() const { return config_.scaleWidth(); }
  double scaleHeight() const { return config_.scaleHeight(); }
  double scaleRadius() const { return config_.scaleRadius(); }
  double scaleText() const { return config_.scaleText(); }
  double textScale() const { return textScale_; }
  double fontScale() const { return scaleText() * textScale_; }
  double zoom() const { return zoom_; }
  bool zoomActive() const { return UiZoom::hasEffect(zoom_); }
  double designWidth() const { return design_.width(); }
  double designHeight() const { return design_.height(); }
  double windowWidth() const { return applied_.width(); }
  double windowHeight() const { return applied_.height(); }
  bool portrait() const { return applied_.height() > applied_.width(); }
  // How many times the factors were recomputed.
  int rebuildCount() const { return rebuilds_; }
  const ScreenRebuildPolicy& policy() const { return policy_; }

 signals:
  void changed();

 private:
  void onMetricsChange();
  void recompute();

  ScreenRebuildPolicy policy_;
  PosZoom& posZoom_;
  QSizeF latest_;
  QSizeF applied_;
  QSizeF design_ = QSizeF(DesignSize::kPortraitHeight, DesignSize::kPortraitWidth);
  ScreenUtilConfig config_{QSizeF(DesignSize::kPortraitHeight, DesignSize::kPortraitWidth),
                           QSizeF(DesignSize::kPortraitHeight, DesignSize::kPortraitWidth)};
  double textScale_ = 1.0;
  double zoom_ = 1.0;
  int rebuilds_ = 0;
};

}  // namespace vel
