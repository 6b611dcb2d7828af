/*
 * Turns product JSON into Products and its sub-records and back, mostly through static field
 * tables that pair a key with a reader and a writer. Each fromJson() runs readFields() over its
 * table; nested lists lead to the sub-records' own fromJson(). A catalog product then gets a
 * second pass for rules that span several keys: kitchen route, hard stop and availability. The
 * form passed in selects which keys of the product table take part. The helpers at the end derive
 * display values from a product already read.
 */
#include "core/catalog/product_model.h"

#include "core/kitchen_send/product_routes.h"
#include "core/models/field_table.h"
#include "core/models/model_fields.h"
#include "core/utils/allergens.h"
#include "core/utils/json_readers.h"
#include "core/utils/number_text.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// A value's text form read as a decimal; none when it is not a number.
std::optional<Decimal> textAsDecimal(const Json& v)
{
  // Booleans, lists and objects fall through both tests and give none.
  if (v.is_number()) return coerceDecimal(v);
  if (!v.is_string()) return std::nullopt;
  return Decimal::parse(QString::fromStdString(v.get_ref<const std::string&>()));
}

// A value's text form read as a plain integer (2.5 or a word give none).
std::optional<qint64> textAsInteger(const Json& v)
{
  // A float is not accepted even when whole: 2 gives 2, 2.0 gives none, and the text " 3 " gives 3
  // after trimming.
  if (v.is_number_integer()) return coerceInt(v);
  if (!v.is_string()) return std::nullopt;
  // The bytes need a named owner, since the string_view passed on the next line only points into
  // them.
  const QByteArray t = QString::fromStdString(v.get_ref<const std::string&>()).trimmed().toUtf8();
  return numtext::parseInteger(std::string_view(t.constData(), static_cast<size_t>(t.size())));
}

// False as well when no application object exists yet.
bool onUiThread()
{
  const auto* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// servings_left of an availability object replaces the quantity when it
// reads as an integer (a number is truncated).
void readServings(const Json& availability, RareFields<ProductStock>& stock)
{
  // edit() is called only when there is a number to store, so an availability object without a
  // readable servings_left keeps the earlier quantity.
  if (auto n = coerceInt(jsonField(availability, "servings_left"))) stock.edit().quantity = n;
}

}  // namespace

// The match is exact and case-sensitive; an absent status is no hard stop.
bool isHardStopStatus(const std::optional<QString>& s)
{
  return s && (*s == u"stopped" || *s == u"sold_out_today");
}

namespace {

// The sub-records keep plain members with their own defaults (an empty id,
// a zero delta, one base unit), which the table's kinds (all for optional
// members) cannot fill, so their entries are readers made over the member.
// The sub-records are never written.
template <class T>
struct RecordOf;
// Recovers the record type from a pointer to member: &ProductAddonOption::id has the type QString
// ProductAddonOption::*, so type is ProductAddonOption. The reader templates below can then be
// given the member alone.
template <class R, class T>
struct RecordOf<T R::*> {
  using type = R;
};
template <auto M>
using OwnerOf = typename RecordOf<decltype(M)>::type;

// The member is a template argument, so the lambda captures nothing and can serve as a plain
// function pointer in a constexpr table. An unreadable value becomes an empty text.
template <auto M>
constexpr modeljson::Field<OwnerOf<M>> textOrEmpty(const char* key)
{
  return modeljson::field::custom<OwnerOf<M>>(
             key, [](const Json& v, OwnerOf<M>& r, const char*, const char*) { r.*M = coerceString(v).value_or(QString()); },
             nullptr)
      .readOnly();
}

// 0 when missing or not a number.
template <auto M>
constexpr modeljson::Field<OwnerOf<M>> decimalOrZero(const char* key)
{
  return modeljson::field::custom<OwnerOf<M>>(
             key, [](const Json& v, OwnerOf<M>& r, const char*, const char*) { r.*M = textAsDecimal(v).value_or(Decimal()); },
             nullptr)
      .readOnly();
}

// A plain integer or its text; `fallback` otherwise.
template <auto M, qint64 fallback>
constexpr modeljson::Field<OwnerOf<M>> integerOr(const char* key)
{
  // With a fallback of 1, the text "3" gives 3, while 2.5 or a word gives 1.
  return modeljson::field::custom<OwnerOf<M>>(
             key, [](const Json& v, OwnerOf<M>& r, const char*, const char*) { r.*M = textAsInteger(v).value_or(fallback); },
             nullptr)
      .readOnly();
}

// "name" stands in for whichever of the two names is still absent, so its
// entry comes after theirs.
template <auto Ar, auto En>
constexpr modeljson::Field<OwnerOf<Ar>> nameForMissing(const char* key)
{
  return modeljson::field::custom<OwnerOf<Ar>>(
             key,
             [](const Json& v, OwnerOf<Ar>& r, const char*, const char*) {
               // Each name is tested on its own: with name_ar "A" and name "B", the Arabic name
               // stays "A" and the English one becomes "B".
               if (!(r.*Ar)) r.*Ar = coerceString(v);
               if (!(r.*En)) r.*En = coerceString(v);
             },
             nullptr)
      .readOnly();
}

// A non-list leaves the group without options, with a warning, rather than
// making the product unreadable.
void readAddonOptions(const Json& v, ProductAddonGroup& g, const char* key, const char* record)
{
  // Null counts as absent and is passed over without the warning.
  if (v.is_null()) return;
  if (!v.is_array()) {
    qCWarning(lcModel, "%s: \"%s\" is a %s, not a list; read as absent", record, key, v.type_name());
    return;
  }
  // Entries that are not objects are skipped silently, so [{...}, 5, {...}] gives two options.
  for (const Json& e : v)
    if (e.is_object()) g.options.push_back(ProductAddonOption::fromJson(e));
}

// Never 0: a unit of no base units (or an unreadable factor) is one.
void readSellUnitFactor(const Json& v, ProductSellUnit& u, const char*, const char*)
{
  // Unreadable text first becomes 0 and then takes the same path as a sent 0, ending as 1; a
  // factor of 0.5 is kept.
  const Decimal factor = textAsDecimal(v).value_or(Decimal());
  u.factor = factor.isZero() ? Decimal(1) : factor;
}

void readSellUnitActive(const Json& v, ProductSellUnit& u, const char*, const char*)
{
  // Only a JSON false switches the unit off. A 0, a null or the text "false" leaves it active,
  // unlike the variant's flag, which goes by the value's text.
  u.active = !(v.is_boolean() && !v.get<bool>());
}

const auto& addonOptionFields()
{
  namespace f = modeljson::field;
  using O = ProductAddonOption;
  static constexpr auto table = modeljson::table<O>({
      textOrEmpty<&O::id>("id"),
      f::text("name_ar", &O::nameAr).readOnly(),
      f::text("name_en", &O::nameEn).readOnly(),
      nameForMissing<&O::nameAr, &O::nameEn>("name"),
      decimalOrZero<&O::priceDelta>("price_delta"),
  });
  return table;
}

const auto& addonGroupFields()
{
  namespace f = modeljson::field;
  using G = ProductAddonGroup;
  // The limits fall back differently: an unreadable min becomes 0, an unreadable max becomes 1.
  static constexpr auto table = modeljson::table<G>({
      textOrEmpty<&G::id>("id"),
      f::text("name_ar", &G::nameAr).readOnly(),
      f::text("name_en", &G::nameEn).readOnly(),
      nameForMissing<&G::nameAr, &G::nameEn>("name"),
      integerOr<&G::min, 0>("min"),
      integerOr<&G::max, 1>("max"),
      f::custom<G>("options", &readAddonOptions, nullptr).readOnly(),
  });
  return table;
}

// Unlike an option, a unit has no "name" to fall back on.
const auto& sellUnitFields()
{
  namespace f = modeljson::field;
  using U = ProductSellUnit;
  // The factor and activity entries use named readers because their fallback is a rule of its own,
  // not just an empty or zero value.
  static constexpr auto table = modeljson::table<U>({
      textOrEmpty<&U::id>("id"),
      f::text("name_ar", &U::nameAr).readOnly(),
      f::text("name_en", &U::nameEn).readOnly(),
      f::custom<U>("factor", &readSellUnitFactor, nullptr).readOnly(),
      decimalOrZero<&U::price>("price"),
      f::text("barcode", &U::barcode).readOnly(),
      f::custom<U>("is_active", &readSellUnitActive, nullptr).readOnly(),
  });
  return table;
}

}  // namespace

// Reached from readAddonOptions() for each object in a group's "options". The last argument names
// the record in warnings.
ProductAddonOption ProductAddonOption::fromJson(const Json& j)
{
  ProductAddonOption o;
  modeljson::readFields(j, o, addonOptionFields(), modeljson::kOneForm, "option");
  return o;
}

ProductAddonGroup ProductAddonGroup::fromJson(const Json& j)
{
  ProductAddonGroup g;
  modeljson::readFields(j, g, addonGroupFields(), modeljson::kOneForm, "option group");
  return g;
}

ProductSellUnit ProductSellUnit::fromJson(const Json& j)
{
  ProductSellUnit u;
  modeljson::readFields(j, u, sellUnitFields(), modeljson::kOneForm, "sell unit");
  return u;
}

namespace {

// The variant's activity flag: a boolean is itself, a number is active
// unless 0, anything else is active when its text, trimmed and lower-cased,
// is "1", "true" or "active". Only the first key sent decides.
void readVariantActive(const Json& v, ProductVariant& r, const char*, const char*)
{
  // Three keys share this reader. With is_active false and status "active", the first sets the
  // flag and the second returns here, so the variant stays inactive; a null is_active would let
  // status decide.
  if (r.active || v.is_null()) return;
  if (v.is_boolean()) r.active = v.get<bool>();
  else if (v.is_number()) r.active = v != 0;
  else {
    // " Active " becomes "active" and counts as true; a word outside the three, such as "enabled",
    // gives false rather than leaving the flag unset.
    const QString t = coerceString(v).value_or(QString()).trimmed().toLower();
    r.active = t == u"1" || t == u"true" || t == u"active";
  }
}

// A flag or a word is no stock figure, whatever its text would say.
void readVariantStock(const Json& v, ProductVariant& r, const char*, const char*)
{
  // Any other type leaves stock untouched, so it stays unset rather than becoming 0.
  if (v.is_number()) r.stock = coerceDecimal(v);
  else if (v.is_string()) r.stock = Decimal::parse(QString::fromStdString(v.get_ref<const std::string&>()));
}

const auto& variantFields()
{
  namespace f = modeljson::field;
  using V = ProductVariant;
  // The order of is_active, active and status is their precedence. Only is_active has a writer, so
  // the flag goes out under that key whichever one it was read from.
  static constexpr auto table = modeljson::table<V>({
      f::text("id", &V::id).ifSet(),
      f::text("size", &V::size).ifSet(),
      f::text("color", &V::color).ifSet(),
      f::text("sku", &V::sku).ifSet(),
      f::text("barcode", &V::barcode).ifSet(),
      f::text("price", &V::price).ifSet(),
      f::custom<V>("stock", &readVariantStock, [](const V& v) { return modeljson::write(v.stock); }).ifSet(),
      f::custom<V>("is_active", &readVariantActive, [](const V& v) { return modeljson::write(v.active); }).ifSet(),
      f::custom<V>("active", &readVariantActive, nullptr).readOnly(),
      f::custom<V>("status", &readVariantActive, nullptr).readOnly(),
  });
  return table;
}

const auto& barcodeFields()
{
  namespace f = modeljson::field;
  using B = ProductBarcode;
  static constexpr auto table = modeljson::table<B>({
      f::raw("id", &B::id).ifSet(),
      f::text("barcode", &B::barcode).ifSet(),
      f::text("kind", &B::kind).ifSet(),
  });
  return table;
}

// Only order lines name allergens: a catalog record keeps no list of them.
void readAllergens(const Json& v, Products& p, const char*, const char*)
{
  QStringList codes = Allergens::parse(v);
  // The shared list record is edited only when there is something to store, so a line without
  // allergens leaves it alone.
  if (!codes.isEmpty()) p.lists.edit().allergens = std::move(codes);
}
Json writeAllergens(const Products& p)
{
  const QStringList& codes = p.lists.get().allergens;
  // An empty list is given as null, not as [], which lets the entry's ifSet() treat it as nothing
  // to write.
  return codes.isEmpty() ? Json() : modeljson::write(codes);
}

// Every key of every form, in the order the forms write them.
const auto& productFields()
{
  namespace f = modeljson::field;
  // Entries without in() belong to every form. The weighing keys also travel with an order line
  // but not with a placed one, and allergens belong to the two line forms only.
  constexpr modeljson::Forms catalog = Products::catalogForm;
  constexpr modeljson::Forms withWeight = Products::catalogForm | Products::orderLineForm;
  // The order is a rule for reading too: keys that feed the same member take effect in table
  // order. Entries marked readOnly are taken in but not written back.
  static constexpr auto table = modeljson::table<Products>({
      f::text("id", &Products::id),
      f::text("name", &Products::name),
      f::text("name_ar", &Products::nameAr),
      f::text("name_en", &Products::nameEn),
      f::text("photo", &Products::photo),
      f::text("thumb_url", &Products::thumbUrl).in(catalog).ifSet(),
      f::sharedText<&Products::imageFallback>("image_fallback").in(catalog),
      f::integer("is_retail", &Products::isRetail),
      f::text("product_code", &Products::productCode),
      f::sharedText<&Products::pricingMethod>("pricing_method"),
      f::text("price", &Products::price),
      f::sharedText<&Products::taxGroup>("tax_group"),
      f::sharedText<&Products::costCalculationMethod>("cost_calculation_method"),
      f::sharedText<&Products::cost>("cost"),
      f::sharedText<&Products::sellingUnit>("selling_unit"),
      f::nested<&Products::category>("category").ifSet(),
      f::integer("status", &Products::status),
      f::sharedText<&Products::createdAt>("created_at"),
      f::sharedText<&Products::updatedAt>("updated_at"),
      // The availability objects and a hard stop then adjust these two.
      f::rareInteger<&Products::stock, &ProductStock::quantity>("stock_quantity").in(catalog).ifSet(),
      f::flagUnlessRefused("is_available", &Products::isAvailable).in(catalog).ifSet(),
      f::rareText<&Products::stock, &ProductStock::stockStatus>("stock_status").in(catalog).ifSet(),
      f::rareText<&Products::stock, &ProductStock::resumeAt>("resume_at").in(catalog).ifSet(),
      f::text("barcode", &Products::barcode).in(catalog).ifSet(),
      f::flag("requires_prescription", &Products::requiresPrescription).in(catalog).ifSet(),
      f::flag("is_controlled", &Products::isControlled).in(catalog).ifSet(),
      f::rareText<&Products::weighing, &ProductWeighing::sellBy>("sell_by").in(withWeight).ifSet(),
      f::rareText<&Products::weighing, &ProductWeighing::priceUnit>("price_unit").in(withWeight).ifSet(),
      f::rareText<&Products::weighing, &ProductWeighing::scaleItemRef>("scale_item_ref").in(withWeight).ifSet(),
      f::rareTrimmedText<&Products::pharmacy, &ProductPharmacyDetails::strength>("strength").in(catalog).ifSet(),
      f::rareTrimmedText<&Products::pharmacy, &ProductPharmacyDetails::dosageFormAr>("dosage_form_ar")
          .in(catalog)
          .ifSet(),
      f::rareTrimmedText<&Products::pharmacy, &ProductPharmacyDetails::dosageFormEn>("dosage_form_en")
          .in(catalog)
          .ifSet(),
      f::rareTrimmedText<&Products::pharmacy, &ProductPharmacyDetails::packSize>("pack_size").in(catalog).ifSet(),
      f::rareRecords<&Products::lists, &ProductLists::variants>("variants").readOnly(catalog),
      f::rareRecordList<&Products::lists, &ProductLists::barcodes>("barcodes").in(catalog).ifSet(),
      f::flagOrOneText("is_delivery", &Products::isDelivery).readOnly(catalog),
      f::rareRecords<&Products::lists, &ProductLists::sellUnits>("sell_units").readOnly(catalog),
      f::rareRecords<&Products::lists, &ProductLists::optionGroups>("option_groups").readOnly(catalog),
      f::custom<Products>("allergens", &readAllergens, &writeAllergens)
          .in(Products::orderLineForm | Products::placedLineForm)
          .ifSet(),
  });
  return table;
}

}  // namespace

ProductVariant ProductVariant::fromJson(const Json& j)
{
  ProductVariant v;
  modeljson::readFields(j, v, variantFields(), modeljson::kOneForm, "variant");
  return v;
}

Json ProductVariant::toJson() const { return modeljson::writeFields(*this, variantFields(), modeljson::kOneForm); }

ProductBarcode ProductBarcode::fromJson(const Json& j)
{
  ProductBarcode b;
  modeljson::readFields(j, b, barcodeFields(), modeljson::kOneForm, "barcode");
  return b;
}

Json ProductBarcode::toJson() const { return modeljson::writeFields(*this, barcodeFields(), modeljson::kOneForm); }

// For callers that keep no kitchen routes; the product itself is read in the same way.
Products Products::fromJson(const Json& j, modeljson::Forms form) { return fromJson(j, form, nullptr); }

// The table pass handles each key by itself; what follows it needs several keys at once, and
// applies to the catalog form alone. Lines of an order return right after the table pass, with no
// route noted and no availability applied.
Products Products::fromJson(const Json& j, modeljson::Forms form, ProductKitchenRoutes* routes)
{
  Products p;
  // An exact comparison, so a combination of forms that includes the catalog one is not treated as
  // catalog.
  const bool catalog = form == catalogForm;
  modeljson::readFields(j, p, productFields(), form, catalog ? "product" : "order product");
  if (!catalog) return p;

  // A pointer is used so that it can be moved to the second key without copying JSON. The
  // effective route wins; kitchen_route is looked at only when the first is null or absent.
  const Json* route = &jsonField(j, "kitchen_route_effective");
  if (route->is_null()) route = &jsonField(j, "kitchen_route");
  // The route is kept outside the product, under its id, so a missing or empty id leaves nothing
  // to file it under. Off the UI thread the product is still read in full, but its route is not
  // noted.
  if (routes && p.id && !p.id->isEmpty() && !route->is_null() && onUiThread()) routes->note(*p.id, *route);

  // Availability and stock, in the order the rules build on each other.
  if (isHardStopStatus(p.stock.get().stockStatus)) p.isAvailable = false;
  // Runs after the table has stored stock_quantity, so a readable servings_left replaces it: 20 in
  // stock with 8 servings left gives 8.
  if (const Json& a = jsonField(j, "availability"); a.is_object()) {
    if (auto s = modeljson::text(a, "status")) p.stock.edit().availabilityStatus = std::move(s);
    readServings(a, p.stock);
  }
  // Comes second so that the branch has the last word, value by value: servings_left 3 here
  // replaces the 8 from above, while a branch object without a status keeps the earlier one.
  if (const Json& b = jsonField(j, "branch_availability"); b.is_object()) {
    if (auto s = modeljson::text(b, "status")) p.stock.edit().availabilityStatus = std::move(s);
    readServings(b, p.stock);
  }
  return p;
}

// Uses the table fromJson() reads with, so a key's place and the forms it belongs to are decided
// once.
Json Products::toJson(modeljson::Forms form) const { return modeljson::writeFields(*this, productFields(), form); }

// Returns copies in list order; changing them does not change the product.
std::vector<ProductVariant> Products::activeVariants() const
{
  std::vector<ProductVariant> out;
  for (const ProductVariant& v : lists.get().variants)
    if (v.isActive()) out.push_back(v);
  return out;
}

// A thumbnail of blanks counts as none and falls back to the photo. The thumbnail is returned
// trimmed, the photo exactly as held, which may be unset.
std::optional<QString> Products::tileImage() const
{
  if (thumbUrl) {
    const QString t = thumbUrl->trimmed();
    if (!t.isEmpty()) return t;
  }
  return photo;
}

// A list holding only inactive units counts as having none.
bool Products::hasSellUnits() const
{
  for (const auto& u : lists.get().sellUnits)
    if (u.active) return true;
  return false;
}

// Joins strength, dosage form and pack size in that order: "500 mg", "Tablet" and "20" give "500
// mg · Tablet · 20".
std::optional<QString> Products::detailLine(bool arabic) const
{
  const ProductPharmacyDetails& d = pharmacy.get();
  // The asked language comes first and the other stands in when it is unset, so a product with
  // only an English form still shows it in Arabic.
  const OptionalText& form =
      arabic ? (d.dosageFormAr ? d.dosageFormAr : d.dosageFormEn) : (d.dosageFormEn ? d.dosageFormEn : d.dosageFormAr);
  QStringList parts;
  for (const auto* part : {&d.strength, &form, &d.packSize}) {
    if (!*part) continue;
    const QString t = (*part)->trimmed();
    // Blank parts are dropped before joining, so no separator is left dangling.
    if (!t.isEmpty()) parts << t;
  }
  // None rather than an empty text, so a caller can tell that there is no line to show.
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(QStringLiteral(" \u00B7 "));
}

}  // namespace vel
