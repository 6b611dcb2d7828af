#include "user_model.h"

#include "auth_model_json.h"

namespace vel {

using namespace authjson;

namespace {

bool onboardingCompleted(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v == 1;
  return v.is_string() && v.get_ref<const std::string&>() == "1";
}

// Three states: the back end said yes, said no, or did not say.
std::optional<bool> storeOwnerFlag(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) {
    if (v == 1) return true;
    if (v == 0) return false;
    return std::nullopt;
  }
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "1" || s == "true") return true;
    if (s == "0" || s == "false") return false;
  }
  return std::nullopt;
}

}  // namespace

User User::fromJson(const Json& j) {
  requireObject(j, "user");
  User u;
  u.id = text(j, "id");
  u.nameAr = text(j, "name_ar");
  u.nameEn = text(j, "name_en");
  u.email = text(j, "email");
  u.avatar = text(j, "avatar");
  const Json& avatarDefault = jsonField(j, "avatar_is_default");
  if (avatarDefault.is_boolean()) u.avatarIsDefault = avatarDefault.get<bool>();
  u.initials = text(j, "initials");
  u.color = text(j, "color");
  u.textColor = text(j, "text_color");
  u.phone = text(j, "phone");
  u.countryCode = text(j, "country_code");
  u.currency = text(j, "currency");
  u.status = integer(j, "status");
  u.lang = text(j, "lang");
  u.isOnboardingCompleted = onboardingCompleted(jsonField(j, "is_onboarding_completed"));
  u.emailVerifiedAt = text(j, "email_verified_at");
  u.storeId = text(j, "store_id");
  u.branchId = text(j, "branch_id");

  const Json& names = jsonField(j, "permission_names");
  if (names.is_array()) {
    for (const Json& e : names)
      if (auto t = coerceString(e)) u.permissionNames.push_back(*t);
  } else if (!names.is_null()) {
    throw ModelParseError("permission_names is not a list");
  }

  u.isStoreOwner = storeOwnerFlag(jsonField(j, "is_store_owner"));
  u.employeeCode = text(j, "employee_code");
  u.createdAt = text(j, "created_at");
  u.updatedAt = text(j, "updated_at");
  if (const Json* store = nestedObject(j, "store")) u.store = Store::fromJson(*store);
  if (const Json* role = nestedObject(j, "role")) u.role = Role::fromJson(*role);
  return u;
}

std::optional<User> User::tryFromJson(const Json& j, QString* error) {
  try {
    return fromJson(j);
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return std::nullopt;
  }
}

Json User::toJson() const {
  Json j = Json::object();
  j["id"] = write(id);
  j["name_ar"] = write(nameAr);
  j["name_en"] = write(nameEn);
  j["email"] = write(email);
  j["avatar"] = write(avatar);
  if (avatarIsDefault) j["avatar_is_default"] = *avatarIsDefault;
  if (initials) j["initials"] = initials->toStdString();
  if (color) j["color"] = color->toStdString();
  if (textColor) j["text_color"] = textColor->toStdString();
  j["phone"] = write(phone);
  j["country_code"] = write(countryCode);
  j["currency"] = write(currency);
  j["status"] = write(status);
  j["lang"] = write(lang);
  j["is_onboarding_completed"] = isOnboardingCompleted;
  j["email_verified_at"] = write(emailVerifiedAt);
  j["store_id"] = write(storeId);
  j["branch_id"] = write(branchId);
  Json names = Json::array();
  for (const QString& n : permissionNames) names.push_back(n.toStdString());
  j["permission_names"] = std::move(names);
  if (isStoreOwner) j["is_store_owner"] = *isStoreOwner;
  j["employee_code"] = write(employeeCode);
  j["created_at"] = write(createdAt);
  j["updated_at"] = write(updatedAt);
  if (store) j["store"] = store->toJson();
  if (role) j["role"] = role->toJson();
  return j;
}

bool User::isOwner() const {
  if (isStoreOwner) return *isStoreOwner;
  if (!store) return false;
  const QString mine = id.value_or(QString()).trimmed();
  const QString owner = store->ownerId.value_or(QString()).trimmed();
  return !mine.isEmpty() && mine == owner;
}

bool User::holds(const QString& permission) const {
  return isOwner() || permissionNames.contains(permission, Qt::CaseSensitive);
}

}  // namespace vel
