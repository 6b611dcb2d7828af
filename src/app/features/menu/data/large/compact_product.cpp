/*
 * Turns one JSON row of the product feed into a CompactProduct and back, and expands the record
 * into two fuller shapes: a JSON body with long key names and a Products object. Rows come in
 * through fromFeed, which cleans texts, resolves image paths and builds the folded search text
 * last. Variants, sell units and the weight spec stay as raw positional lists in the record, and
 * get their names only when toBody or toProducts asks. Those two share the price text and the
 * entry maps, so a change to one output usually needs the same change in the other.
 */
#include "features/menu/data/large/compact_product.h"

#include "core/money/decimal.h"
#include "core/utils/json_readers.h"
#include "core/catalog/product_model.h"
#include "features/menu/domain/menu_search.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

// A text member trimmed; none when absent, blank or "null".
std::optional<QString> rowText(const Json& v)
{
  const auto t = coerceString(v);
  if (!t) return std::nullopt;
  QString s = t->trimmed();
  if (s.isEmpty() || s == QLatin1String("null")) return std::nullopt;
  return s;
}

std::optional<QString> rowText(const Json& row, std::string_view key) { return rowText(jsonField(row, key)); }

// Only a JSON number counts; truncated toward zero.
std::optional<qint64> rowInteger(const Json& v)
{
  // A number sent as text does not count: "f": "1" gives no value, and the caller's default
  // applies.
  if (!v.is_number()) return std::nullopt;
  return coerceInt(v);
}

// The base is joined as it stands, so it must bring its own trailing slash: "/a.png" with base
// "x/" gives "x/a.png". A relative path without a base gives none.
std::optional<QString> absoluteImage(const std::optional<QString>& path, const QString& base)
{
  if (!path) return std::nullopt;
  if (path->startsWith(QLatin1String("http"))) return path;
  if (base.isEmpty()) return std::nullopt;
  QString rel = *path;
  if (rel.startsWith(QLatin1Char('/'))) rel.remove(0, 1);
  return base + rel;
}

// The element lists of a non-empty list; other elements dropped.
std::optional<Json> listOfLists(const Json& v)
{
  // A non-empty list with no list inside, such as [1, 2], still gives a present but empty array;
  // only an empty list or a non-list gives none.
  if (!v.is_array() || v.empty()) return std::nullopt;
  Json out = Json::array();
  for (const Json& e : v)
    if (e.is_array()) out.push_back(e);
  return out;
}

const Json& feedPos(const Json& list, size_t i)
{
  // One shared null stands in for a missing position, so callers can read past the end of a short
  // list. Otherwise the reference points into the list and lives only as long as it does.
  static const Json none;
  return list.is_array() && i < list.size() ? list[i] : none;
}

Json writeText(const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(); }

QString joinFolded(const CompactProduct& r)
{
  // Missing parts are left out before joining, so they leave no stray spaces. The product code is
  // part of the text, which lets a name search find it too.
  QStringList parts;
  for (const auto* t : {&r.nameAr, &r.nameEn, &r.productCode})
    if (*t) parts.append(**t);
  return ArabicFold::fold(parts.join(QLatin1Char(' ')));
}

}  // namespace

QString largeCatalogPriceText(double price, int decimals)
{
  // A price that Decimal cannot take becomes "0". Decimals outside 0 to kPlaces are clamped, and
  // halves round away from zero: 1.25 at one decimal becomes 1.3, -1.25 becomes -1.3.
  const auto d = Decimal::fromDouble(price);
  if (!d) return QStringLiteral("0");
  return d->roundHalfAwayFromZero(qBound(0, decimals, Decimal::kPlaces)).toString();
}

std::optional<QString> CompactProduct::feedRowId(const Json& row) { return rowText(row, "id"); }

// fromFeed stores the flags but does not act on this one, so a caller that must drop deleted rows
// has to ask here.
bool CompactProduct::feedRowDeletes(const Json& row)
{
  const auto f = rowInteger(jsonField(row, "f"));
  return f && (*f & kDeletedFlag);
}

std::optional<CompactProduct> CompactProduct::fromFeed(const Json& row, const QString& imageBase)
{
  auto id = feedRowId(row);
  // The id is the one required field; anything else missing leaves a default or an empty optional.
  if (!id) return std::nullopt;
  CompactProduct r;
  r.id = std::move(*id);
  r.nameAr = rowText(row, "n_ar");
  r.nameEn = rowText(row, "n_en");
  r.productCode = rowText(row, "pc");
  r.categoryId = rowText(row, "c");
  r.barcode = rowText(row, "bc");
  r.taxGroup = rowText(row, "t");
  r.sellingUnit = rowText(row, "un");
  r.photo = absoluteImage(rowText(row, "img"), imageBase);
  // A thumbnail is kept only beside a usable photo.
  if (r.photo) r.thumbnail = absoluteImage(rowText(row, "th"), imageBase);

  const Json& p = jsonField(row, "p");
  if (p.is_number() || p.is_string()) r.price = coerceDouble(p).value_or(0);
  r.flags = rowInteger(jsonField(row, "f")).value_or(0);
  r.u = rowInteger(jsonField(row, "u")).value_or(0);
  r.status = rowInteger(jsonField(row, "s"));

  // Unlike the lists below, an empty array is kept here, because toBody and toProducts read it as
  // sold by weight.
  if (const Json& w = jsonField(row, "w"); w.is_array()) r.weightSpec = w;
  r.sellUnits = listOfLists(jsonField(row, "su"));
  r.variants = listOfLists(jsonField(row, "va"));
  if (const Json& a = jsonField(row, "a"); a.is_array() && !a.empty()) {
    QStringList codes;
    for (const Json& e : a)
      if (auto t = rowText(e)) codes.append(*t);
    r.extraBarcodes = codes;
  }
  if (const Json& sp = jsonField(row, "sp"); sp.is_array()) {
    std::array<std::optional<QString>, 4> details;
    bool any = false;
    for (size_t i = 0; i < details.size(); ++i) {
      details[i] = rowText(feedPos(sp, i));
      any = any || details[i].has_value();
    }
    // Kept only when one of the four positions has text, so a list of blanks counts as no details.
    if (any) r.pharmacyDetails = details;
  }
  // Must come after the names and the product code are set, since it reads them from the record.
  r.folded = joinFolded(r);
  return r;
}

// The folded text is not written, as fromFeed rebuilds it. Images go out already resolved.
Json CompactProduct::toFeed() const
{
  Json j = Json::object();
  j["id"] = id.toStdString();
  j["n_ar"] = writeText(nameAr);
  j["n_en"] = writeText(nameEn);
  j["p"] = price;
  j["c"] = writeText(categoryId);
  j["bc"] = writeText(barcode);
  j["pc"] = writeText(productCode);
  j["f"] = flags;
  j["img"] = writeText(photo);
  j["u"] = u;
  if (status) j["s"] = *status;
  if (taxGroup) j["t"] = taxGroup->toStdString();
  if (sellingUnit) j["un"] = sellingUnit->toStdString();
  if (weightSpec) j["w"] = *weightSpec;
  if (sellUnits) j["su"] = *sellUnits;
  if (variants) j["va"] = *variants;
  if (extraBarcodes) {
    Json a = Json::array();
    for (const QString& c : *extraBarcodes) a.push_back(c.toStdString());
    j["a"] = std::move(a);
  }
  if (pharmacyDetails) {
    Json sp = Json::array();
    // Missing details are written as null so the later ones keep their positions.
    for (const auto& v : *pharmacyDetails) sp.push_back(writeText(v));
    j["sp"] = std::move(sp);
  }
  if (thumbnail) j["th"] = thumbnail->toStdString();
  return j;
}

namespace {

// The order is the feed's position order, and it differs between the tables: price is position 5
// here but 4 for sell units.
const char* const kVariantKeys[] = {"id", "size", "color", "sku", "barcode", "price", "is_active"};
const char* const kSellUnitKeys[] = {"id", "name_ar", "name_en", "factor", "price", "barcode", "is_active"};
const char* const kPharmacyKeys[] = {"strength", "dosage_form_ar", "dosage_form_en", "pack_size"};

// Entries of fewer than seven positions are skipped.
Json entryMaps(const Json& lists, const char* const (&keys)[7])
{
  Json out = Json::array();
  for (const Json& e : lists) {
    // Entries can shift: sizes 7, 5, 7 give two maps, the third entry now at index 1. Positions
    // after the seventh are dropped.
    if (e.size() < 7) continue;
    Json m = Json::object();
    for (size_t i = 0; i < 7; ++i) m[keys[i]] = e[i];
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace

Json CompactProduct::toBody(int priceDecimals) const
{
  Json b = Json::object();
  b["id"] = id.toStdString();
  b["name"] = writeText(nameAr ? nameAr : nameEn);
  b["name_ar"] = writeText(nameAr);
  b["name_en"] = writeText(nameEn);
  b["photo"] = writeText(photo);
  if (thumbnail) b["thumb_url"] = thumbnail->toStdString();
  b["product_code"] = writeText(productCode);
  b["price"] = largeCatalogPriceText(price, priceDecimals).toStdString();
  b["tax_group"] = writeText(taxGroup);
  b["selling_unit"] = writeText(sellingUnit);
  b["status"] = status.value_or(1);
  b["barcode"] = writeText(barcode);
  b["requires_prescription"] = requiresPrescription();
  if (categoryId) b["category"] = Json{{"id", categoryId->toStdString()}};
  if (pharmacyDetails)
    for (size_t i = 0; i < 4; ++i)
      if ((*pharmacyDetails)[i]) b[kPharmacyKeys[i]] = (*pharmacyDetails)[i]->toStdString();
  if (isWeighed() && weightSpec) {
    const auto sellBy = rowText(feedPos(*weightSpec, 0));
    // An empty spec means "weight", but a spec with a blank first position gives null: [null,
    // "kg"] has no sell_by and a price_unit of "kg".
    b["sell_by"] = weightSpec->empty() ? Json("weight") : writeText(sellBy);
    b["price_unit"] = writeText(rowText(feedPos(*weightSpec, 1)));
    b["scale_item_ref"] = writeText(rowText(feedPos(*weightSpec, 2)));
  }
  if (variants) b["variants"] = entryMaps(*variants, kVariantKeys);
  if (sellUnits) b["sell_units"] = entryMaps(*sellUnits, kSellUnitKeys);
  if (extraBarcodes) {
    Json list = Json::array();
    for (const QString& c : *extraBarcodes)
      list.push_back(Json{{"id", nullptr}, {"barcode", c.toStdString()}, {"kind", "manufacturer"}});
    b["barcodes"] = std::move(list);
  }
  return b;
}

Products CompactProduct::toProducts(int priceDecimals) const
{
  Products p;
  p.id = id;
  p.name = nameAr ? nameAr : nameEn;
  p.nameAr = nameAr;
  p.nameEn = nameEn;
  p.photo = photo;
  p.thumbUrl = thumbnail;
  p.productCode = productCode;
  p.price = largeCatalogPriceText(price, priceDecimals);
  p.taxGroup = taxGroup;
  p.sellingUnit = sellingUnit;
  p.status = status.value_or(1);
  p.barcode = barcode;
  p.requiresPrescription = requiresPrescription();
  if (categoryId) {
    Categories c;
    c.id = categoryId;
    p.category = c;
  }
  if (pharmacyDetails) {
    ProductPharmacyDetails& d = p.pharmacy.edit();
    d.strength = (*pharmacyDetails)[0];
    d.dosageFormAr = (*pharmacyDetails)[1];
    d.dosageFormEn = (*pharmacyDetails)[2];
    d.packSize = (*pharmacyDetails)[3];
  }
  if (isWeighed() && weightSpec) {
    ProductWeighing& w = p.weighing.edit();
    w.sellBy = weightSpec->empty() ? std::optional<QString>(QStringLiteral("weight")) : rowText(feedPos(*weightSpec, 0));
    w.priceUnit = rowText(feedPos(*weightSpec, 1));
    w.scaleItemRef = rowText(feedPos(*weightSpec, 2));
  }
  // Goes through the same named maps as toBody, so fromJson sees the keys of the body.
  if (variants)
    for (const Json& m : entryMaps(*variants, kVariantKeys)) p.lists.edit().variants.push_back(ProductVariant::fromJson(m));
  if (sellUnits)
    for (const Json& m : entryMaps(*sellUnits, kSellUnitKeys)) p.lists.edit().sellUnits.push_back(ProductSellUnit::fromJson(m));
  if (extraBarcodes)
    for (const QString& c : *extraBarcodes)
      p.lists.edit().barcodes.push_back(ProductBarcode{Json(), c, QStringLiteral("manufacturer")});
  // A missing status counts as available, matching the default of 1 above; any other number, such
  // as 0 or 2, does not.
  p.isAvailable = !status || *status == 1;
  return p;
}

}  // namespace vel
