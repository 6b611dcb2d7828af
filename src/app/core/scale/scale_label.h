#pragma once
// The layout a store's weight and price labels are printed in, as the scan
// pipeline reads them: the store's own layout from its catalog profile, or
// the common one (prefix 20-29, five digits of scale code, five of grams).
#include <nlohmann/json.hpp>

#include <optional>

#include "core/models/catalog_profile.h"

namespace vel {

class ScaleLabel {
 public:
  // The profile's "variable_measure_barcode" as it came when it holds a list
  // under "prefixes"; else the default layout when the store weighs (scale
  // on, or sells by weight); else none: the store reads no scale labels.
  static std::optional<nlohmann::ordered_json> layoutFor(const CatalogProfile& profile);
  static const nlohmann::ordered_json& defaultLayout();
};

}  // namespace vel
