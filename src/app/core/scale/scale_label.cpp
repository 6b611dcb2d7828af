#include "core/scale/scale_label.h"

namespace vel {

const nlohmann::ordered_json& ScaleLabel::defaultLayout()
{
  static const nlohmann::ordered_json layout{
      {"prefixes", {"20", "21", "22", "23", "24", "25", "26", "27", "28", "29"}},
      {"prefix_digits", 2},
      {"item_ref_digits", 5},
      {"value_type", "weight"},
      {"value_digits", 5},
      {"decimals", 3}};
  return layout;
}

std::optional<nlohmann::ordered_json> ScaleLabel::layoutFor(const CatalogProfile& profile)
{
  if (const auto& own = profile.variableMeasureBarcode) {
    const auto prefixes = own->find("prefixes");
    if (prefixes != own->end() && prefixes->is_array()) return *own;
  }
  if (profile.scaleEnabled || profile.sellsByWeight()) return defaultLayout();
  return std::nullopt;
}

}  // namespace vel
