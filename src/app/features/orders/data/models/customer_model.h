#pragma once
// The store's customers as the customer search returns them: the record
// the live cart attaches and a parked cart carries. (A server order nests
// a customer record of its own, vel::orders::Customer.)
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/money/decimal.h"

namespace vel {

// The customer's standing in this store.
struct Pivot {
  QString storeId, customerId;
  Decimal points, balance;

  static Pivot fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const Pivot&) const = default;
};

struct Location {
  QString id, latitude, longitude;

  static Location fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const Location&) const = default;
};

struct Customer {
  std::optional<QString> id, name, nameAr, nameEn, email, avatar;
  std::optional<bool> avatarIsDefault;
  std::optional<QString> initials, color, textColor;
  std::optional<QString> countryCode, phone, notes;
  std::optional<Location> location;
  std::optional<QString> balance, currency, review;
  std::optional<Decimal> reviewCount;
  std::optional<QString> status, language, emailVerifiedAt, createdAt, updatedAt;
  Pivot pivot;  // the default standing when the back end sent none

  // A "location" that is not an object is read as absent with a warning.
  static Customer fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  // Avatar looks (default flag, initials, colours) do not tell customers apart.
  bool operator==(const Customer& o) const;
};

struct CustomerModel {
  std::optional<qint64> status;
  std::optional<QString> message;
  std::vector<Customer> customers;

  // None when there is no "customers" list: such an answer cannot be read.
  static std::optional<CustomerModel> fromJson(const nlohmann::ordered_json& j);
};

}  // namespace vel
