/*
 * Maps one category record to and from JSON, using the same keys in both directions. fromJson
 * reads each member through the text or integer helper, and toJson writes every key even when its
 * value is absent, so all categories come out with the same set of keys.
 */
#include "features/menu/data/models/category_model.h"

#include "core/models/model_fields.h"

namespace vel {

using namespace modeljson;

Categories Categories::fromJson(const Json& j)
{
  Categories c;
  c.id = text(j, "id");
  c.name = text(j, "name");
  c.nameAr = text(j, "name_ar");
  c.nameEn = text(j, "name_en");
  c.referenceNumber = integer(j, "reference_number");
  c.status = integer(j, "status");
  c.createdAt = text(j, "created_at");
  c.updatedAt = text(j, "updated_at");
  c.productsCount = integer(j, "products_count");
  return c;
}

Json Categories::toJson() const
{
  Json j = Json::object();
  j["id"] = write(id);
  j["name"] = write(name);
  j["name_ar"] = write(nameAr);
  j["name_en"] = write(nameEn);
  j["reference_number"] = write(referenceNumber);
  j["status"] = write(status);
  j["created_at"] = write(createdAt);
  j["updated_at"] = write(updatedAt);
  j["products_count"] = write(productsCount);
  return j;
}

}  // namespace vel
