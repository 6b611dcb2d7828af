#pragma once
// The store profile the back end answers at "/store": the names, logo and
// tax numbers the settings screen shows, and the switches other screens
// follow (QR payment, the delivery module, the points rate, the kitchen's
// default preparation time).
#include <QtCore/QString>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace vel {

struct StoreType {
  std::optional<qint64> id;
  std::optional<QString> name, nameAr, nameEn;
  bool operator==(const StoreType&) const = default;
};

struct MyStore {
  std::optional<QString> id, name, nameAr, nameEn, logo, vat;
  std::optional<qint64> review;
  // How many points make one unit of the store currency, as the back end
  // writes it.
  std::optional<QString> pointsPerCurrency;
  std::optional<QString> address;
  std::optional<qint64> taxRegistrationNumber;
  std::optional<std::vector<StoreType>> types;
  bool deliveryModuleEnabled = false;
  qint64 maxConcurrentDeliveries = 1;
  bool qrPayEnabled = false;
  bool qrPayWalletEnabled = false;
  bool qrPayPointsEnabled = false;
  bool isVerified = false;
  std::optional<qint64> defaultPrepMinutes;
  bool operator==(const MyStore&) const = default;
};

struct MyStoreModel {
  std::optional<qint64> status;
  std::optional<QString> message;
  MyStore store;
  bool operator==(const MyStoreModel&) const = default;

  // None when "store" is not an object, or "types" holds a non-object.
  static std::optional<MyStoreModel> fromJson(const nlohmann::ordered_json& body);
};

// The store's switches: true for true, the number 1, or the text "1" or
// "true"; anything else (absent included) false.
bool storeFlag(const nlohmann::ordered_json& value);

}  // namespace vel
