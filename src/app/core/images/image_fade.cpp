/*
 * Drives a value from 0 to 1 with a QVariantAnimation and calls the owner's step callback after
 * each change, so the owner can redraw.
 */
#include "core/images/image_fade.h"

#include <QtCore/QEasingCurve>

namespace vel {

ImageFade::ImageFade(std::function<void()> onStep, int durationMs, QObject* parent)
    : QObject(parent), onStep_(std::move(onStep)) {
  animation_.setDuration(durationMs);
  animation_.setStartValue(0.0);
  animation_.setEndValue(1.0);
  animation_.setEasingCurve(QEasingCurve::OutCubic);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    value_ = v.toDouble();
    if (onStep_) onStep_();
  });
}

void ImageFade::set(double v) {
  // Stopped first, so a running fade cannot overwrite v on its next tick.
  animation_.stop();
  value_ = v;
  if (onStep_) onStep_();
}

void ImageFade::run() {
  animation_.stop();
  value_ = 0.0;
  animation_.start();
}

bool ImageFade::isRunning() const { return animation_.state() == QAbstractAnimation::Running; }

}  // namespace vel
