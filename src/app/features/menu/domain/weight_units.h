#pragma once
// One weight, held in kilograms, shown and priced in a product's price
// unit: grams, pounds, ounces, or kilograms for any other unit. A weighed
// cart line carries its weight in the price unit, so the cart's unit price
// x weight is the line's money.
#include <QtCore/QString>

#include <optional>

#include "core/models/catalog_profile.h"
#include "core/catalog/product_model.h"
#include "features/sale/cart_line.h"

namespace vel {

struct WeightUnits {
  static constexpr double kPoundsPerKg = 2.2046226218;
  static constexpr double kOuncesPerKg = 35.27396195;
  // The unit a product is sold by: its price unit, else the store's default
  // unit, else "kg"; trimmed and lower-cased.
  static QString unitOf(const std::optional<QString>& priceUnit, const CatalogProfile& profile);
  // How many of the unit one kilogram is (1 for kilograms and unknown units).
  static double perKg(const QString& unit);
  static double fromKg(double kg, const QString& unit) { return kg * perKg(unit); }
  static double toKg(double value, const QString& unit) { return value / perKg(unit); }
  // The digits after the point of the step's shortest form (0.005 gives 3,
  // 1 gives 1: its shortest form is 1.0).
  static int stepDecimals(double step);
  // A weight set in kilograms as a weighed line carries and is priced by:
  // in the price unit, at the step's decimals (250 g of a product priced
  // per g is 250, never 0.25). None for a weight that is not a number.
  static std::optional<Decimal> inPriceUnit(const Decimal& kg, const QString& unit, int decimals);
};

// The cart line of a weighed product whose weight the cashier set in kg:
// the weight in the price unit at the step's decimals, priced exactly
// (20 per kg x 0.75 kg is "15.0"). None for a weight not above 0.
std::optional<SelectOrderProductModel> weighedCartLine(const Products& product, const QString& displayName,
                                                       const Decimal& weightKg, const CatalogProfile& profile);

}  // namespace vel
