/*
 * Finds the unit a product is sold in, converts a kilogram weight to it and builds the priced cart
 * line. The line's decimals come from the sheet's step, and its money is computed from the weight
 * after conversion and rounding, so price and carried weight agree. A weight that cannot be
 * converted, or that is not above 0, ends in no line.
 */
#include "features/menu/domain/weight_units.h"

#include <QtCore/QLocale>

#include "features/menu/domain/options_cart_line.h"
#include "features/menu/domain/weight_helpers.h"

namespace vel {

QString WeightUnits::unitOf(const std::optional<QString>& priceUnit, const CatalogProfile& profile)
{
  QString u = priceUnit.value_or(QString()).trimmed();
  // Trimming comes before the empty test, so a unit of blanks counts as missing and falls through
  // to the next source.
  if (u.isEmpty()) u = profile.defaultUnit.value_or(QString()).trimmed();
  if (u.isEmpty()) u = QStringLiteral("kg");
  return u.toLower();
}

double WeightUnits::perKg(const QString& unit)
{
  const QString u = unit.trimmed().toLower();
  if (u == QLatin1String("g")) return 1000.0;
  if (u == QLatin1String("lb")) return kPoundsPerKg;
  if (u == QLatin1String("oz")) return kOuncesPerKg;
  return 1.0;
}

int WeightUnits::stepDecimals(double step)
{
  const QString t = weightNumberText(step);
  const qsizetype dot = t.indexOf(QLatin1Char('.'));
  return dot < 0 ? 0 : int(t.size() - dot - 1);
}

std::optional<Decimal> WeightUnits::inPriceUnit(const Decimal& kg, const QString& unit, int decimals)
{
  Decimal quantity = kg;
  // Kilograms skip the trip through double and stay exact decimals. Other units are converted and
  // then rounded: 0.25 kg in lb is 0.55115..., which at 3 decimals becomes 0.551.
  if (perKg(unit) != 1.0) {
    const auto converted = Decimal::fromDouble(fromKg(kg.toDouble(), unit));
    if (!converted) return std::nullopt;
    quantity = *converted;
  }
  return quantity.roundHalfAwayFromZero(decimals);
}

std::optional<SelectOrderProductModel> weighedCartLine(const Products& product, const QString& displayName,
                                                       const Decimal& weightKg, const CatalogProfile& profile)
{
  if (!(weightKg > Decimal())) return std::nullopt;
  const QString unit = WeightUnits::unitOf(product.weighing.get().priceUnit, profile);
  const int decimals = WeightUnits::stepDecimals(MoneyToWeight::sheetStep(profile));
  const std::optional<Decimal> weight = WeightUnits::inPriceUnit(weightKg, unit, decimals);
  // Tested again after rounding, since a small positive weight can vanish: 0.0004 kg at 3 decimals
  // is 0.
  if (!weight || !(*weight > Decimal())) return std::nullopt;
  const Decimal quantity = *weight;
  // A missing or unreadable price counts as 0, and the line is still built.
  const Decimal unitPrice = Decimal::parse(product.price.value_or(QString()).trimmed()).value_or(Decimal());

  SelectOrderProductModel line;
  line.productId = product.id.value_or(QString());
  line.name = displayName;
  line.initialPrice = cartMoneyText(unitPrice);
  line.price = cartMoneyText(unitPrice * quantity);
  line.image = product.tileImage().value_or(QString());
  // The weight is already multiplied into the price, so the count stays at one piece.
  line.quantity = 1;
  line.weight = quantity;
  line.weightUnit = unit;
  return line;
}

}  // namespace vel
