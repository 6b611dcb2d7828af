#pragma once
// The cart seam's arithmetic, kept apart from the view so that each rule is
// a table: where a drag's preview may go, where a released drag settles,
// and what the slider's increase and decrease do.
#include <QtCore/QList>

#include "features/home/presentation/cart_panel_prefs.h"

namespace vel {

// What a release or a step does to the stored layout.
struct CartSeamSettle {
  enum class Kind { none, expand, collapse };
  Kind kind = Kind::none;
  int snap = 0;  // with expand
  bool operator==(const CartSeamSettle&) const = default;

  static CartSeamSettle expandTo(int snap) { return {Kind::expand, snap}; }
  static CartSeamSettle collapseIt() { return {Kind::collapse, 0}; }
  // Applies it to the prefs.
  void applyTo(CartPanelPrefs& prefs) const;
};

// The widths the seam works with for one layout of the row.
struct CartSeamGeometry {
  double available = 0;
  double textScale = 1;
  QList<int> allowed{0};

  double snapWidth(int snap) const { return CartPanelPrefs::snapWidth(snap, available, textScale); }
  double collapsedWidth() const { return CartPanelPrefs::collapsedWidth(textScale); }
  // The widest the preview may go: the last allowed snap, or, when the room
  // left for the content is less, the larger of that room and the first
  // allowed snap; 40 more either way.
  double maxPreviewWidth() const;
  // The preview for a drag that started at `startWidth` and moved by
  // `distance` (pointer pixels; the cart grows towards the content, which
  // is to the right in right-to-left), kept between 0.6 × the collapsed
  // width and maxPreviewWidth().
  double previewWidth(double startWidth, double distance, bool rtl) const;
  // Where a drag released with `preview` at horizontal velocity `vx`
  // (pixels a second) settles: a fling above 600 moves one snap on in its
  // direction (or collapses), a slow release collapses below the first
  // snap less 60 and otherwise takes the nearest snap (the smaller on a
  // tie). A drag never hides the cart.
  CartSeamSettle release(double preview, double vx, bool rtl) const;
  // The slider's increase (+1) and decrease (-1).
  CartSeamSettle step(const CartLayout& layout, int direction) const;
};

// The guide's pill: round(width / available × 100), 0 without room.
int cartSeamPercent(double width, double available);

}  // namespace vel
