/*
 * Converts roles and their permission entries between JSON and structs, with the same key names in
 * both directions. Role hands each nested entry to Permissions, so the two formats change
 * independently. An unset permission list stays distinct from an empty one on the way in and out.
 */
#include "role_model.h"

#include "auth_model_json.h"

namespace vel {

using namespace authjson;

Permissions Permissions::fromJson(const Json& j) {
  requireObject(j, "permission entry");
  Permissions p;
  p.id = text(j, "id");
  p.name = text(j, "name");
  p.nameAr = text(j, "name_ar");
  p.nameEn = text(j, "name_en");
  p.createdAt = text(j, "created_at");
  p.updatedAt = text(j, "updated_at");
  return p;
}

Json Permissions::toJson() const {
  Json j = Json::object();
  j["id"] = write(id);
  j["name"] = write(name);
  j["name_ar"] = write(nameAr);
  j["name_en"] = write(nameEn);
  j["created_at"] = write(createdAt);
  j["updated_at"] = write(updatedAt);
  return j;
}

Role Role::fromJson(const Json& j) {
  requireObject(j, "role");
  Role r;
  r.id = text(j, "id");
  r.name = text(j, "name");
  r.nameAr = text(j, "name_ar");
  r.nameEn = text(j, "name_en");
  r.guardName = text(j, "guard_name");
  r.storeId = text(j, "store_id");
  r.createdAt = text(j, "created_at");
  r.updatedAt = text(j, "updated_at");
  r.totalPermissions = integer(j, "total_permissions");
  const Json& perms = jsonField(j, "permissions");
  // Null leaves the optional unset, whereas a list without entries still sets it to an empty
  // vector.
  if (!perms.is_null()) {
    std::vector<Permissions> list;
    for (const Json& e : coerceMapList(perms)) list.push_back(Permissions::fromJson(e));
    r.permissions = std::move(list);
  }
  return r;
}

Json Role::toJson() const {
  Json j = Json::object();
  j["id"] = write(id);
  j["name"] = write(name);
  j["name_ar"] = write(nameAr);
  j["name_en"] = write(nameEn);
  j["guard_name"] = write(guardName);
  j["store_id"] = write(storeId);
  j["created_at"] = write(createdAt);
  j["updated_at"] = write(updatedAt);
  j["total_permissions"] = write(totalPermissions);
  if (permissions) {
    // Starts as an explicit array because a default Json is null, and an empty list would
    // otherwise be written as null instead of []. When permissions is unset, the key is left out
    // altogether.
    Json list = Json::array();
    for (const Permissions& p : *permissions) list.push_back(p.toJson());
    j["permissions"] = std::move(list);
  }
  return j;
}

}  // namespace vel
