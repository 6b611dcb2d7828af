#pragma once
// A choice made for a product (a quick pick, a weight, the options sheet)
// and the one cart line it becomes: its name, unit and line price, and
// every field the order body, the kitchen ticket and the merge key read.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "core/catalog/product_model.h"
#include "features/sale/cart_line.h"

namespace vel {

struct ProductOptionsResult {
  std::optional<ProductVariant> variant;
  std::optional<Decimal> weightKg;
  std::optional<ProductSellUnit> sellUnit;
  std::vector<ProductAddonOption> addons;
  qint64 quantity = 1;
  QString note;
};

// The texts the line carries that depend on the interface.
struct OptionsLineTexts {
  bool arabic = false;
  QString extrasPrefix;       // the translation of "Extras"
  QString profileDefaultUnit;  // the catalog profile's default unit, for weighed lines
  // The digits of the weight sheet's step (its profile's), as the weight
  // entry rounds a weight in the price unit.
  int weightDecimals = 3;
};

SelectOrderProductModel buildOptionsCartLine(const Products& product, const QString& displayName,
                                             const ProductOptionsResult& result, const OptionsLineTexts& texts);

// The text form the cart reads money in: shortest exact, a whole number
// with one zero decimal ("15.0", "12.5").
QString cartMoneyText(const Decimal& value);

}  // namespace vel
