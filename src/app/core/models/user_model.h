#pragma once
// The signed-in person, with their store and role.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <optional>

#include "role_model.h"
#include "store_model.h"

namespace vel {

struct User {
  std::optional<QString> id;
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  std::optional<QString> email;
  std::optional<QString> avatar;
  std::optional<bool> avatarIsDefault;  // only a JSON boolean counts
  std::optional<QString> initials;
  std::optional<QString> color;
  std::optional<QString> textColor;
  std::optional<QString> phone;
  std::optional<QString> countryCode;
  std::optional<QString> currency;
  std::optional<qint64> status;
  std::optional<QString> lang;
  bool isOnboardingCompleted = false;
  std::optional<QString> emailVerifiedAt;
  std::optional<QString> storeId;
  std::optional<QString> branchId;
  QStringList permissionNames;
  std::optional<bool> isStoreOwner;  // unknown when absent
  std::optional<QString> employeeCode;
  std::optional<QString> createdAt;
  std::optional<QString> updatedAt;
  std::optional<Store> store;
  std::optional<Role> role;

  // Throws ModelParseError when `j`, "store" or "role" is present but not an
  // object, or "permission_names" is neither null nor a list.
  static User fromJson(const nlohmann::ordered_json& j);
  // The same, as a value or nothing; `error` (when given) says what was wrong.
  static std::optional<User> tryFromJson(const nlohmann::ordered_json& j, QString* error = nullptr);
  nlohmann::ordered_json toJson() const;

  // The store owner: "is_store_owner" when the back end said; otherwise the
  // user's id and the store's owner id, both trimmed, non-empty and equal.
  bool isOwner() const;
  // The permission test of the till: owners hold every permission; others
  // hold the names in permissionNames, compared exactly.
  bool holds(const QString& permission) const;

  bool operator==(const User&) const = default;
};

}  // namespace vel
