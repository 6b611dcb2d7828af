#include "features/orders/data/models/order_records.h"

#include "core/utils/allergens.h"
#include "core/models/model_fields.h"

namespace vel::orders {

using Json = nlohmann::ordered_json;

namespace {

// A JSON number converted to a decimal, or a text read as one; anything
// else (and an empty text) is absent.
std::optional<Decimal> realOf(const Json& v)
{
  if (v.is_number() || v.is_string()) return coerceDecimal(v);
  return std::nullopt;
}

template <class T>
void readNames(const Json& j, T& t)
{
  t.name = modeljson::text(j, "name");
  t.nameAr = modeljson::text(j, "name_ar");
  t.nameEn = modeljson::text(j, "name_en");
}

}  // namespace

Category Category::fromJson(const Json& j)
{
  Category c;
  c.id = modeljson::text(j, "id");
  readNames(j, c);
  c.referenceNumber = modeljson::integer(j, "reference_number");
  c.status = modeljson::integer(j, "status");
  c.createdAt = modeljson::text(j, "created_at");
  c.updatedAt = modeljson::text(j, "updated_at");
  c.productsCount = modeljson::integer(j, "products_count");
  return c;
}

Json Category::toJson() const
{
  Json j = Json::object();
  j["id"] = modeljson::write(id);
  j["name"] = modeljson::write(name);
  j["name_ar"] = modeljson::write(nameAr);
  j["name_en"] = modeljson::write(nameEn);
  j["reference_number"] = modeljson::write(referenceNumber);
  j["status"] = modeljson::write(status);
  j["created_at"] = modeljson::write(createdAt);
  j["updated_at"] = modeljson::write(updatedAt);
  j["products_count"] = modeljson::write(productsCount);
  return j;
}

Product Product::fromJson(const Json& j)
{
  Product p;
  p.id = modeljson::text(j, "id");
  readNames(j, p);
  p.photo = modeljson::text(j, "photo");
  p.isRetail = modeljson::integer(j, "is_retail");
  p.productCode = modeljson::text(j, "product_code");
  p.pricingMethod = modeljson::text(j, "pricing_method");
  p.price = modeljson::text(j, "price");
  p.taxGroup = modeljson::text(j, "tax_group");
  p.costCalculationMethod = modeljson::text(j, "cost_calculation_method");
  p.cost = modeljson::text(j, "cost");
  p.sellingUnit = modeljson::text(j, "selling_unit");
  if (const Json* c = modeljson::nestedObject(j, "category", "order product")) p.category = Category::fromJson(*c);
  p.status = modeljson::integer(j, "status");
  p.createdAt = modeljson::text(j, "created_at");
  p.updatedAt = modeljson::text(j, "updated_at");
  p.allergens = Allergens::parse(jsonField(j, "allergens"));
  p.sellBy = modeljson::text(j, "sell_by");
  p.priceUnit = modeljson::text(j, "price_unit");
  p.scaleItemRef = modeljson::text(j, "scale_item_ref");
  return p;
}

Json Product::toJson() const
{
  Json j = Json::object();
  j["id"] = modeljson::write(id);
  j["name"] = modeljson::write(name);
  j["name_ar"] = modeljson::write(nameAr);
  j["name_en"] = modeljson::write(nameEn);
  j["photo"] = modeljson::write(photo);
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
  if (sellBy) j["sell_by"] = modeljson::write(sellBy);
  if (priceUnit) j["price_unit"] = modeljson::write(priceUnit);
  if (scaleItemRef) j["scale_item_ref"] = modeljson::write(scaleItemRef);
  if (!allergens.isEmpty()) j["allergens"] = modeljson::write(allergens);
  return j;
}

Items Items::fromJson(const Json& j, bool manualKitchenFiring)
{
  Items it;
  it.numericId = modeljson::integer(j, "id");
  it.id = modeljson::text(j, "id");
  it.itemStatus = modeljson::text(j, "item_status");
  it.kitchenState = modeljson::text(j, "kitchen_state");
  if (it.kitchenState == u"held" && !manualKitchenFiring) it.kitchenState = QStringLiteral("sent");
  it.kitchenSentAt = modeljson::text(j, "kitchen_sent_at");
  it.productId = modeljson::text(j, "product_id");
  it.orderId = modeljson::text(j, "order_id");
  it.quantity = modeljson::integer(j, "quantity");
  it.note = modeljson::text(j, "note");
  it.course = modeljson::integer(j, "course");
  it.price = modeljson::decimal(j, "price");
  it.discount = modeljson::decimal(j, "discount");
  it.totalPrice = modeljson::decimal(j, "total_price");
  it.subTotal = modeljson::decimal(j, "sub_total");
  it.weight = realOf(jsonField(j, "weight"));
  it.lineLabelAr = modeljson::text(j, "line_label_ar");
  it.sellUnitId = modeljson::text(j, "sell_unit_id");
  it.unitFactor = realOf(jsonField(j, "unit_factor"));
  it.sellUnitName = modeljson::text(j, "sell_unit_name");
  if (const Json& options = jsonField(j, "options"); options.is_array()) {
    for (const Json& o : options)
      if (o.is_object()) it.options.push_back(o);
  }
  if (const Json* p = modeljson::nestedObject(j, "product", "order item")) it.product = Product::fromJson(*p);
  return it;
}

Json Items::toJson() const
{
  Json j = Json::object();
  j["id"] = modeljson::write(numericId);
  j["product_id"] = modeljson::write(productId);
  j["order_id"] = modeljson::write(orderId);
  j["quantity"] = modeljson::write(quantity);
  j["note"] = modeljson::write(note);
  j["price"] = modeljson::write(price);
  j["discount"] = modeljson::write(discount);
  j["total_price"] = modeljson::write(totalPrice);
  j["sub_total"] = modeljson::write(subTotal);
  if (weight) j["weight"] = weight->toJson();
  if (lineLabelAr) j["line_label_ar"] = modeljson::write(lineLabelAr);
  if (sellUnitId) j["sell_unit_id"] = modeljson::write(sellUnitId);
  if (unitFactor) j["unit_factor"] = unitFactor->toJson();
  if (sellUnitName) j["sell_unit_name"] = modeljson::write(sellUnitName);
  if (!options.empty()) j["options"] = Json(options);
  if (product) j["product"] = product->toJson();
  return j;
}

QString Items::optionsLabel(bool arabic) const
{
  QStringList parts;
  for (const Json& o : options) {
    const Json* v = &jsonField(o, arabic ? "name_ar" : "name_en");
    if (v->is_null()) v = &jsonField(o, arabic ? "name_en" : "name_ar");
    const QString t = coerceString(*v).value_or(QString()).trimmed();
    if (!t.isEmpty()) parts << t;
  }
  return parts.join(QStringLiteral("\u060C "));
}

Location Location::fromJson(const Json& j)
{
  return Location{modeljson::text(j, "id"), modeljson::text(j, "latitude"), modeljson::text(j, "longitude")};
}

Json Location::toJson() const
{
  Json j = Json::object();
  j["id"] = modeljson::write(id);
  j["latitude"] = modeljson::write(latitude);
  j["longitude"] = modeljson::write(longitude);
  return j;
}

Customer Customer::fromJson(const Json& j)
{
  Customer c;
  c.id = modeljson::text(j, "id");
  readNames(j, c);
  c.email = modeljson::text(j, "email");
  c.avatar = modeljson::text(j, "avatar");
  c.countryCode = modeljson::text(j, "country_code");
  c.phone = modeljson::text(j, "phone");
  c.notes = jsonField(j, "notes");
  c.balance = modeljson::text(j, "balance");
  c.currency = modeljson::text(j, "currency");
  c.review = modeljson::text(j, "review");
  c.reviewCount = modeljson::integer(j, "review_count");
  c.status = modeljson::text(j, "status");
  c.language = modeljson::text(j, "language");
  c.emailVerifiedAt = modeljson::text(j, "email_verified_at");
  c.createdAt = modeljson::text(j, "created_at");
  c.updatedAt = modeljson::text(j, "updated_at");
  if (const Json* l = modeljson::nestedObject(j, "location", "order customer")) c.location = Location::fromJson(*l);
  c.pivot = jsonField(j, "pivot");
  return c;
}

Json Customer::toJson() const
{
  Json j = Json::object();
  j["id"] = modeljson::write(id);
  j["name"] = modeljson::write(name);
  j["name_ar"] = modeljson::write(nameAr);
  j["name_en"] = modeljson::write(nameEn);
  j["email"] = modeljson::write(email);
  j["avatar"] = modeljson::write(avatar);
  j["country_code"] = modeljson::write(countryCode);
  j["phone"] = modeljson::write(phone);
  j["notes"] = notes;
  j["balance"] = modeljson::write(balance);
  j["currency"] = modeljson::write(currency);
  j["review"] = modeljson::write(review);
  j["review_count"] = modeljson::write(reviewCount);
  j["status"] = modeljson::write(status);
  j["language"] = modeljson::write(language);
  j["email_verified_at"] = modeljson::write(emailVerifiedAt);
  j["created_at"] = modeljson::write(createdAt);
  j["updated_at"] = modeljson::write(updatedAt);
  if (location) j["location"] = location->toJson();
  j["pivot"] = pivot;
  return j;
}

Gateway Gateway::fromJson(const Json& j)
{
  return Gateway{modeljson::integer(j, "id"), modeljson::text(j, "name"), modeljson::text(j, "name_en"), modeljson::text(j, "name_ar")};
}

Json Gateway::toJson() const
{
  Json j = Json::object();
  j["id"] = modeljson::write(id);
  j["name"] = modeljson::write(name);
  j["name_en"] = modeljson::write(nameEn);
  j["name_ar"] = modeljson::write(nameAr);
  return j;
}

Payment Payment::fromJson(const Json& j)
{
  Payment p;
  p.id = modeljson::text(j, "id");
  p.orderId = modeljson::text(j, "order_id");
  p.storeId = modeljson::text(j, "store_id");
  p.method = modeljson::text(j, "method");
  if (const Json* g = modeljson::nestedObject(j, "gateway", "payment")) p.gateway = Gateway::fromJson(*g);
  p.status = modeljson::text(j, "status");
  p.amount = modeljson::text(j, "amount");
  p.currency = modeljson::text(j, "currency");
  p.payerEmail = modeljson::text(j, "payer_email");
  p.payerName = modeljson::text(j, "payer_name");
  p.createdAt = modeljson::text(j, "created_at");
  p.updatedAt = modeljson::text(j, "updated_at");
  return p;
}

Json Payment::toJson() const
{
  Json j = Json::object();
  j["id"] = modeljson::write(id);
  j["order_id"] = modeljson::write(orderId);
  j["store_id"] = modeljson::write(storeId);
  j["method"] = modeljson::write(method);
  if (gateway) j["gateway"] = gateway->toJson();
  j["status"] = modeljson::write(status);
  j["amount"] = modeljson::write(amount);
  j["currency"] = modeljson::write(currency);
  j["payer_email"] = modeljson::write(payerEmail);
  j["payer_name"] = modeljson::write(payerName);
  j["created_at"] = modeljson::write(createdAt);
  j["updated_at"] = modeljson::write(updatedAt);
  return j;
}

}  // namespace vel::orders
