#include "features/orders/data/models/customer_model.h"

#include "core/models/model_fields.h"

namespace vel {

using Json = nlohmann::ordered_json;

Pivot Pivot::fromJson(const Json& j) {
  Pivot p;
  p.storeId = modeljson::text(j, "store_id").value_or(QString());
  p.customerId = modeljson::text(j, "customer_id").value_or(QString());
  p.points = modeljson::decimal(j, "points").value_or(Decimal(0));
  p.balance = modeljson::decimal(j, "balance").value_or(Decimal(0));
  return p;
}

Json Pivot::toJson() const {
  Json j = Json::object();
  j["store_id"] = storeId.toStdString();
  j["customer_id"] = customerId.toStdString();
  j["points"] = points.toJson();
  j["balance"] = balance.toJson();
  return j;
}

Location Location::fromJson(const Json& j) {
  return {modeljson::text(j, "id").value_or(QString()), modeljson::text(j, "latitude").value_or(QString()),
          modeljson::text(j, "longitude").value_or(QString())};
}

Json Location::toJson() const {
  Json j = Json::object();
  j["id"] = id.toStdString();
  j["latitude"] = latitude.toStdString();
  j["longitude"] = longitude.toStdString();
  return j;
}

Customer Customer::fromJson(const Json& j) {
  Customer c;
  c.id = modeljson::text(j, "id");
  c.name = modeljson::text(j, "name");
  c.nameAr = modeljson::text(j, "name_ar");
  c.nameEn = modeljson::text(j, "name_en");
  c.email = modeljson::text(j, "email");
  c.avatar = modeljson::text(j, "avatar");
  if (const Json& v = jsonField(j, "avatar_is_default"); v.is_boolean()) c.avatarIsDefault = v.get<bool>();
  c.initials = modeljson::text(j, "initials");
  c.color = modeljson::text(j, "color");
  c.textColor = modeljson::text(j, "text_color");
  c.countryCode = modeljson::text(j, "country_code");
  c.phone = modeljson::text(j, "phone");
  c.notes = modeljson::text(j, "notes");
  if (const Json* l = modeljson::nestedObject(j, "location", "customer")) c.location = Location::fromJson(*l);
  c.balance = modeljson::text(j, "balance");
  c.currency = modeljson::text(j, "currency");
  c.review = modeljson::text(j, "review");
  c.reviewCount = modeljson::decimal(j, "review_count");
  c.status = modeljson::text(j, "status");
  c.language = modeljson::text(j, "language");
  c.emailVerifiedAt = modeljson::text(j, "email_verified_at");
  c.createdAt = modeljson::text(j, "created_at");
  c.updatedAt = modeljson::text(j, "updated_at");
  if (const Json* p = modeljson::nestedObject(j, "pivot", "customer")) {
    c.pivot = Pivot::fromJson(*p);
  } else {
    c.pivot.customerId = c.id.value_or(QString());
  }
  return c;
}

Json Customer::toJson() const {
  Json j = Json::object();
  j["id"] = modeljson::write(id);
  j["name"] = modeljson::write(name);
  j["name_ar"] = modeljson::write(nameAr);
  j["name_en"] = modeljson::write(nameEn);
  j["email"] = modeljson::write(email);
  j["avatar"] = modeljson::write(avatar);
  j["avatar_is_default"] = modeljson::write(avatarIsDefault);
  j["initials"] = modeljson::write(initials);
  j["color"] = modeljson::write(color);
  j["text_color"] = modeljson::write(textColor);
  j["country_code"] = modeljson::write(countryCode);
  j["phone"] = modeljson::write(phone);
  j["notes"] = modeljson::write(notes);
  j["location"] = location ? location->toJson() : Json();
  j["balance"] = modeljson::write(balance);
  j["currency"] = modeljson::write(currency);
  j["review"] = modeljson::write(review);
  j["review_count"] = modeljson::write(reviewCount);
  j["status"] = modeljson::write(status);
  j["language"] = modeljson::write(language);
  j["email_verified_at"] = modeljson::write(emailVerifiedAt);
  j["created_at"] = modeljson::write(createdAt);
  j["updated_at"] = modeljson::write(updatedAt);
  j["pivot"] = pivot.toJson();
  return j;
}

bool Customer::operator==(const Customer& o) const {
  return id == o.id && name == o.name && nameAr == o.nameAr && nameEn == o.nameEn && email == o.email &&
         avatar == o.avatar && countryCode == o.countryCode && phone == o.phone && notes == o.notes &&
         location == o.location && balance == o.balance && currency == o.currency && review == o.review &&
         reviewCount == o.reviewCount && status == o.status && language == o.language &&
         emailVerifiedAt == o.emailVerifiedAt && createdAt == o.createdAt && updatedAt == o.updatedAt &&
         pivot == o.pivot;
}

std::optional<CustomerModel> CustomerModel::fromJson(const Json& j) {
  const Json& list = jsonField(j, "customers");
  if (!list.is_array()) return std::nullopt;
  CustomerModel m;
  m.status = modeljson::integer(j, "status");
  m.message = modeljson::text(j, "message");
  for (const Json& e : list)
    if (e.is_object()) m.customers.push_back(Customer::fromJson(e));
  return m;
}

}  // namespace vel
