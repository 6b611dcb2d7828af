/*
 * Decides whether a resize is applied now or after a quiet period, comparing with the size last
 * applied, so small steps add up: from 1000 wide, 1050 waits but 1110 passes at once. When the
 * timer runs out, the owner is asked to call back and a one-use flag lets that call through.
 */
#include "core/ui/zoom/screen_rebuild_policy.h"

#include <QtCore/QMetaObject>

#include <cmath>

namespace vel {

ScreenRebuildPolicy::ScreenRebuildPolicy(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  timer_.setInterval(kDebounceMs);
  connect(&timer_, &ClockTimer::timeout, this, &ScreenRebuildPolicy::onDebounced);
}

bool ScreenRebuildPolicy::posScreenUtilRebuild(QSizeF previous, QSizeF next) {
  if (force_) {
    force_ = false;
    return previous != next;
  }
  if (previous == next) return false;
  timer_.stop();
  const bool wasLandscape = previous.width() > previous.height();
  const bool isLandscape = next.width() > next.height();
  // Testing for a zero previous size here lets the first real size through and keeps the divisions
  // below from dividing by zero.
  if (wasLandscape != isLandscape || previous.width() <= 0 || previous.height() <= 0) return true;
  const double dw = std::fabs(next.width() - previous.width()) / previous.width();
  const double dh = std::fabs(next.height() - previous.height()) / previous.height();
  if (dw >= kImmediateChange || dh >= kImmediateChange) return true;
  timer_.start();
  return false;
}

void ScreenRebuildPolicy::onDebounced() {
  force_ = true;
  emit metricsChangeRequested();
  // Clears the flag if no handler used it up during the emit; otherwise a later small resize would
  // skip the debounce.
  QMetaObject::invokeMethod(this, [this] { force_ = false; }, Qt::QueuedConnection);
}

}  // namespace vel
