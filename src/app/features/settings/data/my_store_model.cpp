/*
 * Reads the back end's store reply into a MyStoreModel, accepting integers and flags that were
 * sent as text. fromJson takes the reply apart and hands most fields to small readers, one for
 * each kind of value. An integer or flag that is absent or unusable becomes none, false or a
 * default, while a reply without a store object, or with a malformed entry among its types, gives
 * no model at all.
 */
#include "features/settings/data/my_store_model.h"

#include "core/utils/json_readers.h"

namespace vel {

namespace {

using StoreJson = nlohmann::ordered_json;

std::optional<QString> storeText(const StoreJson& j, const char* key)
{
  const auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::nullopt;
  return coerceString(*it);
}

// The logo's address; none when blank or the text "null", a back end's way
// of writing none.
std::optional<QString> storeLogo(const StoreJson& j)
{
  std::optional<QString> logo = storeText(j, "logo");
  // Trimmed before the checks, so a text of spaces or " null " also counts as none.
  if (logo) *logo = logo->trimmed();
  if (!logo || logo->isEmpty() || *logo == u"null") return std::nullopt;
  return logo;
}

// An integer, or a text that is one; anything else none.
std::optional<qint64> storeInteger(const StoreJson& j, const char* key)
{
  const auto it = j.find(key);
  if (it == j.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<qint64>();
  if (it->is_number_float()) {
    const double d = it->get<double>();
    // 3.0 is taken as 3; 3.5 has no whole value and gives none.
    if (d == double(qint64(d))) return qint64(d);
    return std::nullopt;
  }
  if (it->is_string()) {
    bool ok = false;
    // " 12 " gives 12, while "12.5" or a number too large for 64 bits fails the parse and gives
    // none.
    const qint64 v = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
    if (ok) return v;
  }
  return std::nullopt;
}

bool storeFlagOf(const StoreJson& j, const char* key)
{
  const auto it = j.find(key);
  return it != j.end() && storeFlag(*it);
}

}  // namespace

bool storeFlag(const nlohmann::ordered_json& value)
{
  if (value.is_boolean()) return value.get<bool>();
  // Only 1 counts, so 2 is false. Texts must match exactly: "TRUE" and " 1" are false too.
  if (value.is_number()) return value.get<double>() == 1.0;
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    return s == "1" || s == "true";
  }
  return false;
}

std::optional<MyStoreModel> MyStoreModel::fromJson(const nlohmann::ordered_json& body)
{
  if (!body.is_object()) return std::nullopt;
  const auto storeIt = body.find("store");
  if (storeIt == body.end() || !storeIt->is_object()) return std::nullopt;
  const StoreJson& s = *storeIt;
  MyStoreModel m;
  // Without these two keys the model keeps its own initial values.
  if (const auto it = body.find("status"); it != body.end()) m.status = coerceInt(*it);
  if (const auto it = body.find("message"); it != body.end()) m.message = coerceString(*it);
  MyStore& st = m.store;
  st.id = storeText(s, "id");
  st.name = storeText(s, "name");
  st.nameAr = storeText(s, "name_ar");
  st.nameEn = storeText(s, "name_en");
  st.logo = storeLogo(s);
  st.vat = storeText(s, "vat");
  st.review = storeInteger(s, "review");
  st.pointsPerCurrency = storeText(s, "points_per_currency");
  st.address = storeText(s, "address");
  st.taxRegistrationNumber = storeInteger(s, "tax_registration_number");
  if (const auto it = s.find("types"); it != s.end() && it->is_array()) {
    std::vector<StoreType> types;
    for (const StoreJson& t : *it) {
      // One entry that isn't an object gives up the whole reply, including the fields already
      // read.
      if (!t.is_object()) return std::nullopt;
      StoreType type;
      if (const auto id = t.find("id"); id != t.end()) type.id = coerceInt(*id);
      type.name = storeText(t, "name");
      type.nameAr = storeText(t, "name_ar");
      type.nameEn = storeText(t, "name_en");
      types.push_back(std::move(type));
    }
    st.types = std::move(types);
  }
  st.deliveryModuleEnabled = storeFlagOf(s, "delivery_module_enabled");
  // Absent or unreadable means one delivery at a time; a 0 that was sent stays 0.
  st.maxConcurrentDeliveries = storeInteger(s, "max_concurrent_deliveries").value_or(1);
  st.qrPayEnabled = storeFlagOf(s, "qr_pay_enabled");
  st.qrPayWalletEnabled = storeFlagOf(s, "qr_pay_wallet_enabled");
  st.qrPayPointsEnabled = storeFlagOf(s, "qr_pay_points_enabled");
  st.isVerified = storeFlagOf(s, "is_verified");
  st.defaultPrepMinutes = storeInteger(s, "default_prep_minutes");
  return m;
}

}  // namespace vel
