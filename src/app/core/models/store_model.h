#pragma once
// The signed-in user's store, as the back end sends it with the user.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/models/catalog_profile.h"

namespace vel {

// One type the store is registered under.
struct Types {
  std::optional<qint64> id;
  std::optional<QString> name;
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  std::optional<QString> createdAt;
  std::optional<QString> updatedAt;

  static Types fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const Types&) const = default;
};

// One order type the store offers at the till ("table", "take_away", ...).
// Codes are compared as written: trimmed, case kept.
struct AllowedOrderType {
  QString code;  // never absent; empty when the back end sent none
  std::optional<QString> id;
  bool requiresTable = false;

  static AllowedOrderType fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const AllowedOrderType&) const = default;
};

struct Store {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  std::optional<QString> logo;
  std::optional<QString> vat;  // VAT percentage as the back end writes it
  std::optional<QString> currency;
  std::optional<QString> posCode;  // store code for employee sign-in
  std::optional<qint64> review;
  std::optional<QString> address;
  std::optional<QString> phone;
  // Kept as text: registration numbers may start with zeros, and they are an
  // identifier, not a quantity.
  std::optional<QString> taxRegistrationNumber;
  std::optional<qint64> points;
  nlohmann::ordered_json pivot;  // raw; null when absent
  std::optional<QString> tst;
  std::optional<QString> country;
  bool zatcaPhase2Enabled = false;
  bool requireOpenShift = false;
  std::optional<qint64> categoriesCount;
  std::optional<qint64> branchesCount;
  std::optional<std::vector<Types>> types;
  std::optional<QString> businessVertical;  // absent stays absent
  std::optional<QStringList> disabledModules;
  std::optional<QString> customerExperience;
  // How many loyalty points make one unit of the currency, as written.
  std::optional<QString> pointsPerCurrency;
  // Absent: the back end names no order types for this store.
  std::optional<std::vector<AllowedOrderType>> posOrderTypes;
  // Read once, here, when "catalog_profile" is an object; absent otherwise.
  std::optional<CatalogProfile> catalogProfile;
  // Raw JSON objects, kept and written back as they came.
  std::optional<nlohmann::ordered_json> sizeCharts;
  std::optional<nlohmann::ordered_json> scannerConfig;
  bool rxSoftConfirm = true;
  std::optional<QString> ownerId;

  // Throws ModelParseError when `j` is not an object.
  static Store fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const Store&) const = default;
};

}  // namespace vel
