#pragma once
// Turns the product body a scan resolved to (from the offline code index,
// the large catalog's lookups or the back end) into a cart line: a plain,
// variant, sell-unit or weighed line. Pure functions on plain values.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

#include "core/models/catalog_profile.h"
#include "features/sale/cart_line.h"

namespace vel {

// What a weight or price label (or the back end's lookup) says of one
// weighed item.
struct VariableMeasureScan {
  QString itemRef;             // not empty
  double weightKg = 0;         // above 0
  double quantityInPriceUnit = 0;  // above 0; the weight in kg when none was given
  std::optional<double> lineTotal;

  // A "variable_measure" object: "item_ref" and "weight_kg".
  static std::optional<VariableMeasureScan> fromJson(const nlohmann::ordered_json& value);
  // A "_weight_scan" block.
  static std::optional<VariableMeasureScan> fromResponseBody(const nlohmann::ordered_json& block);

  bool operator==(const VariableMeasureScan&) const = default;
};

// One line for one unit of the scanned product; displayName is its name in
// the interface language.
SelectOrderProductModel resolveScannedLine(const QString& displayName, const nlohmann::ordered_json& body);

// The weighed line of a body carrying a weight-scan block; none when the
// block is missing or unusable, so the caller adds the plain line instead.
// The profile is the store's (`VerticalGate::catalogProfile(prefs)`).
std::optional<SelectOrderProductModel> resolveWeightScanLine(const QString& displayName,
                                                             const nlohmann::ordered_json& body,
                                                             const CatalogProfile& profile);

// A price label whose printed price differs from the computed line total:
// (label price, line total), each with two decimals, for telling the
// cashier; none otherwise.
std::optional<std::pair<QString, QString>> labelPriceAdjustment(const nlohmann::ordered_json& body);

}  // namespace vel
