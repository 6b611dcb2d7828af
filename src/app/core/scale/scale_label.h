#pragma once
// Weight and price labels: the EAN-13 a label scale prints, holding a
// prefix, the item's scale code and its weight or price, in the layout the
// store's scale is set to (the store's catalog profile, or the common one:
// prefix 20-29, five digits of scale code, five of grams).
#include <nlohmann/json.hpp>

#include <QtCore/QString>

#include <optional>

#include "core/models/catalog_profile.h"
#include "core/money/decimal.h"

namespace vel {

class ScaleLabel {
 public:
  QString itemRef;    // as printed, leading zeros kept
  QString valueType;  // "weight" or "price"
  Decimal value;      // kilograms, or money in the store currency
  bool checkDigitOk = false;

  // A 13-digit code of the layout, or none. A wrong check digit still gives
  // the label, flagged, for the caller to refuse.
  static std::optional<ScaleLabel> parse(const QString& code, const nlohmann::ordered_json& layout);
  // The EAN-13 check digit (0..9) of twelve digits.
  static int checkDigit(QStringView first12);

  // The profile's "variable_measure_barcode" as it came when it holds a list
  // under "prefixes"; else the default layout when the store weighs (scale
  // on, or sells by weight); else none: the store reads no scale labels.
  static std::optional<nlohmann::ordered_json> layoutFor(const CatalogProfile& profile);
  static const nlohmann::ordered_json& defaultLayout();
};

}  // namespace vel
