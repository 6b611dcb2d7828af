/*
 * Reads loosely typed product JSON through small coercing helpers and fills a cart line from it.
 * Catalog prices stay text, so their digits reach the line unchanged, while weights and totals
 * become Decimal before any arithmetic. A scan block is first checked by VariableMeasureScan, and
 * resolveWeightScanLine builds on the result or gives none. resolveScannedLine works with defaults
 * instead, so it can serve as the fallback. Nothing is kept between calls.
 */
#include "features/menu/domain/scanned_line.h"

#include <cmath>

#include "core/catalog/product_model.h"
#include "core/money/decimal.h"
#include "core/utils/json_readers.h"
#include "features/menu/domain/weight_helpers.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

// A field that gives no text becomes an empty string, so callers test only for emptiness.
QString scanText(const Json& obj, std::string_view key) { return coerceString(jsonField(obj, key)).value_or(QString()); }

// A number as it is; a text by its value; anything else none.
std::optional<double> scanNumber(const Json& v)
{
  std::optional<double> out;
  if (v.is_number())
    out = v.get<double>();
  else if (v.is_string())
    out = coerceDouble(v);
  // Infinity would pass the callers' "above 0" checks, so it is dropped here together with NaN.
  if (out && !std::isfinite(*out)) return std::nullopt;
  return out;
}

// The trimmed text when it reads as a number; the text itself is kept.
std::optional<QString> scanPriceText(const std::optional<QString>& t)
{
  if (!t) return std::nullopt;
  const QString s = t->trimmed();
  // Wrapped as JSON so that a text price is judged by the same rule as a JSON field: " 2.50 "
  // gives "2.50", "abc" gives none.
  if (s.isEmpty() || !scanNumber(Json(s.toStdString()))) return std::nullopt;
  return s;
}

std::optional<QString> priceString(const Json& v) { return scanPriceText(coerceString(v)); }

std::optional<QString> trimmedOrNone(const std::optional<QString>& text)
{
  const QString t = text.value_or(QString()).trimmed();
  return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

QString lineImage(const Json& body)
{
  const QString thumb = scanText(body, "thumb_url").trimmed();
  // The word "null" stored as text counts as no thumbnail, and the photo is used instead.
  if (!thumb.isEmpty() && thumb != QLatin1String("null")) return thumb;
  return scanText(body, "photo");
}

std::optional<QString> trimmedOrNone(const Json& obj, std::string_view key)
{
  const QString t = scanText(obj, key).trimmed();
  return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

QString decimalText(const Decimal& d)
{
  QString t = d.toString();
  // A whole amount gets a decimal part, "12" becoming "12.0"; a text that has a point is left
  // alone.
  if (!t.contains(QLatin1Char('.'))) t += QStringLiteral(".0");
  return t;
}

}  // namespace

std::optional<VariableMeasureScan> VariableMeasureScan::fromJson(const Json& value)
{
  if (!value.is_object()) return std::nullopt;
  const QString ref = scanText(value, "item_ref");
  if (ref.trimmed().isEmpty()) return std::nullopt;
  const auto kg = scanNumber(jsonField(value, "weight_kg"));
  if (!kg || !(*kg > 0)) return std::nullopt;
  VariableMeasureScan s;
  s.itemRef = ref;
  s.weightKg = *kg;
  // Starts out equal to the weight; fromResponseBody replaces it when the block states its own
  // quantity.
  s.quantityInPriceUnit = *kg;
  return s;
}

std::optional<VariableMeasureScan> VariableMeasureScan::fromResponseBody(const Json& block)
{
  auto s = fromJson(jsonField(block, "variable_measure"));
  if (!s) return std::nullopt;
  // Only a missing or unreadable quantity falls back to the kilograms. With a weight of 0.5, a
  // stated 500 gives 500 and no statement gives 0.5, but a stated 0 refuses the whole scan on the
  // next line.
  s->quantityInPriceUnit = scanNumber(jsonField(block, "quantity_in_price_unit")).value_or(s->weightKg);
  if (!(s->quantityInPriceUnit > 0)) return std::nullopt;
  s->lineTotal = scanNumber(jsonField(block, "line_total"));
  return s;
}

SelectOrderProductModel resolveScannedLine(const QString& displayName, const Json& body)
{
  SelectOrderProductModel line;
  line.productId = scanText(body, "id");
  const QString basePrice = priceString(jsonField(body, "price")).value_or(QStringLiteral("0"));
  line.image = lineImage(body);

  const Json& matched = jsonField(body, "_matched_variant");
  const std::optional<ProductVariant> variant =
      matched.is_object() ? std::optional<ProductVariant>(ProductVariant::fromJson(matched)) : std::nullopt;
  const Json& unit = jsonField(body, "_matched_sell_unit");
  // A matched variant wins over a matched sell unit. Either needs an id to count; without one the
  // body is treated as the plain product.
  if (variant && !variant->id.value_or(QString()).isEmpty()) {
    QStringList parts{displayName};
    // Blank axes are skipped: "Shirt" with size "M" and no colour is named "Shirt / M".
    for (const std::optional<QString>* axis : {&variant->size, &variant->color})
      if (auto t = trimmedOrNone(*axis)) parts.append(*t);
    line.name = parts.join(QStringLiteral(" / "));
    // An empty or non-numeric variant price falls back to the product's, and that to "0".
    line.price = scanPriceText(variant->price).value_or(basePrice);
    line.variantId = variant->id;
    line.variantSku = trimmedOrNone(variant->sku);
    line.variantSize = trimmedOrNone(variant->size);
    line.variantColor = trimmedOrNone(variant->color);
  } else if (unit.is_object() && !scanText(unit, "id").isEmpty()) {
    const auto unitName = coerceString(jsonField(unit, "name_ar"));
    const QString trimmedName = unitName ? unitName->trimmed() : QString();
    line.name = trimmedName.isEmpty() ? displayName : displayName + QStringLiteral(" / ") + trimmedName;
    line.price = priceString(jsonField(unit, "price")).value_or(basePrice);
    line.sellUnitId = scanText(unit, "id");
    // A unit name that is present but blank is stored as empty text, while the line's name stays
    // the bare product name.
    if (unitName) line.sellUnitName = trimmedName;
    line.sellUnitFactor = coerceDecimal(jsonField(unit, "factor"));
  } else {
    line.name = displayName;
    line.price = basePrice;
  }
  // Copied after the branches, so it holds the variant's or unit's price when one was chosen, not
  // the product's base price.
  line.initialPrice = line.price;
  return line;
}

std::optional<SelectOrderProductModel> resolveWeightScanLine(const QString& displayName, const Json& body,
                                                             const CatalogProfile& profile)
{
  const Json& block = jsonField(body, "_weight_scan");
  if (!block.is_object()) return std::nullopt;
  const auto scan = VariableMeasureScan::fromResponseBody(block);
  if (!scan) return std::nullopt;
  const QString id = scanText(body, "id");
  if (id.isEmpty()) return std::nullopt;

  const QString unitPrice = priceString(jsonField(body, "price")).value_or(QStringLiteral("0"));
  std::optional<QString> priceUnit = trimmedOrNone(body, "price_unit");
  if (!priceUnit) priceUnit = profile.defaultUnit;

  // A given line total belongs to the quantity it came with, so that quantity is kept as it is.
  // Only a quantity that is still to be priced here goes through the profile's snapping.
  const double weight = scan->lineTotal ? scan->quantityInPriceUnit : WeightEntryLogic::snap(profile, scan->quantityInPriceUnit);
  // Checked again because snapping may have changed the value that fromResponseBody accepted.
  if (!(weight > 0)) return std::nullopt;
  const auto weightDecimal = Decimal::fromDouble(weight);
  if (!weightDecimal) return std::nullopt;

  // Exact decimal arithmetic: the cart rounds the line once, at the store
  // currency's decimals.
  Decimal linePrice;
  // The given total wins over the unit price. Without one, "12.50" times a weight of 0.4 makes 5;
  // a unit price that is unreadable or not above 0 leaves the line at zero.
  if (scan->lineTotal) {
    linePrice = Decimal::fromDouble(*scan->lineTotal).value_or(Decimal());
  } else {
    const Decimal unit = Decimal::parse(unitPrice).value_or(Decimal());
    if (unit > Decimal()) linePrice = unit * *weightDecimal;
  }

  SelectOrderProductModel line;
  line.productId = id;
  line.name = displayName;
  // Here the price is the amount for the whole weighed line and the initial price is that of one
  // unit, unlike resolveScannedLine, where the two are equal.
  line.price = decimalText(linePrice);
  line.initialPrice = unitPrice;
  line.image = lineImage(body);
  line.weight = weightDecimal;
  line.weightUnit = priceUnit.value_or(QStringLiteral("kg"));
  return line;
}

std::optional<std::pair<QString, QString>> labelPriceAdjustment(const Json& body)
{
  const Json& block = jsonField(body, "_weight_scan");
  if (!block.is_object() || scanText(block, "value_type") != QLatin1String("price")) return std::nullopt;
  const auto label = scanNumber(jsonField(block, "label_price"));
  const auto total = scanNumber(jsonField(block, "line_total"));
  const auto difference = scanNumber(jsonField(block, "label_price_difference"));
  if (!label || !total || !difference) return std::nullopt;
  const auto d = Decimal::fromDouble(*difference);
  // The difference is the block's own figure, not recomputed from the two amounts. Its sign
  // doesn't matter: -0.01 is reported, 0.004 is not.
  if (!d || d->abs() < *Decimal::parse("0.005")) return std::nullopt;
  const auto l = Decimal::fromDouble(*label), t = Decimal::fromDouble(*total);
  if (!l || !t) return std::nullopt;
  return std::pair(l->toFixed(2), t->toFixed(2));
}

}  // namespace vel
