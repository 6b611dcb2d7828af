/*
 * Turns a product choice into one cart line, computing in Decimal and handing money over as text.
 * One base price is picked, the addon deltas are added, and the sum is multiplied by the quantity
 * and, for a weighed line, by the weight in the price unit. The name grows along the way with
 * size, color and sell unit.
 */
#include "features/menu/domain/options_cart_line.h"

#include "features/menu/domain/variant_picker_logic.h"
#include "features/menu/domain/weight_units.h"

namespace vel {
namespace {

// Prefers the interface language and falls back to the other one; the result is empty only when
// both names are.
QString optionsLineName(const std::optional<QString>& ar, const std::optional<QString>& en, bool arabic) {
  const QString a = ar.value_or(QString());
  const QString e = en.value_or(QString());
  if (arabic) return a.isEmpty() ? e : a;
  return e.isEmpty() ? a : e;
}

// Blank text becomes none, which keeps an empty " / " part out of the line's name.
std::optional<QString> optionsLineTrimmed(const std::optional<QString>& text) {
  const QString t = text.value_or(QString()).trimmed();
  return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

}  // namespace

QString cartMoneyText(const Decimal& value) {
  return value.isWhole() ? value.toString() + QStringLiteral(".0") : value.toString();
}

SelectOrderProductModel buildOptionsCartLine(const Products& product, const QString& displayName,
                                             const ProductOptionsResult& result, const OptionsLineTexts& texts) {
  Decimal unit;
  std::optional<QString> variantPrice = result.variant ? VariantPickerLogic::priceOf(*result.variant) : std::nullopt;
  // The sources replace one another instead of adding up: sell unit, then variant, then product. A
  // price text that does not parse counts as 0 and does not fall through to the next source.
  if (result.sellUnit) {
    unit = result.sellUnit->price;
  } else if (variantPrice) {
    unit = Decimal::parse(*variantPrice).value_or(Decimal());
  } else {
    unit = Decimal::parse(product.price.value_or(QString())).value_or(Decimal());
  }
  Decimal addons;
  for (const ProductAddonOption& o : result.addons) addons += o.priceDelta;
  const Decimal unitWithAddons = unit + addons;

  SelectOrderProductModel line;
  line.productId = product.id.value_or(QString());
  QString name = displayName;
  if (result.variant) {
    line.variantId = result.variant->id;
    line.variantSku = optionsLineTrimmed(result.variant->sku);
    line.variantSize = optionsLineTrimmed(result.variant->size);
    line.variantColor = optionsLineTrimmed(result.variant->color);
    if (line.variantSize) name += QStringLiteral(" / ") + *line.variantSize;
    if (line.variantColor) name += QStringLiteral(" / ") + *line.variantColor;
  }
  if (result.sellUnit) {
    const QString unitName = optionsLineName(result.sellUnit->nameAr, result.sellUnit->nameEn, texts.arabic);
    name += QStringLiteral(" / ") + unitName;
    line.sellUnitId = result.sellUnit->id;
    line.sellUnitName = unitName;
    line.sellUnitFactor = result.sellUnit->factor;
  }
  line.name = name;
  // With unit price 10, addons 2 and quantity 3 the total is 36; a weight of 0.5 in the price unit
  // then makes it 18.
  Decimal total = unitWithAddons * Decimal(result.quantity);
  if (result.weightKg) {
    // The weight entry's rule: the weight in the price unit prices the line.
    CatalogProfile profile;
    // An empty text leaves the profile's own initial unit in place.
    if (!texts.profileDefaultUnit.isEmpty()) profile.defaultUnit = texts.profileDefaultUnit;
    const QString unitName = WeightUnits::unitOf(product.weighing.get().priceUnit, profile);
    const Decimal weight =
        WeightUnits::inPriceUnit(*result.weightKg, unitName, texts.weightDecimals).value_or(Decimal());
    if (weight > Decimal()) total = total * weight;
    line.weight = weight;
    const QString priceUnit = product.weighing.get().priceUnit.value_or(QString());
    line.weightUnit = priceUnit.isEmpty() ? texts.profileDefaultUnit : priceUnit;
  }
  line.price = cartMoneyText(total);
  // One unit with its addons, before quantity and weight: 12 in the example above.
  line.initialPrice = cartMoneyText(unitWithAddons);
  line.image = product.tileImage().value_or(QString());
  line.quantity = result.quantity;
  line.note = result.note;
  for (const ProductAddonOption& o : result.addons) {
    // Ids and labels are appended in the same pass, so equal positions belong to the same addon.
    line.optionIds.append(o.id);
    line.addonLabels.append(optionsLineName(o.nameAr, o.nameEn, texts.arabic));
  }
  line.addonsPrefix = texts.extrasPrefix;
  return line;
}

}  // namespace vel
