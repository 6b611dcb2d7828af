#include "core/catalog/category_model.h"

#include "core/models/model_fields.h"

namespace vel {

using Json = nlohmann::ordered_json;

Categories Categories::fromJson(const Json& j)
{
  Categories c;
  c.id = modeljson::text(j, "id");
  c.name = modeljson::text(j, "name");
  c.nameAr = modeljson::text(j, "name_ar");
  c.nameEn = modeljson::text(j, "name_en");
  c.referenceNumber = modeljson::integer(j, "reference_number");
  c.status = modeljson::integer(j, "status");
  c.createdAt = modeljson::text(j, "created_at");
  c.updatedAt = modeljson::text(j, "updated_at");
  c.productsCount = modeljson::integer(j, "products_count");
  return c;
}

Json Categories::toJson() const
{
  Json j = Json::object();
  j["id"] = modeljson::write(id);
  j["name"] = modeljson::write(name);
  j["name_ar"] = modeljson::write(nameAr);
  j["name_en"] = modeljson::write(nameEn);
  j["reference_number"] = modeljson::write(referenceNumber);
  j["status"] = modeljson::write(status);
  j["created_at"] = modeljson::write(createdAt);
  j["updated_at"] = modeljson::write(updatedAt);
  j["products_count"] = modeljson::write(productsCount);
  return j;
}

}  // namespace vel
