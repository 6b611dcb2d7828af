#include "role_model.h"

#include "auth_model_json.h"

namespace vel {

using namespace authjson;

Permissions Permissions::fromJson(const Json& j) {
  requireObject(j, "permission entry");
  Permissions p;
  p.id = text(j, "id");
  readNames(j, p);
  readStamps(j, p);
  return p;
}

Json Permissions::toJson() const {
  Json j = Json::object();
  j["id"] = write(id);
  writeNames(j, *this);
  writeStamps(j, *this);
  return j;
}

Role Role::fromJson(const Json& j) {
  requireObject(j, "role");
  Role r;
  r.id = text(j, "id");
  readNames(j, r);
  r.guardName = text(j, "guard_name");
  r.storeId = text(j, "store_id");
  readStamps(j, r);
  r.totalPermissions = integer(j, "total_permissions");
  r.permissions = readList<Permissions>(j, "permissions");
  return r;
}

Json Role::toJson() const {
  Json j = Json::object();
  j["id"] = write(id);
  writeNames(j, *this);
  j["guard_name"] = write(guardName);
  j["store_id"] = write(storeId);
  writeStamps(j, *this);
  j["total_permissions"] = write(totalPermissions);
  if (permissions) j["permissions"] = writeList(*permissions);
  return j;
}

}  // namespace vel
