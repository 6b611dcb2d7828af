/*
 * Turns the back end's store record into a Store and back. A root that is not an object throws,
 * while several optional parts are simply left absent when their shape is unusable.
 * Store::fromJson hands nested records to Types, AllowedOrderType and CatalogProfile and supplies
 * the defaults of its flags. toJson sets some keys whether or not the member has a value and
 * leaves others out when it is absent.
 */
#include "store_model.h"

#include "auth_model_json.h"

namespace vel {

using Json = nlohmann::ordered_json;

Types Types::fromJson(const Json& j) {
  authjson::requireObject(j, "store type");
  Types t;
  t.id = authjson::integer(j, "id");
  authjson::readNames(j, t);
  authjson::readStamps(j, t);
  return t;
}

Json Types::toJson() const {
  Json j = Json::object();
  j["id"] = authjson::write(id);
  authjson::writeNames(j, *this);
  authjson::writeStamps(j, *this);
  return j;
}

AllowedOrderType AllowedOrderType::fromJson(const Json& j) {
  authjson::requireObject(j, "order type");
  AllowedOrderType t;
  // A missing code becomes the empty text, and " table " becomes "table". Store::fromJson relies
  // on this to drop entries whose code is blank.
  t.code = authjson::text(j, "code").value_or(QString()).trimmed();
  t.id = authjson::text(j, "id");
  const Json& rt = jsonField(j, "requires_table");
  // Only true or a number equal to 1 counts. The text "1", the number 2 and a missing key all give
  // false.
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
// Copies the value whole when it is an object. A list, text, number or null gives an absent
// result, so it is not written back.
std::optional<Json> rawObject(const Json& j, std::string_view key) {
  const Json& v = jsonField(j, key);
  if (v.is_object()) return v;
  return std::nullopt;
}
}  // namespace

Store Store::fromJson(const Json& j) {
  authjson::requireObject(j, "store");
  Store s;
  s.id = authjson::text(j, "id");
  authjson::readNames(j, s);
  s.logo = authjson::text(j, "logo");
  s.vat = authjson::text(j, "vat");
  s.currency = authjson::text(j, "currency");
  s.posCode = authjson::text(j, "pos_code");
  s.review = authjson::integer(j, "review");
  s.address = authjson::text(j, "address");
  s.phone = authjson::text(j, "phone");
  s.taxRegistrationNumber = authjson::text(j, "tax_registration_number");
  s.points = authjson::integer(j, "points");
  // Kept in whatever shape it came, with no check or conversion, and written back under the same
  // key even when null.
  s.pivot = jsonField(j, "pivot");
  s.tst = authjson::text(j, "tst");
  s.country = authjson::text(j, "country");
  // A value that coerceBool cannot read counts as false here, whereas rx_soft_confirm further down
  // falls back to true.
  s.zatcaPhase2Enabled = coerceBool(jsonField(j, "zatca_phase2_enabled")).value_or(false);
  s.requireOpenShift = coerceBool(jsonField(j, "require_open_shift")).value_or(false);
  s.categoriesCount = authjson::integer(j, "categories_count");
  s.branchesCount = authjson::integer(j, "branches_count");

  s.types = authjson::readList<Types>(j, "types");
  s.businessVertical = authjson::text(j, "business_vertical");
  const Json& modules = jsonField(j, "disabled_modules");
  // An empty array still sets the member, so toJson writes [] for it; anything but an array leaves
  // it absent and the key out. Entries that coerceString cannot turn into text are skipped.
  if (modules.is_array()) {
    QStringList list;
    for (const Json& e : modules)
      if (auto t = coerceString(e)) list.push_back(*t);
    s.disabledModules = std::move(list);
  }
  s.customerExperience = authjson::text(j, "customer_experience");
  s.pointsPerCurrency = authjson::text(j, "points_per_currency");

  const Json& orderTypes = jsonField(j, "pos_order_types");
  // An empty array is treated as no order types named, which leaves the member absent.
  if (orderTypes.is_array() && !orderTypes.empty()) {
    std::vector<AllowedOrderType> list;
    for (const Json& e : orderTypes) {
      // AllowedOrderType::fromJson throws on anything but an object, so skipping such an entry
      // here keeps one bad element from failing the whole store.
      if (!e.is_object()) continue;
      AllowedOrderType t = AllowedOrderType::fromJson(e);
      if (!t.code.isEmpty()) list.push_back(std::move(t));
    }
    // When no entry survives, the member stays absent rather than an empty list: [5, {"code": "
    // "}] reads the same as a missing key.
    if (!list.empty()) s.posOrderTypes = std::move(list);
  }

  if (const Json& profile = jsonField(j, "catalog_profile"); profile.is_object())
    s.catalogProfile = CatalogProfile::fromJson(profile);
  s.sizeCharts = rawObject(j, "size_charts");
  s.scannerConfig = rawObject(j, "scanner_config");
  s.rxSoftConfirm = coerceBool(jsonField(j, "rx_soft_confirm")).value_or(true);

  s.ownerId = authjson::text(j, "owner_id");
  // The store's own owner_id wins, and the nested owner's id is read only when that is absent.
  // User::isOwner compares the user's id with the result.
  if (!s.ownerId) {
    const Json& owner = jsonField(j, "owner");
    if (owner.is_object()) s.ownerId = authjson::text(owner, "id");
  }
  return s;
}

Json Store::toJson() const {
  Json j = Json::object();
  j["id"] = authjson::write(id);
  authjson::writeNames(j, *this);
  j["logo"] = authjson::write(logo);
  j["vat"] = authjson::write(vat);
  j["currency"] = authjson::write(currency);
  j["pos_code"] = authjson::write(posCode);
  j["review"] = authjson::write(review);
  j["address"] = authjson::write(address);
  j["phone"] = authjson::write(phone);
  j["tax_registration_number"] = authjson::write(taxRegistrationNumber);
  j["points"] = authjson::write(points);
  j["pivot"] = pivot;
  j["tst"] = authjson::write(tst);
  j["country"] = authjson::write(country);
  j["zatca_phase2_enabled"] = zatcaPhase2Enabled;
  j["require_open_shift"] = requireOpenShift;
  j["categories_count"] = authjson::write(categoriesCount);
  j["branches_count"] = authjson::write(branchesCount);
  if (types) j["types"] = authjson::writeList(*types);
  if (businessVertical) j["business_vertical"] = businessVertical->toStdString();
  if (disabledModules) {
    Json list = Json::array();
    for (const QString& m : *disabledModules) list.push_back(m.toStdString());
    j["disabled_modules"] = std::move(list);
  }
  if (customerExperience) j["customer_experience"] = customerExperience->toStdString();
  if (pointsPerCurrency) j["points_per_currency"] = pointsPerCurrency->toStdString();
  if (posOrderTypes) j["pos_order_types"] = authjson::writeList(*posOrderTypes);
  if (catalogProfile) j["catalog_profile"] = catalogProfile->toJson();
  if (sizeCharts) j["size_charts"] = *sizeCharts;
  if (scannerConfig) j["scanner_config"] = *scannerConfig;
  j["rx_soft_confirm"] = rxSoftConfirm;
  // An id taken from the nested owner is written here as owner_id. The owner object itself is not
  // kept, and the next read finds the id without it.
  if (ownerId) j["owner_id"] = ownerId->toStdString();
  return j;
}

}  // namespace vel
