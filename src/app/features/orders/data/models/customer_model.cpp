#include "features/orders/data/models/customer_model.h"

#include "core/models/model_fields.h"

namespace vel {

using namespace modeljson;

Pivot Pivot::fromJson(const Json& j) {
  Pivot p;
  p.storeId = text(j, "store_id").value_or(QString());
  p.customerId = text(j, "customer_id").value_or(QString());
  p.points = decimal(j, "points").value_or(Decimal(0));
  p.balance = decimal(j, "balance").value_or(Decimal(0));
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
  return {text(j, "id").value_or(QString()), text(j, "latitude").value_or(QString()),
          text(j, "longitude").value_or(QString())};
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
  c.id = text(j, "id");
  c.name = text(j, "name");
  c.nameAr = text(j, "name_ar");
  c.nameEn = text(j, "name_en");
  c.email = text(j, "email");
  c.avatar = text(j, "avatar");
  if (const Json& v = jsonField(j, "avatar_is_default"); v.is_boolean()) c.avatarIsDefault = v.get<bool>();
  c.initials = text(j, "initials");
  c.color = text(j, "color");
  c.textColor = text(j, "text_color");
  c.countryCode = text(j, "country_code");
  c.phone = text(j, "phone");
  c.notes = text(j, "notes");
  if (const Json* l = nestedObject(j, "location", "customer")) c.location = Location::fromJson(*l);
  c.balance = text(j, "balance");
  c.currency = text(j, "currency");
  c.review = text(j, "review");
  c.reviewCount = decimal(j, "review_count");
  c.status = text(j, "status");
  c.language = text(j, "language");
  c.emailVerifiedAt = text(j, "email_verified_at");
  c.createdAt = text(j, "created_at");
  c.updatedAt = text(j, "updated_at");
  if (const Json* p = nestedObject(j, "pivot", "customer")) {
    c.pivot = Pivot::fromJson(*p);
  } else {
    c.pivot.customerId = c.id.value_or(QString());
  }
  return c;
}

Json Customer::toJson() const {
  Json j = Json::object();
  j["id"] = write(id);
  j["name"] = write(name);
  j["name_ar"] = write(nameAr);
  j["name_en"] = write(nameEn);
  j["email"] = write(email);
  j["avatar"] = write(avatar);
  j["avatar_is_default"] = write(avatarIsDefault);
  j["initials"] = write(initials);
  j["color"] = write(color);
  j["text_color"] = write(textColor);
  j["country_code"] = write(countryCode);
  j["phone"] = write(phone);
  j["notes"] = write(notes);
  j["location"] = location ? location->toJson() : Json();
  j["balance"] = write(balance);
  j["currency"] = write(currency);
  j["review"] = write(review);
  j["review_count"] = write(reviewCount);
  j["status"] = write(status);
  j["language"] = write(language);
  j["email_verified_at"] = write(emailVerifiedAt);
  j["created_at"] = write(createdAt);
  j["updated_at"] = write(updatedAt);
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
  m.status = integer(j, "status");
  m.message = text(j, "message");
  for (const Json& e : list)
    if (e.is_object()) m.customers.push_back(Customer::fromJson(e));
  return m;
}

}  // namespace vel
