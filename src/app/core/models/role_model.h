#pragma once
// The signed-in user's role and its permission entries. The entries are
// descriptive only: permission checks read User::permissionNames (User::holds).
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace vel {

struct Permissions {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  std::optional<QString> createdAt;
  std::optional<QString> updatedAt;

  static Permissions fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const Permissions&) const = default;
};

struct Role {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  std::optional<QString> guardName;
  std::optional<QString> storeId;
  std::optional<QString> createdAt;
  std::optional<QString> updatedAt;
  std::optional<qint64> totalPermissions;
  std::optional<std::vector<Permissions>> permissions;

  // Throws ModelParseError when `j` is not an object.
  static Role fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const Role&) const = default;
};

}  // namespace vel
