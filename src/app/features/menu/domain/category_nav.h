#pragma once
// The rules of the menu's category browsing, kept apart from the views: the
// dock lens that swells the rail's entries under the finger and the row
// ticks as the finger crosses rows; the snapping fling that ends every
// scroll on a row or a chip; the sizes of the rail, its items and the
// categories tab's cards and columns; which category entries are listed and
// selected in the rail, the strip and the tab; and the count a category
// card shows.
#include <QtCore/QHash>
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <vector>

#include "core/catalog/category_model.h"

namespace vel {

// ---- Dock lens ----

// 1 under the pointer, falling smoothly to 0 at the radius.
double dockLensWeight(double distance, double radius);
// 0 under the pointer and at the radius, largest halfway.
double dockLensSpread(double distance, double radius);
// The lens radius for a row pitch: 2.5 pitches, never under 60.
double dockLensRadius(double pitch);

struct DockItemLook {
  double scale = 1;
  double shift = 0;  // down, in pixels
  bool operator==(const DockItemLook&) const = default;
};
// How one entry is drawn: `finger` is the pointer's distance from the top of
// the visible list, `lens` the lens animation's value (0..1).
DockItemLook dockItemLook(int row, double pitch, double extent, double maxScale, double scrollOffset,
                          std::optional<double> finger, double lens);

// The row under a finger on a dock list; a tick is due for every row
// crossed after the first one touched.
class DockRowTracker {
 public:
  void reset() { row_ = -1; }
  // True when the finger reached another row than the one tracked (not for
  // the first row touched).
  bool track(double y, double scrollOffset, double stride);
  int row() const { return row_; }

 private:
  int row_ = -1;
};

// ---- Snapping fling ----

struct SnapMetrics {
  double pixels = 0;
  double minExtent = 0;
  double maxExtent = 0;
};
// The offset to settle on for a projected end, or none when it cannot tell
// (the fling then ends as the list would end it on its own).
using SnapFunction = std::function<std::optional<double>(const SnapMetrics&, double projectedEnd)>;

// Where a friction fling with that drag comes to rest.
double frictionRestOffset(double pixels, double velocity, double drag = 0.135);

struct SnapTolerance {
  double distance = 1;    // pixels
  double velocity = 20;   // pixels per second
};

enum class SnapFlingKind {
  list,   // the list's own behaviour (out of range, nothing to scroll, no snap)
  rest,   // already there: nothing to animate
  settle  // animate to the target
};
struct SnapFling {
  SnapFlingKind kind = SnapFlingKind::list;
  double target = 0;
  bool operator==(const SnapFling&) const = default;
};
SnapFling snapFling(const SnapMetrics& m, double velocity, const SnapFunction& snap, SnapTolerance tolerance = {});

// Whole rows of a pitch, the very end when within half a pitch of it.
SnapFunction rowSnap(double pitch);
// The nearest chip's leading edge (offsets already less the leading inset).
SnapFunction chipsSnap(std::vector<double> chipOffsets);

// ---- Sizes ----

// Columns of the categories tab's grid for the width it has: cells of about
// 176 including the gap, within 1..6.
int categoriesTabColumns(double width);
// The platform text scale as the tab's grid uses it (capped at 1.3).
double categoriesTabTextScale(double platformScale);
// One grid row of the tab at a (capped) text scale, at least 88.
double categoryCardExtent(double textScale);

double categoryRailWidth(bool cards, double textScale);
double railItemHeight(bool cards, bool letter, double textScale);
double railSkeletonHeight(double textScale);

struct DockListShape {
  int columns = 1;
  double extent = 48;
  double gap = 4;
  double maxScale = 1.12;
  double stride() const { return extent + gap; }
  bool operator==(const DockListShape&) const = default;
};
DockListShape categoryDockShape(bool cards, double textScale);
DockListShape letterDockShape(bool cards, double textScale);

// ---- Category lists ----

struct CategoryEntry {
  QString key;         // the id, or the position when it has none
  QString categoryId;  // "0" when it has none
  QString label;
  bool selected = false;
  bool all = false;  // id "0"
  int position = 0;  // in the main state's list
  bool operator==(const CategoryEntry&) const = default;
};

// The label of an entry: the translation of "All" for id "0", else the
// category's name in the interface language.
QString categoryEntryLabel(const Categories& c);

// The rail: the first id "0" entry becomes the All item, every other entry
// is listed; an entry is selected by the filter, the All entry also when
// there is no filter.
struct RailCategories {
  std::optional<int> allPosition;
  bool allSelected = false;
  std::vector<CategoryEntry> listed;
  bool operator==(const RailCategories&) const = default;
};
RailCategories railCategories(const std::vector<Categories>& list, const std::optional<QString>& filter);

// The strip keeps its selected position until a filter matching another
// entry arrives.
int stripSelectedIndex(const std::vector<Categories>& list, const std::optional<QString>& filter, int previous);
// Every entry; with no filter at all the chip at the selected position is
// the selected one.
std::vector<CategoryEntry> stripChips(const std::vector<Categories>& list, const std::optional<QString>& filter,
                                      int selectedIndex);
// The tab: every entry, selected by the selected id ("0" when none).
std::vector<CategoryEntry> tabCards(const std::vector<Categories>& list, const std::optional<QString>& filter);

// A pick ticks only when it changes the filter: the rail and the strip
// compare the ids as they stand, the tab with a missing one read as "0".
bool railPickTicks(const std::optional<QString>& id, const std::optional<QString>& filter);
bool tabPickTicks(const std::optional<QString>& id, const std::optional<QString>& filter);

// The large catalog's counts while it is active.
struct CategoryCounts {
  int total = 0;
  QHash<QString, int> byCategory;
  bool operator==(const CategoryCounts&) const = default;
};

// What a category card shows on its top line: the count, "•" for a category
// whose count is unknown, or nothing; the box icon beside a number.
struct CardCount {
  QString text;
  bool box = false;
  bool operator==(const CardCount&) const = default;
};
CardCount categoryCardCount(const Categories& c, bool showCounts, const std::optional<CategoryCounts>& large,
                            bool selected);

}  // namespace vel
