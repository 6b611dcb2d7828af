/*
 * Converts the sign-in answer to a record and back, the written form also serving as the cached
 * copy. fromJson throws on a wrong shape, and tryFromJson wraps it for callers that want an empty
 * result and a message instead.
 */
#include "login_model.h"

#include "auth_model_json.h"

namespace vel {

using Json = nlohmann::ordered_json;

LoginModel LoginModel::fromJson(const Json& j) {
  authjson::requireObject(j, "sign-in record");
  LoginModel m;
  m.accessToken = coerceString(jsonField(j, "access_token"));
  m.tokenType = coerceString(jsonField(j, "token_type"));
  m.expiresIn = coerceInt(jsonField(j, "expires_in"));
  if (const Json* user = authjson::nestedObject(j, "user")) m.user = User::fromJson(*user);
  const Json& branches = jsonField(j, "branches");
  // Absent and empty branches stay distinct: null leaves the member unset, and toJson then omits
  // the key, while an empty list is written as [].
  if (!branches.is_null()) m.branches = coerceMapList(branches);
  const Json& mustChange = jsonField(j, "pos_pin_must_change");
  m.posPinMustChange = mustChange.is_boolean() && mustChange.get<bool>();
  return m;
}

std::optional<LoginModel> LoginModel::tryFromJson(const Json& j, QString* error) {
  try {
    return fromJson(j);
  } catch (const std::exception& e) {
    // The message is set only on failure; on success the caller's string is left untouched.
    if (error) *error = QString::fromUtf8(e.what());
    return std::nullopt;
  }
}

Json LoginModel::toJson() const {
  Json j = Json::object();
  j["access_token"] = authjson::write(accessToken);
  j["token_type"] = authjson::write(tokenType);
  j["expires_in"] = authjson::write(expiresIn);
  if (user) j["user"] = user->toJson();
  if (branches) {
    Json list = Json::array();
    for (const Json& b : *branches) list.push_back(b);
    j["branches"] = std::move(list);
  }
  return j;
}

QString LoginModel::branchesJson() const {
  if (!branches) return QStringLiteral("null");
  Json list = Json::array();
  for (const Json& b : *branches) list.push_back(b);
  // Compact output; the replace handler substitutes invalid UTF-8, where the default one would
  // throw.
  return QString::fromStdString(list.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace vel
