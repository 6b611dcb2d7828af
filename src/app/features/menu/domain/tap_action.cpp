/*
 * Sorts a product by what the cashier still has to choose. decideTapAction first gathers the
 * variant axes, required add-on groups and active sell units, then goes through a chain of early
 * returns. Their order matters, because later branches rely on earlier ones having taken the cases
 * with several choices away. quickPickPriceLine words the price of a single choice.
 */
#include "features/menu/domain/tap_action.h"

#include <QtCore/QSet>

#include <cmath>

#include "core/currency/app_currency.h"
#include "core/money/decimal.h"
#include "core/catalog/product_model.h"

namespace vel {
namespace {

// A reserved id shared by extras() and isExtras(), so that the button is recognised by the same
// value it was made with.
const QString& tapExtrasId() {
  static const QString id = QStringLiteral("__quick_pick_extras__");
  return id;
}

// The first variant with the value decides, even when it has no usable price: if the first "M" is
// unpriced and a second costs "5", the result is none.
std::optional<double> tapVariantPrice(const std::vector<ProductVariant>& variants, bool bySize, const QString& value) {
  for (const ProductVariant& v : variants) {
    if ((bySize ? v.axisSize() : v.axisColor()) != value) continue;
    const auto text = VariantPickerLogic::priceOf(v);
    if (!text) return std::nullopt;
    const auto d = Decimal::parse(*text);
    return d ? std::optional<double>(d->toDouble()) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

QuickPickChoice QuickPickChoice::extras() { return QuickPickChoice{tapExtrasId(), QStringLiteral("+"), std::nullopt, false}; }

bool QuickPickChoice::isExtras() const { return id == tapExtrasId() && label == QStringLiteral("+"); }

TapAction TapAction::quickPickVariant(QuickPickAxis axis, std::vector<QuickPickChoice> choices, bool offersExtras) {
  return TapAction{TapActionKind::quickPick, axis, {}, std::move(choices), offersExtras};
}

TapAction TapAction::quickPickAddonGroup(std::vector<QuickPickChoice> choices, QString groupId, bool offersExtras) {
  return TapAction{TapActionKind::quickPick, QuickPickAxis::addonGroup, std::move(groupId), std::move(choices),
                   offersExtras};
}

TapAction decideTapAction(const Products& product) {
  const std::vector<ProductVariant> variants = product.activeVariants();
  // A single active variant is no choice, so both axis lists stay empty and it can't lead to a
  // popover.
  const bool variantChoice = variants.size() >= 2;
  const QStringList sizes = variantChoice ? VariantPickerLogic::sizes(variants) : QStringList();
  const QStringList colors = variantChoice ? VariantPickerLogic::colorsForSize(variants, std::nullopt) : QStringList();
  const int axes = (sizes.isEmpty() ? 0 : 1) + (colors.isEmpty() ? 0 : 1);
  std::vector<const ProductAddonGroup*> required;
  bool extras = false;
  for (const ProductAddonGroup& g : product.lists.get().optionGroups) {
    if (g.min > 0) required.push_back(&g);
    // Optional groups never force a sheet by themselves; they only set the flag that a quick pick
    // passes on.
    if (g.min < 1 && !g.options.empty()) extras = true;
  }
  int activeUnits = 0;
  for (const ProductSellUnit& u : product.lists.get().sellUnits)
    if (u.active) ++activeUnits;

  if (required.size() >= 2) return TapAction::of(TapActionKind::fullSheet);
  if (axes == 2) return TapAction::of(TapActionKind::fullSheet);
  if (activeUnits >= 2) return TapAction::of(TapActionKind::fullSheet);
  // The weight is asked for directly only when nothing else is open. Even one active sell unit
  // leads to the full sheet.
  if (product.sellsByWeight())
    return TapAction::of(!variantChoice && required.empty() && activeUnits == 0 ? TapActionKind::weightEntry
                                                                                : TapActionKind::fullSheet);
  if (required.size() == 1) {
    const ProductAddonGroup& g = *required.front();
    if (variantChoice || activeUnits > 0) return TapAction::of(TapActionKind::fullSheet);
    // The popover stands for exactly one pick out of one to four options; a fifth option, or a
    // group allowing two picks, needs the full sheet.
    if (g.min != 1 || g.max != 1 || g.options.empty() || g.options.size() > 4)
      return TapAction::of(TapActionKind::fullSheet);
    std::vector<QuickPickChoice> choices;
    for (const ProductAddonOption& o : g.options) {
      QString label = o.nameAr.value_or(QString());
      if (label.isEmpty()) label = o.nameEn.value_or(QString());
      choices.push_back(QuickPickChoice{o.id, label, o.priceDelta.toDouble(), true});
    }
    return TapAction::quickPickAddonGroup(std::move(choices), g.id, extras);
  }
  // No required group is left at this point, and exactly one of the two lists has values.
  if (axes == 1 && activeUnits == 0) {
    const bool bySize = !sizes.isEmpty();
    const QStringList& values = bySize ? sizes : colors;
    if (values.size() > 4) return TapAction::of(TapActionKind::fullSheet);
    std::vector<QuickPickChoice> choices;
    // The axis value serves as both id and label, so a pick names a size or colour, not a
    // variant's id.
    for (const QString& v : values)
      choices.push_back(QuickPickChoice{v, v, tapVariantPrice(variants, bySize, v), false});
    return TapAction::quickPickVariant(bySize ? QuickPickAxis::size : QuickPickAxis::color, std::move(choices), extras);
  }
  // Reached with optional groups too: they don't hold up the add.
  if (!variantChoice && activeUnits == 0) return TapAction::of(TapActionKind::instantAdd);
  // Left over are, for example, a product with one active sell unit, or several variants without
  // any size or colour to tell them apart.
  return TapAction::of(TapActionKind::fullSheet);
}

QString quickPickPriceLine(const QuickPickChoice& choice, const QString& currencyCode) {
  // A free add-on, with a delta of 0, shows no price line.
  if (!choice.price || !std::isfinite(*choice.price) || *choice.price <= 0) return {};
  const QString amount = formatAmountByCode(*choice.price, currencyCode);
  // The left-to-right mark keeps the plus sign in place within right-to-left text.
  return choice.isAddon ? QStringLiteral("\u200E+") + amount : amount;
}

}  // namespace vel
