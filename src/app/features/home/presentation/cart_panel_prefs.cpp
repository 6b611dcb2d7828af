/*
 * Keeps the cart panel's state and snap, and works out which width fits. Every change goes through
 * set(), which updates the copy in memory, stores it and then signals. The width functions are
 * static and never touch the stored choice, so a snap that is too wide for now is narrowed for
 * display only and returns when there is room.
 */
#include "features/home/presentation/cart_panel_prefs.h"

#include <algorithm>

#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"

namespace vel {

// cartPanelRead compares against these same words; a name changed only here would read back as
// expanded.
QString cartPanelStateName(CartPanelState state)
{
  switch (state) {
    case CartPanelState::collapsed: return QStringLiteral("collapsed");
    case CartPanelState::hidden: return QStringLiteral("hidden");
    case CartPanelState::expanded: break;
  }
  return QStringLiteral("expanded");
}

std::optional<QString> CacheHelperCartPanelStore::panelState() { return prefs_.getDataString(CartPanelPrefs::kPanelKey); }

std::optional<qint64> CacheHelperCartPanelStore::snap() { return prefs_.getDataInt(CartPanelPrefs::kSnapKey); }

void CacheHelperCartPanelStore::write(const QString& state, int snap)
{
  prefs_.putString(CartPanelPrefs::kPanelKey, state);
  prefs_.putInt(CartPanelPrefs::kSnapKey, snap);
}

namespace {

CartLayout cartPanelRead(CartPanelStore& store)
{
  try {
    CartLayout out;
    const std::optional<qint64> snap = store.snap();
    // The range is tested on the 64-bit value before it is narrowed to int; a missing or outside
    // value, such as 7, becomes 1.
    out.snap = snap && *snap >= 0 && *snap <= 2 ? int(*snap) : 1;
    const QString state = store.panelState().value_or(QString());
    // A hidden cart comes back as the strip after a restart.
    out.state = state == u"collapsed" || state == u"hidden" ? CartPanelState::collapsed : CartPanelState::expanded;
    return out;
  } catch (...) {
    return CartLayout{};
  }
}

}  // namespace

CartPanelPrefs::CartPanelPrefs(std::shared_ptr<CartPanelStore> store, QObject* parent)
    : QObject(parent), store_(std::move(store))
{
}

CartLayout CartPanelPrefs::layout() const
{
  // Read once and then kept, so later changes to the store by others are not seen. Without a store
  // the defaults apply.
  if (!layout_) layout_ = store_ ? cartPanelRead(*store_) : CartLayout{};
  return *layout_;
}

void CartPanelPrefs::set(CartLayout next)
{
  if (next == layout()) return;
  // Set before the write, so a failed write still leaves the new layout in force and the signal
  // still goes out.
  layout_ = next;
  if (store_) {
    try {
      store_->write(cartPanelStateName(next.state), next.snap);
    } catch (...) {
      // The panel keeps the new layout for this run.
      reportCaught(u"storing the cart panel layout");
    }
  }
  emit layoutChanged();
}

void CartPanelPrefs::collapse() { set(layout().copyWith(CartPanelState::collapsed)); }

void CartPanelPrefs::expand(int snap)
{
  set(layout().copyWith(CartPanelState::expanded,
                        snap < 0 ? std::nullopt : std::optional<int>(std::clamp(snap, 0, 2))));
}

void CartPanelPrefs::hide() { set(layout().copyWith(CartPanelState::hidden)); }

// A hidden panel is not expanded either, so this opens it.
void CartPanelPrefs::toggleCollapse()
{
  set(layout().copyWith(expanded() ? CartPanelState::collapsed : CartPanelState::expanded));
}

// The state before hiding is not remembered: a collapsed panel hidden and shown again comes back
// expanded.
void CartPanelPrefs::toggleHidden()
{
  set(layout().copyWith(hidden() ? CartPanelState::expanded : CartPanelState::hidden));
}

void CartPanelPrefs::revealIfHidden()
{
  if (hidden()) set(layout().copyWith(CartPanelState::collapsed));
}

double CartPanelPrefs::minExpandedWidth(double textScale) { return textScale >= kLargeTextScale ? 380 : 340; }

double CartPanelPrefs::collapsedWidth(double textScale) { return textScale >= kLargeTextScale ? 128 : 112; }

double CartPanelPrefs::snapWidth(int snap, double available, double textScale)
{
  const double width = available * kSnapFractions[std::clamp(snap, 0, 2)];
  // At text scale 1, snap 1 of 1000 gives 360, while snap 0 gives 280 and is raised to 340. From
  // scale 1.3 both become 380.
  return std::max(width, minExpandedWidth(textScale));
}

QList<int> CartPanelPrefs::allowedSnaps(double available, double textScale)
{
  // Snap 0 is offered without a test, so there is always a width to use. With 870 at scale 1, snap
  // 1 leaves 870 - 340 - 24 = 506 and is allowed; snap 2 leaves 463.2 and is not.
  QList<int> out{0};
  for (int snap : {1, 2})
    if (available - snapWidth(snap, available, textScale) - kSeamWidth >= kMinContentWidth) out << snap;
  return out;
}

int CartPanelPrefs::effectiveSnap(int preferred, double available, double textScale)
{
  int best = 0;
  // The list ascends, so the last match is the largest: preferring 2 when {0, 1} are allowed gives
  // 1.
  for (int snap : allowedSnaps(available, textScale))
    if (snap <= preferred) best = snap;
  return best;
}

}  // namespace vel
