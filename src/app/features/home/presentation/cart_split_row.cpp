/*
 * Joins the row's measures, the stored cart layout and a running drag into the values the view
 * binds to. Widths and labels are computed on each read, so a changed input only has to emit
 * changed. A drag lives in preview_ from dragStart to dragEnd and reaches the prefs only at its
 * end, through CartSeamGeometry::release; the prefs' own signal then refreshes the bindings.
 */
#include "features/home/presentation/cart_split_row.h"

#include "core/i18n/app_i18n.h"

namespace vel {

CartSplitModel::CartSplitModel(QObject* parent) : QObject(parent)
{
  // The labels are translated on read, so a language change must emit changed for the bindings to
  // fetch them again.
  connect(&I18n::instance(), &I18n::revisionChanged, this, &CartSplitModel::changed);
}

void CartSplitModel::setPrefsObject(QObject* prefs)
{
  // An object of another type casts to null and so detaches the current prefs.
  auto* typed = qobject_cast<CartPanelPrefs*>(prefs);
  if (typed == prefs_) return;
  // Only the stored connection is cut; the one to I18n stays.
  disconnect(prefsChanged_);
  prefs_ = typed;
  if (typed) prefsChanged_ = connect(typed, &CartPanelPrefs::layoutChanged, this, &CartSplitModel::changed);
  emit changed();
}

void CartSplitModel::setInput(double& slot, double value)
{
  if (slot == value) return;
  slot = value;
  emit changed();
}

void CartSplitModel::setRtl(bool v)
{
  if (rtl_ == v) return;
  rtl_ = v;
  emit changed();
}

void CartSplitModel::setPayScreenShown(bool v)
{
  if (payScreenShown_ == v) return;
  payScreenShown_ = v;
  // A drag running when the pay screen opens settles nothing.
  if (v && preview_) {
    preview_.reset();
    emit previewChanged();
  }
  emit changed();
}

CartLayout CartSplitModel::layout() const { return prefs() ? prefs()->layout() : CartLayout{}; }

CartSeamGeometry CartSplitModel::geometry() const
{
  CartSeamGeometry g;
  g.available = rowWidth_ - navigationWidth_ - gap_;
  g.textScale = textScale_;
  g.allowed = CartPanelPrefs::allowedSnaps(g.available, textScale_);
  return g;
}

// Gives the snap that fits the present row and leaves the stored one as it is.
int CartSplitModel::effectiveSnap() const
{
  const CartSeamGeometry g = geometry();
  return CartPanelPrefs::effectiveSnap(layout().snap, g.available, textScale_);
}

double CartSplitModel::panelWidth() const
{
  switch (layout().state) {
    case CartPanelState::expanded: return geometry().snapWidth(effectiveSnap());
    case CartPanelState::collapsed: return collapsedWidth();
    case CartPanelState::hidden: break;
  }
  return 0;
}

QVariantList CartSplitModel::snapWidths() const
{
  const CartSeamGeometry g = geometry();
  return {g.snapWidth(0), g.snapWidth(1), g.snapWidth(2)};
}

QVariantList CartSplitModel::snapAllowed() const
{
  const CartSeamGeometry g = geometry();
  return {g.allowed.contains(0), g.allowed.contains(1), g.allowed.contains(2)};
}

QString CartSplitModel::valueLabel() const
{
  // A hidden cart also reads as collapsed here. Past this line effectiveSnap() indexes the table,
  // so it must stay within 0 to 2.
  if (!expanded()) return translate(QStringLiteral("cartSplit.collapsed"));
  static const char* const kSnapLabels[] = {"cartSplit.small", "cartSplit.medium", "cartSplit.large"};
  return translate(QString::fromLatin1(kSnapLabels[effectiveSnap()]));
}

QString CartSplitModel::seamLabel() const { return translate(QStringLiteral("cartSplit.seam")); }

QString CartSplitModel::handleLabel() const
{
  return translate(expanded() ? QStringLiteral("cartSplit.collapseCart") : QStringLiteral("cartSplit.expandCart"));
}

QString CartSplitModel::previewPercent() const
{
  return QString::number(cartSeamPercent(previewWidth(), available())) + QLatin1Char('%');
}

void CartSplitModel::dragStart()
{
  if (!seamEnabled()) return;
  // A drag can start from the collapsed width as well as from a snap.
  startWidth_ = panelWidth();
  distance_ = 0;
  preview_ = startWidth_;
  emit previewChanged();
}

void CartSplitModel::dragUpdate(double dx)
{
  if (!preview_) return;
  // The preview is recomputed from the whole distance, not from its last clamped value. With a
  // start of 300 and a limit of 540, moving 300 wider and then 50 back still shows 540, so the
  // seam stays under the pointer.
  distance_ += dx;
  preview_ = geometry().previewWidth(startWidth_, distance_, rtl_);
  emit previewChanged();
}

void CartSplitModel::dragEnd(double vx)
{
  if (!preview_) return;
  const double p = *preview_;
  // The preview ends before the prefs change, so whoever hears the layout change already sees
  // dragging as false. dragCancel comes through here too and settles by position alone.
  preview_.reset();
  emit previewChanged();
  if (prefs()) geometry().release(p, vx, rtl_).applyTo(*prefs());
}

void CartSplitModel::step(int direction)
{
  if (!seamEnabled() || !prefs()) return;
  geometry().step(layout(), direction).applyTo(*prefs());
}

void CartSplitModel::resetToDefault()
{
  if (seamEnabled() && prefs()) prefs()->resetToDefault();
}

void CartSplitModel::toggleCollapse()
{
  if (seamEnabled() && prefs()) prefs()->toggleCollapse();
}

void CartSplitModel::expand()
{
  // Not tied to seamEnabled(), unlike the step and the toggle, so it also works while the pay
  // screen is shown; hide() does the same.
  if (prefs()) prefs()->expand();
}

void CartSplitModel::hide()
{
  if (prefs()) prefs()->hide();
}

}  // namespace vel
