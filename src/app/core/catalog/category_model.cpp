/*
 * Reads and writes a category through one field table, so both directions use the same keys.
 */
#include "core/catalog/category_model.h"

#include "core/models/field_table.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// The table is static, so the returned reference stays valid after the call. A new member needs an
// entry here to be read or written at all.
const auto& categoryFields()
{
  namespace f = modeljson::field;
  static constexpr auto table = modeljson::table<Categories>({
      f::text("id", &Categories::id),
      f::text("name", &Categories::name),
      f::text("name_ar", &Categories::nameAr),
      f::text("name_en", &Categories::nameEn),
      f::integer("reference_number", &Categories::referenceNumber),
      f::integer("status", &Categories::status),
      f::text("created_at", &Categories::createdAt),
      f::text("updated_at", &Categories::updatedAt),
      f::integer("products_count", &Categories::productsCount),
  });
  return table;
}

}  // namespace

Categories Categories::fromJson(const Json& j)
{
  Categories c;
  modeljson::readFields(j, c, categoryFields(), modeljson::kOneForm, "category");
  return c;
}

Json Categories::toJson() const { return modeljson::writeFields(*this, categoryFields(), modeljson::kOneForm); }

}  // namespace vel
