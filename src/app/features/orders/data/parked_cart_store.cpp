#include "features/orders/data/parked_cart_store.h"

#include <QCoroTask>

#include "core/helpers/caching_data.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {
std::optional<QString> textOf(const Json& v)
{
  if (v.is_null()) return std::nullopt;
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  return QString::fromStdString(v.dump());
}
}  // namespace

ParkedCart ParkedCart::fromJson(const Json& j)
{
  if (!j.is_object()) throw Json::type_error::create(302, "parked cart is not an object", &j);
  ParkedCart c;
  c.id = textOf(j.value("id", Json())).value_or(QString());
  c.storeId = textOf(j.value("store_id", Json()));
  c.createdAt = textOf(j.value("created_at", Json())).value_or(QString());
  const Json mode = j.value("mode", Json());
  c.mode = mode.is_number() ? mode.get<int>() : 1;
  const Json coupon = j.value("coupon_discount", Json());
  c.couponDiscount = coupon.is_number() ? coupon.get<double>() : 0;
  c.label = textOf(j.value("label", Json()));
  c.customer = j.value("customer", Json());
  const Json order = j.value("order", Json());
  c.order = order.is_object() ? order : Json::object();
  return c;
}

Json ParkedCart::toJson() const
{
  Json j = Json::object();
  j["id"] = id.toStdString();
  j["store_id"] = storeId ? Json(storeId->toStdString()) : Json();
  j["created_at"] = createdAt.toStdString();
  j["mode"] = mode;
  j["coupon_discount"] = couponDiscount;
  if (label) j["label"] = label->toStdString();
  if (!customer.is_null()) j["customer"] = customer;
  j["order"] = order;
  return j;
}

std::optional<QString> ParkedCartStore::storeId()
{
  const auto user = CachingData::instance().getCachedUserData();
  if (!user || !user->user || !user->user->store || !user->user->store->id) return std::nullopt;
  return user->user->store->id;
}

std::optional<QString> ParkedCartStore::userId()
{
  const auto user = CachingData::instance().getCachedUserData();
  if (!user || !user->user) return std::nullopt;
  return user->user->id;
}

QCoro::Task<void> ParkedCartStore::prepareForSignOut() { co_return; }

}  // namespace vel
