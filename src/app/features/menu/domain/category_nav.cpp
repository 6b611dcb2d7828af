/*
 * Holds the arithmetic and selection rules behind the category views, without drawing anything.
 * The dock functions turn a finger position into a scale and shift per row, the snap functions
 * turn a fling into a resting offset, and the size functions derive layout from width and text
 * scale. The list functions turn categories and the current filter into entries for the rail,
 * strip and tab, which differ in how they treat a missing filter. Category id "0" stands for all
 * products throughout.
 */
#include "features/menu/domain/category_nav.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/i18n/app_i18n.h"
#include "core/widgets/keyboard/keyboard_presence.h"

namespace vel {

// ---- Dock lens ----

double dockLensWeight(double distance, double radius) {
  if (radius <= 0) return 0;
  const double t = std::abs(distance) / radius;
  // A raised cosine: 1 under the finger, 0.5 at half the radius and 0 at its edge, so rows grow
  // and shrink without a jump.
  return t < 1 ? (std::cos(std::numbers::pi * t) + 1) / 2 : 0;
}

double dockLensSpread(double distance, double radius) {
  if (radius <= 0) return 0;
  const double t = std::abs(distance) / radius;
  // Zero under the finger and at the edge, with its peak at half the radius, so the row being
  // pointed at stays in place while its neighbours move.
  return t < 1 ? std::sin(std::numbers::pi * t) : 0;
}

double dockLensRadius(double pitch) { return std::max(pitch * 2.5, 60.0); }

DockItemLook dockItemLook(int row, double pitch, double extent, double maxScale, double scrollOffset,
                          std::optional<double> finger, double lens) {
  if (!finger || lens <= 0) return {};
  // Row 2 with pitch 56, extent 48 and scroll offset 30 has its centre at 112 + 24 - 30 = 106, in
  // the same viewport coordinates as the finger.
  const double centre = row * pitch + extent / 2 - scrollOffset;
  const double radius = dockLensRadius(pitch);
  const double d = centre - *finger;
  DockItemLook look;
  look.scale = 1 + (maxScale - 1) * dockLensWeight(d, radius) * lens;
  const double direction = centre >= *finger ? 1 : -1;
  // Rows move away from the finger, by at most 18% of the pitch: about 10 for a pitch of 56.
  look.shift = direction * pitch * 0.18 * dockLensSpread(d, radius) * lens;
  return look;
}

bool DockRowTracker::track(double y, double scrollOffset, double stride) {
  if (stride <= 0) return false;
  // With stride 56, y 100 and scroll offset 30 this is row 2. Rounding down, not towards zero,
  // keeps a point just above the list out of row 0.
  const int row = int(std::floor((y + scrollOffset) / stride));
  if (row == row_) return false;
  // Coming from -1, no row, is the first touch and gives no tick; only a move from one row to
  // another does.
  const bool tick = row_ != -1;
  row_ = row;
  return tick;
}

// ---- Snapping fling ----

double frictionRestOffset(double pixels, double velocity, double drag) {
  // x(t) = x0 + v (drag^t - 1) / ln(drag), which tends to x0 - v / ln(drag).
  return pixels - velocity / std::log(drag);
}

SnapFling snapFling(const SnapMetrics& m, double velocity, const SnapFunction& snap, SnapTolerance tolerance) {
  // An offset already out of range, a list that cannot scroll or a missing snap function gives the
  // default result.
  if (m.pixels < m.minExtent || m.pixels > m.maxExtent || !(m.maxExtent > m.minExtent) || !snap) return {};
  // A slow release snaps from where it stands; a faster one snaps from where friction alone would
  // bring it to rest.
  const double projected = std::abs(velocity) >= tolerance.velocity ? frictionRestOffset(m.pixels, velocity) : m.pixels;
  const std::optional<double> snapped = snap(m, projected);
  if (!snapped || !std::isfinite(*snapped)) return {};
  const double target = std::clamp(*snapped, m.minExtent, m.maxExtent);
  // Both must be small: a quick flick that starts on its target still settles.
  if (std::abs(target - m.pixels) < tolerance.distance && std::abs(velocity) < tolerance.velocity)
    return {SnapFlingKind::rest, target};
  return {SnapFlingKind::settle, target};
}

SnapFunction rowSnap(double pitch) {
  return [pitch](const SnapMetrics& m, double projected) -> std::optional<double> {
    return snapToRows(m.maxExtent, projected, pitch);
  };
}

SnapFunction chipsSnap(std::vector<double> chipOffsets) {
  // The function owns its offsets, so it may outlive the caller's vector.
  return [offsets = std::move(chipOffsets)](const SnapMetrics& m, double projected) -> std::optional<double> {
    return chipSnap(m.minExtent, m.maxExtent, QList<double>(offsets.begin(), offsets.end()), projected);
  };
}

// ---- Sizes ----

int categoriesTabColumns(double width) {
  const double usable = std::max(0.0, width - 24);
  // n columns need 176n - 8, since the last has no gap after it. A width of 800 leaves 776, and
  // 784 / 176 gives 4 columns.
  return std::clamp(int(std::floor((usable + 8) / 176)), 1, 6);
}

double categoriesTabTextScale(double platformScale) { return std::min(platformScale, 1.3); }

double categoryCardExtent(double textScale) {
  const auto s = [textScale](double px) { return px * textScale; };
  const double top = std::max(s(11) * 1.4 + 4, 18.0);
  // At text scale 1 the sum is 83.2, so the minimum of 88 applies; at 1.3 it is about 98 and the
  // card grows with its text.
  return std::max(top + 16 + 4 + s(13) * 1.3 * 2 + 10, 88.0);
}

double categoryRailWidth(bool cards, double textScale) {
  if (cards) return 128;
  return textScale >= 1.3 ? 200 : 168;
}

double railItemHeight(bool cards, bool letter, double textScale) {
  if (cards) return letter ? 52 : 72;
  return textScale >= 1.3 ? 56 : 48;
}

double railSkeletonHeight(double textScale) { return textScale >= 1.3 ? 56 : 48; }

DockListShape categoryDockShape(bool cards, double textScale) {
  DockListShape shape;
  shape.columns = 1;
  shape.extent = railItemHeight(cards, false, textScale);
  shape.gap = cards ? 8 : 4;
  shape.maxScale = cards ? 1.08 : 1.12;
  return shape;
}

DockListShape letterDockShape(bool cards, double textScale) {
  DockListShape shape;
  shape.columns = cards ? 2 : 1;
  shape.extent = railItemHeight(cards, true, textScale);
  shape.gap = cards ? 8 : 4;
  shape.maxScale = cards ? 1.3 : 1.12;
  return shape;
}

// ---- Category lists ----

namespace {

const QString& categoryNavAllId() {
  static const QString id = QStringLiteral("0");
  return id;
}

CategoryEntry categoryNavEntry(const Categories& c, int position) {
  CategoryEntry e;
  // A category without an id gets its position as key, such as "#3", so that several of them stay
  // distinct although they share categoryId "0". Its all flag stays false.
  e.key = c.id ? *c.id : QStringLiteral("#%1").arg(position);
  e.categoryId = c.id.value_or(categoryNavAllId());
  e.label = categoryEntryLabel(c);
  e.all = c.id == categoryNavAllId();
  e.position = position;
  return e;
}

}  // namespace

QString categoryEntryLabel(const Categories& c) {
  if (c.id == categoryNavAllId()) return translate(QStringLiteral("All"));
  return localizedCategoryName(c);
}

RailCategories railCategories(const std::vector<Categories>& list, const std::optional<QString>& filter) {
  RailCategories rail;
  for (int i = 0; i < int(list.size()); ++i) {
    const Categories& c = list[size_t(i)];
    // Only the first "0" entry leaves the list for allPosition; a later one is listed like any
    // other category.
    if (!rail.allPosition && c.id == categoryNavAllId()) {
      rail.allPosition = i;
      continue;
    }
    CategoryEntry e = categoryNavEntry(c, i);
    e.selected = filter && c.id == filter;
    rail.listed.push_back(std::move(e));
  }
  // No filter means that all is selected, whether or not the list has an entry for it.
  if (rail.allPosition) rail.allSelected = !filter || filter == list[size_t(*rail.allPosition)].id;
  else rail.allSelected = !filter || *filter == categoryNavAllId();
  return rail;
}

int stripSelectedIndex(const std::vector<Categories>& list, const std::optional<QString>& filter, int previous) {
  for (int i = 0; i < int(list.size()); ++i)
    if (list[size_t(i)].id == filter) return i;
  // A filter found nowhere keeps the previous index. An empty filter equals the empty id of a
  // category without one, so it can match such an entry.
  return previous;
}

std::vector<CategoryEntry> stripChips(const std::vector<Categories>& list, const std::optional<QString>& filter,
                                      int selectedIndex) {
  std::vector<CategoryEntry> chips;
  chips.reserve(list.size());
  for (int i = 0; i < int(list.size()); ++i) {
    const Categories& c = list[size_t(i)];
    CategoryEntry e = categoryNavEntry(c, i);
    // Without a filter the chip at selectedIndex is marked instead; with one, the index is
    // ignored.
    e.selected = filter ? c.id == filter : i == selectedIndex;
    chips.push_back(std::move(e));
  }
  return chips;
}

std::vector<CategoryEntry> tabCards(const std::vector<Categories>& list, const std::optional<QString>& filter) {
  std::vector<CategoryEntry> cards;
  cards.reserve(list.size());
  for (int i = 0; i < int(list.size()); ++i) {
    const Categories& c = list[size_t(i)];
    CategoryEntry e = categoryNavEntry(c, i);
    // Without the first test, an empty filter would mark every card that has no id.
    e.selected = c.id && c.id == filter;
    cards.push_back(std::move(e));
  }
  return cards;
}

bool railPickTicks(const std::optional<QString>& id, const std::optional<QString>& filter) { return id != filter; }

bool tabPickTicks(const std::optional<QString>& id, const std::optional<QString>& filter) {
  // Here no filter and "0" are the same choice, so picking "0" without a filter does not tick;
  // railPickTicks() treats them as different and does.
  return id.value_or(categoryNavAllId()) != filter.value_or(categoryNavAllId());
}

CardCount categoryCardCount(const Categories& c, bool showCounts, const std::optional<CategoryCounts>& large,
                            bool selected) {
  if (!showCounts) return {};
  const bool all = c.id == categoryNavAllId();
  std::optional<qint64> count;
  // A category that the large counts do not list shows 0, while an unknown productsCount stays
  // empty and becomes a bullet below.
  if (large) count = all ? large->total : large->byCategory.value(c.id.value_or(QString()), 0);
  else count = c.productsCount;
  CardCount shown;
  if (count) shown.text = QString::number(*count);
  else if (!all) shown.text = QStringLiteral("\u2022");
  // The box needs a known count, and 0 is one; the bullet, the all card and a selected card go
  // without.
  shown.box = count && !all && !selected;
  return shown;
}

}  // namespace vel
