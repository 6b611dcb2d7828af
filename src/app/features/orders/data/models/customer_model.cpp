/*
 * Maps the customer search's JSON to records and back through static field tables, where a row
 * ties a key to a member and to the way it is read and written. The fromJson functions start from
 * a default record and let readFields fill it, and the toJson functions walk the same table with
 * writeFields. A customer nests a location and a standing, and a search answer holds a list of
 * customers. Row order matters for the standing, whose fallback uses the customer id read earlier
 * in the walk.
 */
#include "features/orders/data/models/customer_model.h"

#include "core/models/field_table.h"
#include "core/models/model_fields.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// The members read this way are plain strings, so a value that does not coerce becomes an empty
// string and can no longer be told from one sent empty.
QString customerTextOrEmpty(const Json& v) { return coerceString(v).value_or(QString()); }
Json writeCustomerText(const QString& t) { return modeljson::write(t); }
// A missing or unreadable amount counts as zero, so arithmetic on points and balance needs no
// check for absence.
Decimal customerAmountOrZero(const Json& v) { return coerceDecimal(v).value_or(Decimal(0)); }
Json writeCustomerAmount(const Decimal& d) { return d.toJson(); }

const auto& pivotFields()
{
  namespace f = modeljson::field;
  using P = Pivot;
  // The table is static and built at compile time, so the reference returned stays valid for the
  // whole run.
  static constexpr auto table = modeljson::table<P>({
      f::value<&P::storeId, &customerTextOrEmpty, &writeCustomerText>("store_id"),
      f::value<&P::customerId, &customerTextOrEmpty, &writeCustomerText>("customer_id"),
      f::value<&P::points, &customerAmountOrZero, &writeCustomerAmount>("points"),
      f::value<&P::balance, &customerAmountOrZero, &writeCustomerAmount>("balance"),
  });
  return table;
}

const auto& customerLocationFields()
{
  namespace f = modeljson::field;
  using L = Location;
  static constexpr auto table = modeljson::table<L>({
      f::value<&L::id, &customerTextOrEmpty, &writeCustomerText>("id"),
      f::value<&L::latitude, &customerTextOrEmpty, &writeCustomerText>("latitude"),
      f::value<&L::longitude, &customerTextOrEmpty, &writeCustomerText>("longitude"),
  });
  return table;
}

// Only a boolean counts.
std::optional<bool> customerDefaultAvatar(const Json& v)
{
  // There is no coercion here: 1 or "true" leaves the flag unset instead of turning it on.
  if (v.is_boolean()) return v.get<bool>();
  return std::nullopt;
}
Json writeCustomerFlag(const std::optional<bool>& v) { return modeljson::write(v); }

// Without a standing the customer stands in this store with nothing; the id
// is read before it.
void readCustomerPivot(const Json& v, Customer& c, const char* key, const char* record)
{
  // With id "17" and no standing object, the customer gets a default standing whose customerId is
  // "17"; without an id, customerId is empty.
  if (const Json* p = modeljson::objectOf(v, key, record)) c.pivot = Pivot::fromJson(*p);
  else c.pivot.customerId = c.id.value_or(QString());
}
Json writeCustomerPivot(const Customer& c) { return c.pivot.toJson(); }

const auto& searchCustomerFields()
{
  namespace f = modeljson::field;
  using C = Customer;
  // Keep "pivot" below "id": its reader takes the id from the half-filled record, and an earlier
  // row would find it still unset.
  static constexpr auto table = modeljson::table<C>({
      f::text("id", &C::id),
      f::text("name", &C::name),
      f::text("name_ar", &C::nameAr),
      f::text("name_en", &C::nameEn),
      f::text("email", &C::email),
      f::text("avatar", &C::avatar),
      f::value<&C::avatarIsDefault, &customerDefaultAvatar, &writeCustomerFlag>("avatar_is_default"),
      f::text("initials", &C::initials),
      f::text("color", &C::color),
      f::text("text_color", &C::textColor),
      f::text("country_code", &C::countryCode),
      f::text("phone", &C::phone),
      f::text("notes", &C::notes),
      f::nested<&C::location>("location"),
      f::text("balance", &C::balance),
      f::text("currency", &C::currency),
      f::text("review", &C::review),
      f::decimal("review_count", &C::reviewCount),
      f::text("status", &C::status),
      f::text("language", &C::language),
      f::text("email_verified_at", &C::emailVerifiedAt),
      f::text("created_at", &C::createdAt),
      f::text("updated_at", &C::updatedAt),
      f::custom<C>("pivot", &readCustomerPivot, &writeCustomerPivot),
  });
  return table;
}

const auto& customerModelFields()
{
  namespace f = modeljson::field;
  using M = CustomerModel;
  static constexpr auto table = modeljson::table<M>({
      f::integer("status", &M::status).readOnly(),
      f::text("message", &M::message).readOnly(),
      f::records<&M::customers>("customers"),
  });
  return table;
}

}  // namespace

Pivot Pivot::fromJson(const Json& j) {
  Pivot p;
  modeljson::readFields(j, p, pivotFields(), modeljson::kOneForm, "customer standing");
  return p;
}

Json Pivot::toJson() const { return modeljson::writeFields(*this, pivotFields(), modeljson::kOneForm); }

Location Location::fromJson(const Json& j) {
  Location l;
  modeljson::readFields(j, l, customerLocationFields(), modeljson::kOneForm, "customer location");
  return l;
}

Json Location::toJson() const { return modeljson::writeFields(*this, customerLocationFields(), modeljson::kOneForm); }

Customer Customer::fromJson(const Json& j) {
  Customer c;
  modeljson::readFields(j, c, searchCustomerFields(), modeljson::kOneForm, "customer");
  return c;
}

Json Customer::toJson() const { return modeljson::writeFields(*this, searchCustomerFields(), modeljson::kOneForm); }

bool Customer::operator==(const Customer& o) const {
  // This comparison is written out by hand, unlike the defaulted ones of Pivot and Location, so a
  // new member is ignored until it is added here. The avatar itself is compared, but two records
  // that differ only in color are equal.
  return id == o.id && name == o.name && nameAr == o.nameAr && nameEn == o.nameEn && email == o.email &&
         avatar == o.avatar && countryCode == o.countryCode && phone == o.phone && notes == o.notes &&
         location == o.location && balance == o.balance && currency == o.currency && review == o.review &&
         reviewCount == o.reviewCount && status == o.status && language == o.language &&
         emailVerifiedAt == o.emailVerifiedAt && createdAt == o.createdAt && updatedAt == o.updatedAt &&
         pivot == o.pivot;
}

std::optional<CustomerModel> CustomerModel::fromJson(const Json& j) {
  // The raw body is checked because a missing list and an empty one would both end as an empty
  // vector. {"customers": []} gives a model without customers, while {} gives none.
  if (!jsonField(j, "customers").is_array()) return std::nullopt;
  CustomerModel m;
  modeljson::readFields(j, m, customerModelFields(), modeljson::kOneForm, "customer search");
  return m;
}

}  // namespace vel
