#include "store_model.h"

#include "auth_model_json.h"

namespace vel {

using namespace authjson;

Types Types::fromJson(const Json& j) {
  requireObject(j, "store type");
  Types t;
  t.id = integer(j, "id");
  readNames(j, t);
  readStamps(j, t);
  return t;
}

Json Types::toJson() const {
  Json j = Json::object();
  j["id"] = write(id);
  writeNames(j, *this);
  writeStamps(j, *this);
  return j;
}

AllowedOrderType AllowedOrderType::fromJson(const Json& j) {
  requireObject(j, "order type");
  AllowedOrderType t;
  t.code = text(j, "code").value_or(QString()).trimmed();
  t.id = text(j, "id");
  const Json& rt = jsonField(j, "requires_table");
  t.requiresTable = (rt.is_boolean() && rt.get<bool>()) || (rt.is_number() && rt == 1);
  return t;
}

Json AllowedOrderType::toJson() const {
  Json j = Json::object();
  j["code"] = code.toStdString();
  if (id) j["id"] = id->toStdString();
  j["requires_table"] = requiresTable;
  return j;
}

namespace {
std::optional<Json> rawObject(const Json& j, std::string_view key) {
  const Json& v = jsonField(j, key);
  if (v.is_object()) return v;
  return std::nullopt;
}
}  // namespace

Store Store::fromJson(const Json& j) {
  requireObject(j, "store");
  Store s;
  s.id = text(j, "id");
  readNames(j, s);
  s.logo = text(j, "logo");
  s.vat = text(j, "vat");
  s.currency = text(j, "currency");
  s.posCode = text(j, "pos_code");
  s.review = integer(j, "review");
  s.address = text(j, "address");
  s.phone = text(j, "phone");
  s.taxRegistrationNumber = text(j, "tax_registration_number");
  s.points = integer(j, "points");
  s.pivot = jsonField(j, "pivot");
  s.tst = text(j, "tst");
  s.country = text(j, "country");
  s.zatcaPhase2Enabled = coerceBool(jsonField(j, "zatca_phase2_enabled")).value_or(false);
  s.requireOpenShift = coerceBool(jsonField(j, "require_open_shift")).value_or(false);
  s.categoriesCount = integer(j, "categories_count");
  s.branchesCount = integer(j, "branches_count");

  s.types = readList<Types>(j, "types");
  s.businessVertical = text(j, "business_vertical");
  const Json& modules = jsonField(j, "disabled_modules");
  if (modules.is_array()) {
    QStringList list;
    for (const Json& e : modules)
      if (auto t = coerceString(e)) list.push_back(*t);
    s.disabledModules = std::move(list);
  }
  s.customerExperience = text(j, "customer_experience");

  const Json& orderTypes = jsonField(j, "pos_order_types");
  if (orderTypes.is_array() && !orderTypes.empty()) {
    std::vector<AllowedOrderType> list;
    for (const Json& e : orderTypes) {
      if (!e.is_object()) continue;
      AllowedOrderType t = AllowedOrderType::fromJson(e);
      if (!t.code.isEmpty()) list.push_back(std::move(t));
    }
    if (!list.empty()) s.posOrderTypes = std::move(list);
  }

  s.catalogProfile = rawObject(j, "catalog_profile");
  s.sizeCharts = rawObject(j, "size_charts");
  s.scannerConfig = rawObject(j, "scanner_config");
  s.rxSoftConfirm = coerceBool(jsonField(j, "rx_soft_confirm")).value_or(true);

  s.ownerId = text(j, "owner_id");
  if (!s.ownerId) {
    const Json& owner = jsonField(j, "owner");
    if (owner.is_object()) s.ownerId = text(owner, "id");
  }
  return s;
}

Json Store::toJson() const {
  Json j = Json::object();
  j["id"] = write(id);
  writeNames(j, *this);
  j["logo"] = write(logo);
  j["vat"] = write(vat);
  j["currency"] = write(currency);
  j["pos_code"] = write(posCode);
  j["review"] = write(review);
  j["address"] = write(address);
  j["phone"] = write(phone);
  j["tax_registration_number"] = write(taxRegistrationNumber);
  j["points"] = write(points);
  j["pivot"] = pivot;
  j["tst"] = write(tst);
  j["country"] = write(country);
  j["zatca_phase2_enabled"] = zatcaPhase2Enabled;
  j["require_open_shift"] = requireOpenShift;
  j["categories_count"] = write(categoriesCount);
  j["branches_count"] = write(branchesCount);
  if (types) j["types"] = writeList(*types);
  if (businessVertical) j["business_vertical"] = businessVertical->toStdString();
  if (disabledModules) {
    Json list = Json::array();
    for (const QString& m : *disabledModules) list.push_back(m.toStdString());
    j["disabled_modules"] = std::move(list);
  }
  if (customerExperience) j["customer_experience"] = customerExperience->toStdString();
  if (posOrderTypes) j["pos_order_types"] = writeList(*posOrderTypes);
  if (catalogProfile) j["catalog_profile"] = *catalogProfile;
  if (sizeCharts) j["size_charts"] = *sizeCharts;
  if (scannerConfig) j["scanner_config"] = *scannerConfig;
  j["rx_soft_confirm"] = rxSoftConfirm;
  if (ownerId) j["owner_id"] = ownerId->toStdString();
  return j;
}

}  // namespace vel
