#pragma once
// A sign-in as the back end returns it; also the cached signed-in user
// (CachingData), stored as the JSON text of toJson().
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "user_model.h"

namespace vel {

struct LoginModel {
  std::optional<QString> accessToken;
  std::optional<QString> tokenType;
  std::optional<qint64> expiresIn;  // seconds
  std::optional<User> user;
  std::optional<std::vector<nlohmann::ordered_json>> branches;  // raw objects
  // Part of the sign-in answer only; never written, so a cached copy reads
  // it as false.
  bool posPinMustChange = false;

  // Throws ModelParseError when `j` is not an object, or "user" (or a record
  // inside it) has the wrong shape; every other odd value reads as absent.
  static LoginModel fromJson(const nlohmann::ordered_json& j);
  static std::optional<LoginModel> tryFromJson(const nlohmann::ordered_json& j, QString* error = nullptr);
  // The keys fromJson reads, in the same shapes ("pos_pin_must_change" aside).
  nlohmann::ordered_json toJson() const;
  // JSON text of the "branches" value toJson writes; "null" without branches.
  QString branchesJson() const;

  bool operator==(const LoginModel&) const = default;
};

}  // namespace vel
