/*
 * Keeps the zoom on a grid of tens and turns it into a factor that the window can bear. Loading
 * and setting both go through snap and then setPercent, which signals real changes only; of the
 * two, just set writes to the store.
 */
#include "core/ui/zoom/pos_zoom.h"

#include <algorithm>
#include <cmath>

#include "core/helpers/cache_helper.h"

namespace vel {

int PosZoom::snap(std::optional<qint64> value) {
  if (!value) return 100;
  const double tens = std::round(static_cast<double>(*value) / kStep);  // halves away from zero
  // Clamped while still a double, so a huge stored number cannot overflow the int cast. 85 gives
  // 8.5, then 9, then 90; 200 ends at 130.
  const double snapped = std::clamp(tens * kStep, static_cast<double>(kMin), static_cast<double>(kMax));
  return static_cast<int>(snapped);
}

void PosZoom::load() {
  std::optional<qint64> stored = prefs_.getDataInt(kKey);
  if (!stored) {
    // A value written as a real still counts; anything else reads as unset.
    if (const auto d = prefs_.getDataDouble(kKey); d && std::isfinite(*d) && std::fabs(*d) < 1e9)
      stored = static_cast<qint64>(std::llround(*d));
  }
  setPercent(snap(stored));
}

void PosZoom::set(int percent) {
  setPercent(snap(percent));
  (void)prefs_.putInt(kKey, percent_);
}

void PosZoom::setPercent(int p) {
  if (p == percent_) return;
  percent_ = p;
  emit percentChanged();
}

double PosZoom::effectiveFor(double s, QSizeF size) {
  if (s <= 1) return s;
  const double w = size.width(), h = size.height();
  if (!(w > 0) || !(h > 0)) return s;
  // At 720 x 1000 the cap is 1.2, so 1.3 becomes 1.2; at 500 wide the cap is below 1 and the
  // result is 1.
  const double cap = std::min(w / 600.0, h / 540.0);
  return s <= cap ? s : std::max(cap, 1.0);
}

}  // namespace vel
