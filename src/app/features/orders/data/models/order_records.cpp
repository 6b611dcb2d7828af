#include "features/orders/data/models/order_records.h"

#include "core/utils/allergens.h"
#include "core/models/model_fields.h"

namespace vel::orders {

using namespace modeljson;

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
  t.name = text(j, "name");
  t.nameAr = text(j, "name_ar");
  t.nameEn = text(j, "name_en");
}

}  // namespace

Category Category::fromJson(const Json& j)
{
  Category c;
  c.id = text(j, "id");
  readNames(j, c);
  c.referenceNumber = integer(j, "reference_number");
  c.status = integer(j, "status");
  c.createdAt = text(j, "created_at");
  c.updatedAt = text(j, "updated_at");
  c.productsCount = integer(j, "products_count");
  return c;
}

Json Category::toJson() const
{
  Json j = Json::object();
  j["id"] = write(id);
  j["name"] = write(name);
  j["name_ar"] = write(nameAr);
  j["name_en"] = write(nameEn);
  j["reference_number"] = write(referenceNumber);
  j["status"] = write(status);
  j["created_at"] = write(createdAt);
  j["updated_at"] = write(updatedAt);
  j["products_count"] = write(productsCount);
  return j;
}

Product Product::fromJson(const Json& j)
{
  Product p;
  p.id = text(j, "id");
  readNames(j, p);
  p.photo = text(j, "photo");
  p.isRetail = integer(j, "is_retail");
  p.productCode = text(j, "product_code");
  p.pricingMethod = text(j, "pricing_method");
  p.price = text(j, "price");
  p.taxGroup = text(j, "tax_group");
  p.costCalculationMethod = text(j, "cost_calculation_method");
  p.cost = text(j, "cost");
  p.sellingUnit = text(j, "selling_unit");
  if (const Json* c = nestedObject(j, "category", "order product")) p.category = Category::fromJson(*c);
  p.status = integer(j, "status");
  p.createdAt = text(j, "created_at");
  p.updatedAt = text(j, "updated_at");
  p.allergens = Allergens::parse(jsonField(j, "allergens"));
  p.sellBy = text(j, "sell_by");
  p.priceUnit = text(j, "price_unit");
  p.scaleItemRef = text(j, "scale_item_ref");
  return p;
}

Json Product::toJson() const
{
  Json j = Json::object();
  j["id"] = write(id);
  j["name"] = write(name);
  j["name_ar"] = write(nameAr);
  j["name_en"] = write(nameEn);
  j["photo"] = write(photo);
  j["is_retail"] = write(isRetail);
  j["product_code"] = write(productCode);
  j["pricing_method"] = write(pricingMethod);
  j["price"] = write(price);
  j["tax_group"] = write(taxGroup);
  j["cost_calculation_method"] = write(costCalculationMethod);
  j["cost"] = write(cost);
  j["selling_unit"] = write(sellingUnit);
  if (category) j["category"] = category->toJson();
  j["status"] = write(status);
  j["created_at"] = write(createdAt);
  j["updated_at"] = write(updatedAt);
  if (sellBy) j["sell_by"] = write(sellBy);
  if (priceUnit) j["price_unit"] = write(priceUnit);
  if (scaleItemRef) j["scale_item_ref"] = write(scaleItemRef);
  if (!allergens.isEmpty()) j["allergens"] = write(allergens);
  return j;
}

Items Items::fromJson(const Json& j, bool manualKitchenFiring)
{
  Items it;
  it.numericId = integer(j, "id");
  it.id = text(j, "id");
  it.itemStatus = text(j, "item_status");
  it.kitchenState = text(j, "kitchen_state");
  if (it.kitchenState == u"held" && !manualKitchenFiring) it.kitchenState = QStringLiteral("sent");
  it.kitchenSentAt = text(j, "kitchen_sent_at");
  it.productId = text(j, "product_id");
  it.orderId = text(j, "order_id");
  it.quantity = integer(j, "quantity");
  it.note = text(j, "note");
  it.course = integer(j, "course");
  it.price = decimal(j, "price");
  it.discount = decimal(j, "discount");
  it.totalPrice = decimal(j, "total_price");
  it.subTotal = decimal(j, "sub_total");
  it.weight = realOf(jsonField(j, "weight"));
  it.lineLabelAr = text(j, "line_label_ar");
  it.sellUnitId = text(j, "sell_unit_id");
  it.unitFactor = realOf(jsonField(j, "unit_factor"));
  it.sellUnitName = text(j, "sell_unit_name");
  if (const Json& options = jsonField(j, "options"); options.is_array()) {
    for (const Json& o : options)
      if (o.is_object()) it.options.push_back(o);
  }
  if (const Json* p = nestedObject(j, "product", "order item")) it.product = Product::fromJson(*p);
  return it;
}

Json Items::toJson() const
{
  Json j = Json::object();
  j["id"] = write(numericId);
  j["product_id"] = write(productId);
  j["order_id"] = write(orderId);
  j["quantity"] = write(quantity);
  j["note"] = write(note);
  j["price"] = write(price);
  j["discount"] = write(discount);
  j["total_price"] = write(totalPrice);
  j["sub_total"] = write(subTotal);
  if (weight) j["weight"] = weight->toJson();
  if (lineLabelAr) j["line_label_ar"] = write(lineLabelAr);
  if (sellUnitId) j["sell_unit_id"] = write(sellUnitId);
  if (unitFactor) j["unit_factor"] = unitFactor->toJson();
  if (sellUnitName) j["sell_unit_name"] = write(sellUnitName);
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
  return Location{text(j, "id"), text(j, "latitude"), text(j, "longitude")};
}

Json Location::toJson() const
{
  Json j = Json::object();
  j["id"] = write(id);
  j["latitude"] = write(latitude);
  j["longitude"] = write(longitude);
  return j;
}

Customer Customer::fromJson(const Json& j)
{
  Customer c;
  c.id = text(j, "id");
  readNames(j, c);
  c.email = text(j, "email");
  c.avatar = text(j, "avatar");
  c.countryCode = text(j, "country_code");
  c.phone = text(j, "phone");
  c.notes = jsonField(j, "notes");
  c.balance = text(j, "balance");
  c.currency = text(j, "currency");
  c.review = text(j, "review");
  c.reviewCount = integer(j, "review_count");
  c.status = text(j, "status");
  c.language = text(j, "language");
  c.emailVerifiedAt = text(j, "email_verified_at");
  c.createdAt = text(j, "created_at");
  c.updatedAt = text(j, "updated_at");
  if (const Json* l = nestedObject(j, "location", "order customer")) c.location = Location::fromJson(*l);
  c.pivot = jsonField(j, "pivot");
  return c;
}

Json Customer::toJson() const
{
  Json j = Json::object();
  j["id"] = write(id);
  j["name"] = write(name);
  j["name_ar"] = write(nameAr);
  j["name_en"] = write(nameEn);
  j["email"] = write(email);
  j["avatar"] = write(avatar);
  j["country_code"] = write(countryCode);
  j["phone"] = write(phone);
  j["notes"] = notes;
  j["balance"] = write(balance);
  j["currency"] = write(currency);
  j["review"] = write(review);
  j["review_count"] = write(reviewCount);
  j["status"] = write(status);
  j["language"] = write(language);
  j["email_verified_at"] = write(emailVerifiedAt);
  j["created_at"] = write(createdAt);
  j["updated_at"] = write(updatedAt);
  if (location) j["location"] = location->toJson();
  j["pivot"] = pivot;
  return j;
}

Gateway Gateway::fromJson(const Json& j)
{
  return Gateway{integer(j, "id"), text(j, "name"), text(j, "name_en"), text(j, "name_ar")};
}

Json Gateway::toJson() const
{
  Json j = Json::object();
  j["id"] = write(id);
  j["name"] = write(name);
  j["name_en"] = write(nameEn);
  j["name_ar"] = write(nameAr);
  return j;
}

Payment Payment::fromJson(const Json& j)
{
  Payment p;
  p.id = text(j, "id");
  p.orderId = text(j, "order_id");
  p.storeId = text(j, "store_id");
  p.method = text(j, "method");
  if (const Json* g = nestedObject(j, "gateway", "payment")) p.gateway = Gateway::fromJson(*g);
  p.status = text(j, "status");
  p.amount = text(j, "amount");
  p.currency = text(j, "currency");
  p.payerEmail = text(j, "payer_email");
  p.payerName = text(j, "payer_name");
  p.createdAt = text(j, "created_at");
  p.updatedAt = text(j, "updated_at");
  return p;
}

Json Payment::toJson() const
{
  Json j = Json::object();
  j["id"] = write(id);
  j["order_id"] = write(orderId);
  j["store_id"] = write(storeId);
  j["method"] = write(method);
  if (gateway) j["gateway"] = gateway->toJson();
  j["status"] = write(status);
  j["amount"] = write(amount);
  j["currency"] = write(currency);
  j["payer_email"] = write(payerEmail);
  j["payer_name"] = write(payerName);
  j["created_at"] = write(createdAt);
  j["updated_at"] = write(updatedAt);
  return j;
}

}  // namespace vel::orders
