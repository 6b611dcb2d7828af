#include "core/catalog/product_model.h"

#include "core/kitchen_send/kitchen_send.h"
#include "core/models/model_fields.h"
#include "core/utils/number_text.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// A value's text form read as a decimal; none when it is not a number.
std::optional<Decimal> textAsDecimal(const Json& v)
{
  if (v.is_number()) return coerceDecimal(v);
  if (!v.is_string()) return std::nullopt;
  return Decimal::parse(QString::fromStdString(v.get_ref<const std::string&>()));
}

// A value's text form read as a plain integer (2.5 or a word give none).
std::optional<qint64> textAsInteger(const Json& v)
{
  if (v.is_number_integer()) return coerceInt(v);
  if (!v.is_string()) return std::nullopt;
  const QByteArray t = QString::fromStdString(v.get_ref<const std::string&>()).trimmed().toUtf8();
  return numtext::parseInteger(std::string_view(t.constData(), static_cast<size_t>(t.size())));
}

// "name_ar" / "name_en", falling back to "name" when missing or null.
std::optional<QString> nameOr(const Json& j, std::string_view key)
{
  if (auto n = modeljson::text(j, key)) return n;
  return modeljson::text(j, "name");
}

// The elements of a list that are objects; nothing for anything else.
std::vector<Json> objectsOfList(const Json& v)
{
  std::vector<Json> out;
  if (!v.is_array()) return out;
  for (const Json& e : v)
    if (e.is_object()) out.push_back(e);
  return out;
}

bool isTheNumberOne(const Json& v) { return v.is_number() && v == 1; }

bool onUiThread()
{
  const auto* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// servings_left of an availability object replaces the quantity when it
// reads as an integer (a number is truncated).
void readServings(const Json& availability, std::optional<qint64>& quantity)
{
  if (auto n = coerceInt(jsonField(availability, "servings_left"))) quantity = n;
}

}  // namespace

bool isHardStopStatus(const std::optional<QString>& s)
{
  return s && (*s == u"stopped" || *s == u"sold_out_today");
}

ProductAddonOption ProductAddonOption::fromJson(const Json& j)
{
  ProductAddonOption o;
  o.id = modeljson::text(j, "id").value_or(QString());
  o.nameAr = nameOr(j, "name_ar");
  o.nameEn = nameOr(j, "name_en");
  o.priceDelta = textAsDecimal(jsonField(j, "price_delta")).value_or(Decimal());
  return o;
}

ProductAddonGroup ProductAddonGroup::fromJson(const Json& j)
{
  ProductAddonGroup g;
  g.id = modeljson::text(j, "id").value_or(QString());
  g.nameAr = nameOr(j, "name_ar");
  g.nameEn = nameOr(j, "name_en");
  g.min = textAsInteger(jsonField(j, "min")).value_or(0);
  g.max = textAsInteger(jsonField(j, "max")).value_or(1);
  if (const Json* options = modeljson::nestedList(j, "options", "option group")) {
    for (const Json& e : *options)
      if (e.is_object()) g.options.push_back(ProductAddonOption::fromJson(e));
  }
  return g;
}

ProductSellUnit ProductSellUnit::fromJson(const Json& j)
{
  ProductSellUnit u;
  u.id = modeljson::text(j, "id").value_or(QString());
  u.nameAr = modeljson::text(j, "name_ar");
  u.nameEn = modeljson::text(j, "name_en");
  const Decimal factor = textAsDecimal(jsonField(j, "factor")).value_or(Decimal());
  u.factor = factor.isZero() ? Decimal(1) : factor;
  u.price = textAsDecimal(jsonField(j, "price")).value_or(Decimal());
  u.barcode = modeljson::text(j, "barcode");
  const Json& active = jsonField(j, "is_active");
  u.active = !(active.is_boolean() && !active.get<bool>());
  return u;
}

Products Products::fromJson(const Json& j)
{
  Products p;
  p.id = modeljson::text(j, "id");
  p.name = modeljson::text(j, "name");
  p.nameAr = modeljson::text(j, "name_ar");
  p.nameEn = modeljson::text(j, "name_en");
  p.photo = modeljson::text(j, "photo");
  p.thumbUrl = modeljson::text(j, "thumb_url");
  p.imageFallback = modeljson::text(j, "image_fallback");
  p.isRetail = modeljson::integer(j, "is_retail");
  p.productCode = modeljson::text(j, "product_code");
  p.pricingMethod = modeljson::text(j, "pricing_method");
  p.price = modeljson::text(j, "price");
  p.taxGroup = modeljson::text(j, "tax_group");
  p.costCalculationMethod = modeljson::text(j, "cost_calculation_method");
  p.cost = modeljson::text(j, "cost");
  p.sellingUnit = modeljson::text(j, "selling_unit");
  if (const Json* c = modeljson::nestedObject(j, "category", "product")) p.category = Categories::fromJson(*c);
  p.status = modeljson::integer(j, "status");
  p.createdAt = modeljson::text(j, "created_at");
  p.updatedAt = modeljson::text(j, "updated_at");

  // Availability and stock, in the order the rules build on each other.
  const Json* route = &jsonField(j, "kitchen_route_effective");
  if (route->is_null()) route = &jsonField(j, "kitchen_route");
  if (p.id && !p.id->isEmpty() && !route->is_null() && onUiThread()) KitchenSend::noteProductRoute(*p.id, *route);

  p.stockQuantity = modeljson::integer(j, "stock_quantity");
  const Json& available = jsonField(j, "is_available");
  p.isAvailable = available.is_null() || isTheNumberOne(available) || (available.is_boolean() && available.get<bool>());
  p.stockStatus = modeljson::text(j, "stock_status");
  p.resumeAt = modeljson::text(j, "resume_at");
  if (isHardStopStatus(p.stockStatus)) p.isAvailable = false;
  if (const Json& a = jsonField(j, "availability"); a.is_object()) {
    p.availabilityStatus = modeljson::text(a, "status");
    readServings(a, p.stockQuantity);
  }
  if (const Json& b = jsonField(j, "branch_availability"); b.is_object()) {
    if (auto s = modeljson::text(b, "status")) p.availabilityStatus = s;
    readServings(b, p.stockQuantity);
  }

  p.barcode = modeljson::text(j, "barcode");
  const Json& rx = jsonField(j, "requires_prescription");
  p.requiresPrescription = isTheNumberOne(rx) || (rx.is_boolean() && rx.get<bool>());
  const Json& controlled = jsonField(j, "is_controlled");
  p.isControlled = isTheNumberOne(controlled) || (controlled.is_boolean() && controlled.get<bool>());
  p.sellBy = modeljson::text(j, "sell_by");
  p.priceUnit = modeljson::text(j, "price_unit");
  p.scaleItemRef = modeljson::text(j, "scale_item_ref");
  p.strength = modeljson::trimmedText(j, "strength");
  p.dosageFormAr = modeljson::trimmedText(j, "dosage_form_ar");
  p.dosageFormEn = modeljson::trimmedText(j, "dosage_form_en");
  p.packSize = modeljson::trimmedText(j, "pack_size");
  p.variants = objectsOfList(jsonField(j, "variants"));
  p.barcodes = objectsOfList(jsonField(j, "barcodes"));

  const Json& delivery = jsonField(j, "is_delivery");
  if (!delivery.is_null())
    p.isDelivery = (delivery.is_boolean() && delivery.get<bool>()) || isTheNumberOne(delivery) ||
                   (delivery.is_string() && delivery.get_ref<const std::string&>() == "1");

  for (const Json& e : objectsOfList(jsonField(j, "sell_units"))) p.sellUnits.push_back(ProductSellUnit::fromJson(e));
  for (const Json& e : objectsOfList(jsonField(j, "option_groups")))
    p.optionGroups.push_back(ProductAddonGroup::fromJson(e));
  return p;
}

Json Products::toJson() const
{
  Json j = Json::object();
  j["id"] = modeljson::write(id);
  j["name"] = modeljson::write(name);
  j["name_ar"] = modeljson::write(nameAr);
  j["name_en"] = modeljson::write(nameEn);
  j["photo"] = modeljson::write(photo);
  if (thumbUrl) j["thumb_url"] = modeljson::write(thumbUrl);
  j["image_fallback"] = modeljson::write(imageFallback);
  j["is_retail"] = modeljson::write(isRetail);
  j["product_code"] = modeljson::write(productCode);
  j["pricing_method"] = modeljson::write(pricingMethod);
  j["price"] = modeljson::write(price);
  j["tax_group"] = modeljson::write(taxGroup);
  j["cost_calculation_method"] = modeljson::write(costCalculationMethod);
  j["cost"] = modeljson::write(cost);
  j["selling_unit"] = modeljson::write(sellingUnit);
  if (category) j["category"] = category->toJson();
  j["status"] = modeljson::write(status);
  j["created_at"] = modeljson::write(createdAt);
  j["updated_at"] = modeljson::write(updatedAt);
  auto optional = [&j](const char* key, const auto& v) {
    if (v) j[key] = modeljson::write(v);
  };
  optional("stock_quantity", stockQuantity);
  optional("is_available", isAvailable);
  optional("stock_status", stockStatus);
  optional("resume_at", resumeAt);
  optional("barcode", barcode);
  optional("requires_prescription", requiresPrescription);
  optional("is_controlled", isControlled);
  optional("sell_by", sellBy);
  optional("price_unit", priceUnit);
  optional("scale_item_ref", scaleItemRef);
  optional("strength", strength);
  optional("dosage_form_ar", dosageFormAr);
  optional("dosage_form_en", dosageFormEn);
  optional("pack_size", packSize);
  if (!barcodes.empty()) j["barcodes"] = Json(barcodes);
  return j;
}

std::vector<Json> Products::activeVariants() const
{
  std::vector<Json> out;
  for (const Json& v : variants) {
    const Json* flag = nullptr;
    for (const char* key : {"is_active", "active", "status"}) {
      const Json& f = jsonField(v, key);
      if (!f.is_null()) {
        flag = &f;
        break;
      }
    }
    bool active = true;
    if (flag) {
      if (flag->is_boolean()) active = flag->get<bool>();
      else if (flag->is_number()) active = *flag != 0;
      else {
        const QString t = coerceString(*flag).value_or(QString()).trimmed().toLower();
        active = t == u"1" || t == u"true" || t == u"active";
      }
    }
    if (active) out.push_back(v);
  }
  return out;
}

std::optional<QString> Products::tileImage() const
{
  if (thumbUrl) {
    const QString t = thumbUrl->trimmed();
    if (!t.isEmpty()) return t;
  }
  return photo;
}

bool Products::hasSellUnits() const
{
  for (const auto& u : sellUnits)
    if (u.active) return true;
  return false;
}

std::optional<QString> Products::detailLine(bool arabic) const
{
  const std::optional<QString>& form =
      arabic ? (dosageFormAr ? dosageFormAr : dosageFormEn) : (dosageFormEn ? dosageFormEn : dosageFormAr);
  QStringList parts;
  for (const auto* part : {&strength, &form, &packSize}) {
    if (!*part) continue;
    const QString t = (*part)->trimmed();
    if (!t.isEmpty()) parts << t;
  }
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(QStringLiteral(" \u00B7 "));
}

}  // namespace vel
