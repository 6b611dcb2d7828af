#pragma once
// How a store sells: by unit or weight, its variant attributes and size
// systems, units and weight step, the layout of its weighed-label barcodes
// and its scale settings. Part of the signed-in user's store
// ("catalog_profile"): read into this record once, when the store is read,
// and written back with the cached user, so it survives restarts. Everything
// that weighs, snaps or reads scale labels takes this record from
// `VerticalGate::catalogProfile(prefs)`, never the JSON.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <optional>

#include "core/money/decimal.h"

namespace vel {

struct CatalogProfile {
  QStringList variantAttributes;
  QString sellBy = QStringLiteral("unit");
  QStringList sizeSystems;
  std::optional<QString> defaultSizeSystem;
  std::optional<QString> unitSystem;
  QStringList units;
  std::optional<QString> defaultUnit;
  std::optional<Decimal> weightStep;
  std::optional<nlohmann::ordered_json> variableMeasureBarcode;  // held as it came
  bool scaleEnabled = false;
  std::optional<QString> scaleProtocol;
  std::optional<qint64> scaleBaudRate;

  // Never fails: a member of the wrong kind gives its default, with a warning
  // for the text members (a bad profile must not make the store unreadable).
  static CatalogProfile fromJson(const nlohmann::ordered_json& j);
  // Reads back as the same profile.
  nlohmann::ordered_json toJson() const;

  bool sellsByWeight() const { return sellBy == QStringLiteral("weight"); }
  // At least two size systems and a default one.
  bool hasSizeSystemHints() const { return sizeSystems.size() >= 2 && defaultSizeSystem.has_value(); }

  bool operator==(const CatalogProfile&) const = default;
};

}  // namespace vel
