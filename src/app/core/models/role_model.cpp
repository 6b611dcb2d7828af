/*
 * Converts a role and its permission entries to and from JSON with the authjson helpers. The same
 * name and stamp helpers serve both records, and a role's nested entries pass through
 * Permissions::fromJson by way of readList.
 */
#include "role_model.h"

#include "auth_model_json.h"

namespace vel {

using Json = nlohmann::ordered_json;

Permissions Permissions::fromJson(const Json& j) {
  authjson::requireObject(j, "permission entry");
  Permissions p;
  p.id = authjson::text(j, "id");
  authjson::readNames(j, p);
  authjson::readStamps(j, p);
  return p;
}

Json Permissions::toJson() const {
  Json j = Json::object();
  j["id"] = authjson::write(id);
  authjson::writeNames(j, *this);
  authjson::writeStamps(j, *this);
  return j;
}

Role Role::fromJson(const Json& j) {
  authjson::requireObject(j, "role");
  Role r;
  r.id = authjson::text(j, "id");
  authjson::readNames(j, r);
  r.guardName = authjson::text(j, "guard_name");
  r.storeId = authjson::text(j, "store_id");
  authjson::readStamps(j, r);
  r.totalPermissions = authjson::integer(j, "total_permissions");
  r.permissions = authjson::readList<Permissions>(j, "permissions");
  return r;
}

Json Role::toJson() const {
  Json j = Json::object();
  j["id"] = authjson::write(id);
  authjson::writeNames(j, *this);
  j["guard_name"] = authjson::write(guardName);
  j["store_id"] = authjson::write(storeId);
  authjson::writeStamps(j, *this);
  j["total_permissions"] = authjson::write(totalPermissions);
  // An absent list leaves its key out, unlike the members above, whose keys are set either way; an
  // empty list is still written, so the two states stay distinct.
  if (permissions) j["permissions"] = authjson::writeList(*permissions);
  return j;
}

}  // namespace vel
