/*
 * Reads the signed-in user from JSON with the nested store and role, writes it back, and answers
 * permission questions from the result. fromJson throws on a wrong shape; tryFromJson wraps it for
 * callers that want an empty result and a message. holds asks isOwner first, which uses the
 * isStoreOwner flag or else the owner id read by Store::fromJson, so a change to how either is
 * read can change who passes a permission check.
 */
#include "user_model.h"

#include "auth_model_json.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// Accepts true, a number equal to 1 or the text "1". Everything else is false, including the text
// "true", which storeOwnerFlag below does accept.
bool onboardingCompleted(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v == 1;
  return v.is_string() && v.get_ref<const std::string&>() == "1";
}

// Three states: the back end said yes, said no, or did not say.
std::optional<bool> storeOwnerFlag(const Json& v) {
  // Values outside the known forms, such as 2, "yes" or "True", give no answer rather than false,
  // because a false would stop isOwner from comparing ids.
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
  authjson::requireObject(j, "user");
  User u;
  u.id = authjson::text(j, "id");
  u.nameAr = authjson::text(j, "name_ar");
  u.nameEn = authjson::text(j, "name_en");
  u.email = authjson::text(j, "email");
  u.avatar = authjson::text(j, "avatar");
  const Json& avatarDefault = jsonField(j, "avatar_is_default");
  // Only a real boolean sets this; 0, 1 or a text leaves it absent, and toJson then omits the key.
  if (avatarDefault.is_boolean()) u.avatarIsDefault = avatarDefault.get<bool>();
  u.initials = authjson::text(j, "initials");
  u.color = authjson::text(j, "color");
  u.textColor = authjson::text(j, "text_color");
  u.phone = authjson::text(j, "phone");
  u.countryCode = authjson::text(j, "country_code");
  u.currency = authjson::text(j, "currency");
  u.status = authjson::integer(j, "status");
  u.lang = authjson::text(j, "lang");
  u.isOnboardingCompleted = onboardingCompleted(jsonField(j, "is_onboarding_completed"));
  u.emailVerifiedAt = authjson::text(j, "email_verified_at");
  u.storeId = authjson::text(j, "store_id");
  u.branchId = authjson::text(j, "branch_id");

  const Json& names = jsonField(j, "permission_names");
  // Null leaves the permission list empty, but any other value that is not an array throws, so the
  // user is not read with its permissions silently lost. Single entries without a text form are
  // skipped.
  if (names.is_array()) {
    for (const Json& e : names)
      if (auto t = coerceString(e)) u.permissionNames.push_back(*t);
  } else if (!names.is_null()) {
    throw ModelParseError("permission_names is not a list");
  }

  u.isStoreOwner = storeOwnerFlag(jsonField(j, "is_store_owner"));
  u.employeeCode = authjson::text(j, "employee_code");
  u.createdAt = authjson::text(j, "created_at");
  u.updatedAt = authjson::text(j, "updated_at");
  if (const Json* store = authjson::nestedObject(j, "store")) u.store = Store::fromJson(*store);
  if (const Json* role = authjson::nestedObject(j, "role")) u.role = Role::fromJson(*role);
  return u;
}

std::optional<User> User::tryFromJson(const Json& j, QString* error) {
  try {
    // Any std::exception ends up here, including those thrown while reading the nested store or
    // role. The error text is set only on failure and may be a null pointer.
    return fromJson(j);
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return std::nullopt;
  }
}

Json User::toJson() const {
  Json j = Json::object();
  j["id"] = authjson::write(id);
  j["name_ar"] = authjson::write(nameAr);
  j["name_en"] = authjson::write(nameEn);
  j["email"] = authjson::write(email);
  j["avatar"] = authjson::write(avatar);
  if (avatarIsDefault) j["avatar_is_default"] = *avatarIsDefault;
  if (initials) j["initials"] = initials->toStdString();
  if (color) j["color"] = color->toStdString();
  if (textColor) j["text_color"] = textColor->toStdString();
  j["phone"] = authjson::write(phone);
  j["country_code"] = authjson::write(countryCode);
  j["currency"] = authjson::write(currency);
  j["status"] = authjson::write(status);
  j["lang"] = authjson::write(lang);
  j["is_onboarding_completed"] = isOnboardingCompleted;
  j["email_verified_at"] = authjson::write(emailVerifiedAt);
  j["store_id"] = authjson::write(storeId);
  j["branch_id"] = authjson::write(branchId);
  Json names = Json::array();
  for (const QString& n : permissionNames) names.push_back(n.toStdString());
  j["permission_names"] = std::move(names);
  // Left out when unknown, so that a user written and read again still falls back on the id
  // comparison in isOwner.
  if (isStoreOwner) j["is_store_owner"] = *isStoreOwner;
  j["employee_code"] = authjson::write(employeeCode);
  j["created_at"] = authjson::write(createdAt);
  j["updated_at"] = authjson::write(updatedAt);
  if (store) j["store"] = store->toJson();
  if (role) j["role"] = role->toJson();
  return j;
}

bool User::isOwner() const {
  // An explicit answer from the back end is final, so a false holds even when the ids match.
  if (isStoreOwner) return *isStoreOwner;
  if (!store) return false;
  const QString mine = id.value_or(QString()).trimmed();
  const QString owner = store->ownerId.value_or(QString()).trimmed();
  // Both ids are trimmed, and an empty one never matches; without that check, a user and a store
  // that both lack an id would compare equal and make the user an owner.
  return !mine.isEmpty() && mine == owner;
}

bool User::holds(const QString& permission) const {
  // An owner holds every permission, listed or not. For others the name must match exactly, case
  // included.
  return isOwner() || permissionNames.contains(permission, Qt::CaseSensitive);
}

}  // namespace vel
