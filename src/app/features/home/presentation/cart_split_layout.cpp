/*
 * Works out how wide the cart may look during a drag and which stored layout a release, fling or
 * slider step leads to. The geometry methods change nothing themselves: a decision comes back as a
 * CartSeamSettle, and its applyTo is the step that writes to the prefs. Snap lists are read as
 * ascending, smallest first.
 */
#include "features/home/presentation/cart_split_layout.h"

#include <algorithm>
#include <cmath>

namespace vel {

namespace {
constexpr double kCartSeamFlingSpeed = 600;
constexpr double kCartSeamCollapseSlack = 60;
constexpr double kCartSeamPreviewSlack = 40;
}  // namespace

void CartSeamSettle::applyTo(CartPanelPrefs& prefs) const
{
  switch (kind) {
    case Kind::expand: prefs.expand(snap); break;
    case Kind::collapse: prefs.collapse(); break;
    case Kind::none: break;
  }
}

// With room for 300 and allowed snaps 320 and 420 wide, the limit is 320 + 40 = 360.
double CartSeamGeometry::maxPreviewWidth() const
{
  const QList<int> snaps = allowed.isEmpty() ? QList<int>{0} : allowed;
  const double room = available - CartPanelPrefs::kSeamWidth - CartPanelPrefs::kMinContentWidth;
  double width = snapWidth(snaps.last());
  if (room < width) width = std::max(room, snapWidth(snaps.first()));
  return width + kCartSeamPreviewSlack;
}

double CartSeamGeometry::previewWidth(double startWidth, double distance, bool rtl) const
{
  const double low = 0.6 * collapsedWidth();
  // std::clamp is undefined when low exceeds high, so high is raised to at least low.
  const double high = std::max(low, maxPreviewWidth());
  return std::clamp(startWidth + distance * (rtl ? 1.0 : -1.0), low, high);
}

CartSeamSettle CartSeamGeometry::release(double preview, double vx, bool rtl) const
{
  const QList<int> snaps = allowed.isEmpty() ? QList<int>{0} : allowed;
  // From here a positive v means a growing cart in both text directions.
  const double v = vx * (rtl ? 1.0 : -1.0);
  if (std::abs(v) > kCartSeamFlingSpeed) {
    if (v > 0) {
      // The 1 pixel margin treats a preview resting on a snap as being there: from 400.5, with
      // snaps 300, 400 and 500 wide, a widening fling gives 500 and a narrowing one 300.
      for (int snap : snaps)
        if (snapWidth(snap) > preview + 1) return CartSeamSettle::expandTo(snap);
      return CartSeamSettle::expandTo(snaps.last());
    }
    for (auto it = snaps.rbegin(); it != snaps.rend(); ++it)
      if (snapWidth(*it) < preview - 1) return CartSeamSettle::expandTo(*it);
    return CartSeamSettle::collapseIt();
  }
  if (preview < snapWidth(snaps.first()) - kCartSeamCollapseSlack) return CartSeamSettle::collapseIt();
  int nearest = snaps.first();
  for (int snap : snaps)
    if (std::abs(snapWidth(snap) - preview) < std::abs(snapWidth(nearest) - preview)) nearest = snap;
  return CartSeamSettle::expandTo(nearest);
}

CartSeamSettle CartSeamGeometry::step(const CartLayout& layout, int direction) const
{
  const QList<int> snaps = allowed.isEmpty() ? QList<int>{0} : allowed;
  if (layout.state != CartPanelState::expanded)
    return direction > 0 ? CartSeamSettle::expandTo(snaps.first()) : CartSeamSettle{};
  // The stored snap may not fit now: with 2 stored and 0 and 1 allowed, stepping starts from 1, so
  // a decrease gives 0 and an increase does nothing.
  int effective = 0;
  for (int snap : snaps)
    if (snap <= layout.snap) effective = snap;
  const qsizetype position = snaps.indexOf(effective) + direction;
  if (position < 0) return CartSeamSettle::collapseIt();
  if (position < snaps.size()) return CartSeamSettle::expandTo(snaps.at(position));
  return {};
}

int cartSeamPercent(double width, double available)
{
  if (available <= 0) return 0;
  return int(std::lround(width / available * 100));
}

}  // namespace vel
