/*
 * Maps finger and scroll positions to letters and lays out the rail's cells. Ranks are places on
 * the rail, and the index's order() turns a rank into the slot that has the label and count.
 * Touches go through railAt(), which asks the list to jump; scrolling goes through scrolledTo() or
 * topIndexIs(), which only move the highlight. Both end in setCurrent(), and relayout() rebuilds
 * all cells from the current fields, so a setter must store its value before calling it.
 */
#include "features/menu/presentation/letter_rail_model.h"

#include <algorithm>
#include <cmath>

namespace vel {

// ---- Geometry ----

int LetterRailGeometry::rankAt(double y, double h, int n) {
  // On a rail 550 high with 55 cells, y = 100 gives rank 10, and y = 550 gives 55, which is cut to
  // 54. The range is checked on the double, before the cast to int.
  if (n <= 0 || !(h > 0)) return 0;
  const double r = std::floor(y / h * n);
  if (!std::isfinite(r) || r < 0) return 0;
  return r > n - 1 ? n - 1 : int(r);
}

int LetterRailGeometry::nearestFilled(const AlphaIndex& index, int rank) {
  const auto& order = index.order();
  const int n = int(order.size());
  auto filled = [&](int r) { return r >= 0 && r < n && index.countOf(order[size_t(r)]) > 0; };
  if (filled(rank)) return rank;
  for (int d = 1; d < n; ++d) {
    if (filled(rank + d)) return rank + d;
    if (filled(rank - d)) return rank - d;
  }
  return -1;
}

// A binary search that needs starts() in ascending order. With starts 0, 4, 4, 9 and position 4 it
// returns rank 2, the last of the equal ones.
int LetterRailGeometry::rankOfPosition(const AlphaIndex& index, int position) {
  const auto& starts = index.starts();
  int low = 0;
  int high = AlphaIndex::kSlots - 1;
  while (low < high) {
    // Rounded up so that low = mid always advances: with low 3 and high 4, rounding down would
    // give 3 again and loop forever.
    const int mid = (low + high + 1) / 2;
    if (starts[size_t(mid)] > position) high = mid - 1;
    else low = mid;
  }
  return low;
}

// A cell 6 high gives ceil(2.17) = 3, so every third rank is labelled. The cell must be above
// zero, which relayout() ensures.
int LetterRailGeometry::labelStep(double cell) { return cell >= 13 ? 1 : int(std::ceil(13 / cell)); }

double LetterRailGeometry::fontSize(double cell) { return cell < 13 ? 11 : std::clamp(0.72 * cell, 10.0, 13.0); }

RailLens LetterRailGeometry::lensAt(double centreY, double dragY, double cell, double a) {
  RailLens out;
  if (!(a > 0)) return out;
  // At full strength a letter under the finger gets scale 1.8, dx 22 and no shift. Halfway to the
  // radius it gets 1.4, 11 and a shift of 0.8 cells. All three fade to rest at the radius, so
  // letters do not jump as they enter the lens.
  const double radius = std::max(3 * cell, 40.0);
  const double t = centreY - dragY;
  const double d = std::abs(t) / radius;
  if (d >= 1) return out;
  const double u = (std::cos(M_PI * d) + 1) / 2;
  const double s = std::sin(M_PI * d);
  if (!(u > 0)) return out;
  out.shift = (t >= 0 ? 1 : -1) * cell * 0.8 * s * a;
  out.dx = 22 * u * a;
  out.scale = 1 + 0.8 * u * a;
  return out;
}

// ---- The model ----

LetterRailModel::LetterRailModel(QObject* parent)
    : QObject(parent),
      cells_([](const RailCell& c) { return QString::number(c.rank); },
             {{"label", [](const RailCell& c) { return QVariant(c.label); }},
              {"cx", [](const RailCell& c) { return QVariant(c.x); }},
              {"cy", [](const RailCell& c) { return QVariant(c.y); }},
              {"cellScale", [](const RailCell& c) { return QVariant(c.scale); }},
              {"dot", [](const RailCell& c) { return QVariant(c.dot); }},
              {"tone", [](const RailCell& c) { return QVariant(c.tone); }}}) {}

void LetterRailModel::setIndex(std::shared_ptr<const AlphaIndex> index) {
  if (index == index_) return;
  index_ = std::move(index);
  if (current_ >= AlphaIndex::kSlots) current_ = 0;
  emit indexChanged();
  // The highlighted letter follows the list's offset under the new index.
  scrolledTo(lastPixels_);
  // setCurrent() skips its layout when the rank stays the same, but the labels and counts may
  // still differ under the new index.
  relayout();
}

void LetterRailModel::setRailHeight(double h) {
  if (h == railHeight_) return;
  railHeight_ = h;
  emit layoutChanged();
  // The shown property depends on the height too and is notified by indexChanged.
  emit indexChanged();
  relayout();
}

void LetterRailModel::setRowExtent(double v) {
  if (v == rowExtent_) return;
  rowExtent_ = v;
  emit layoutChanged();
  scrolledTo(lastPixels_);
}

void LetterRailModel::setPerRow(int v) {
  // railAt() divides by this value, so it must never be zero.
  v = std::max(1, v);
  if (v == perRow_) return;
  perRow_ = v;
  emit layoutChanged();
  scrolledTo(lastPixels_);
}

void LetterRailModel::setRtl(bool v) {
  if (v == rtl_) return;
  rtl_ = v;
  emit layoutChanged();
  relayout();
}

void LetterRailModel::setReduceMotion(bool v) {
  if (v == reduceMotion_) return;
  reduceMotion_ = v;
  emit layoutChanged();
  // lensTarget depends on this setting and is notified by lensChanged.
  emit lensChanged();
  relayout();
}

void LetterRailModel::setLens(double v) {
  v = std::clamp(v, 0.0, 1.0);
  if (v == lens_) return;
  lens_ = v;
  // Released: the letters relax in place, then the finger's place is let go.
  if (lens_ == 0 && !touching_) dragY_.reset();
  emit lensChanged();
  relayout();
}

double LetterRailModel::fontSizeNow() const {
  return railHeight_ > 0 ? LetterRailGeometry::fontSize(railHeight_ / AlphaIndex::kSlots) : 11;
}

QString LetterRailModel::currentLabel() const {
  if (!index_) return QString();
  return AlphaIndex::labelOf(index_->order()[size_t(std::clamp(current_, 0, AlphaIndex::kSlots - 1))]);
}

int LetterRailModel::currentCount() const {
  if (!index_) return 0;
  return index_->countOf(index_->order()[size_t(std::clamp(current_, 0, AlphaIndex::kSlots - 1))]);
}

void LetterRailModel::setCurrent(int rank) {
  if (rank == current_) return;
  current_ = rank;
  emit currentChanged();
  relayout();
}

void LetterRailModel::touchAt(double y, double hitHeight) {
  railAt(y - LetterRailGeometry::kInset, hitHeight - 2 * LetterRailGeometry::kInset);
}

void LetterRailModel::railAt(double y, double h) {
  if (!index_ || !(h > 0)) return;
  const bool first = !touching_;
  touching_ = true;
  // Only the lens uses the clamped position; rankAt() limits the rank itself when a drag leaves
  // the rail.
  dragY_ = std::clamp(y, 0.0, h);
  if (reduceMotion_) lens_ = 0;
  if (first) emit lensChanged();
  const int n = AlphaIndex::kSlots;
  const int rank = LetterRailGeometry::nearestFilled(*index_, LetterRailGeometry::rankAt(y, h, n));
  if (rank < 0) {
    relayout();
    return;
  }
  const QString label = AlphaIndex::labelOf(index_->order()[size_t(rank)]);
  if (bubble_ != label) {
    bubble_ = label;
    emit bubbleChanged();
  }
  // Compared with the last touched rank, not the current one, so a new touch on the highlighted
  // letter still jumps, while moving within one letter does not repeat the jump.
  if (rank != lastRank_) {
    lastRank_ = rank;
    emit ticked();
    const int start = index_->starts()[size_t(rank)];
    // Integer division finds the row: start 7 with 3 per row and rows 100 high gives offset 200
    // and first product 6. That product may belong to an earlier letter, so the touched rank is
    // set after the signal and wins over a position reported while it runs.
    emit jumpRequested(double(start / perRow_) * rowExtent_, start / perRow_ * perRow_);
    setCurrent(rank);
  }
  relayout();
}

void LetterRailModel::release() {
  if (!touching_ && !bubble_) return;
  touching_ = false;
  lastRank_ = -1;
  if (bubble_) {
    bubble_.reset();
    emit bubbleChanged();
  }
  // setLens() ignores an unchanged value, so with the lens already at 0 it would never clear the
  // finger's place. Otherwise it does so when the animation reaches 0.
  if (lens_ == 0) dragY_.reset();
  emit lensChanged();
  relayout();
}

void LetterRailModel::scrolledTo(double pixels) {
  // Stored even when there is no index yet, so that setIndex() and the row setters can work out
  // the letter later.
  lastPixels_ = pixels;
  if (!index_ || index_->length() == 0 || !(rowExtent_ > 0)) return;
  const int n = index_->length();
  // With 3 per row and rows 100 high, 250 pixels is row 2, product 6. Overscroll is held to the
  // first or last product.
  const int first = std::clamp(perRow_ * int(std::floor(std::max(0.0, pixels) / rowExtent_)), 0, n - 1);
  setCurrent(LetterRailGeometry::rankOfPosition(*index_, first));
}

void LetterRailModel::topIndexIs(int first) {
  if (!index_ || index_->length() == 0) return;
  setCurrent(LetterRailGeometry::rankOfPosition(*index_, std::clamp(first, 0, index_->length() - 1)));
}

void LetterRailModel::relayout() {
  std::vector<RailCell> rows;
  if (index_ && railHeight_ > 0) {
    const int n = AlphaIndex::kSlots;
    const double cell = railHeight_ / n;
    const int step = LetterRailGeometry::labelStep(cell);
    const double a = reduceMotion_ || !dragY_ ? 0 : lens_;
    rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
      const double cy = (i + 0.5) * cell;
      const RailLens lens = LetterRailGeometry::lensAt(cy, dragY_.value_or(0), cell, a);
      RailCell c;
      c.rank = i;
      const int slot = index_->order()[size_t(i)];
      c.label = AlphaIndex::labelOf(slot);
      // The letters move towards the list, which lies to the right of the rail in a right-to-left
      // layout.
      c.x = LetterRailGeometry::kStripWidth / 2 + (rtl_ ? lens.dx : -lens.dx);
      c.y = cy + lens.shift;
      c.scale = lens.scale;
      // On a crowded rail a skipped letter still shows its label when it is current or the lens
      // has grown it past 1.15.
      c.dot = !(i % step == 0 || i == current_ || lens.scale > 1.15);
      // The current letter keeps the accent tone even if it has no products.
      c.tone = i == current_ ? 1 : index_->countOf(slot) == 0 ? 2 : 0;
      rows.push_back(std::move(c));
    }
  }
  cells_.replace(rows);
}

}  // namespace vel
