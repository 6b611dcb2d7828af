#pragma once
// The layout a store's weight and price labels are printed in, as the scan
// pipeline reads them: the store's own layout from its catalog profile, or
// the common one (prefix 20-29, five digits of scale code, five of grams).
#include <nlohmann/json.hpp>

#include <QtCore/QString>

#include <optional>

#include "core/models/catalog_profile.h"

namespace vel {

class ScaleLabel {
 public:
  QString itemRef;   // as printed, leading zeros kept
  QString valueType;  // "weight" (kg) or "price" (store money)
  double value = 0;
  bool checkDigitValid = false;

  // A 13-digit label of the layout (one of its prefixes, the item
  // reference, the value with its decimals, the EAN-13 check digit);
  // none for any other code.
  static std::optional<ScaleLabel> parse(const QString& code, const nlohmann::ordered_json& layout);
  // The EAN-13 check digit of the first 12 digits.
  static int ean13CheckDigit(const QString& first12);

  // The profile's "variable_measure_barcode" as it came when it holds a list
  // under "prefixes"; else the default layout when the store weighs (scale
  // on, or sells by weight); else none: the store reads no scale labels.
  static std::optional<nlohmann::ordered_json> layoutFor(const CatalogProfile& profile);
  static const nlohmann::ordered_json& defaultLayout();
};

}  // namespace vel
