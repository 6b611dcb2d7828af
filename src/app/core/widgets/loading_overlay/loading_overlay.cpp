/*
 * Routes every change of the hold count through setHolds, which signals only when the count leaves
 * or reaches zero.
 */
#include "core/widgets/loading_overlay/loading_overlay.h"

namespace vel {

void LoadingOverlay::show() { setHolds(holds_ + 1); }

// Stopping at zero also covers a LoadingOverlayHold that ends after hideAll() has dropped its
// hold.
void LoadingOverlay::hide() { setHolds(holds_ > 0 ? holds_ - 1 : 0); }

void LoadingOverlay::hideAll() { setHolds(0); }

void LoadingOverlay::setHolds(int holds) {
  const bool was = visible();
  holds_ = holds;
  if (was != visible()) emit visibleChanged();
}

}  // namespace vel
