#pragma once
// What a 426 answer's body says about the required update.
#include <QtCore/QString>
#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace vel {

struct ForceUpdateInfo {
  QString link;
  std::optional<QString> messageAr;
  std::optional<QString> messageEn;

  // Nothing for a body that is not an object or gives no usable link.
  static std::optional<ForceUpdateInfo> fromJson(const nlohmann::ordered_json& body);
  bool operator==(const ForceUpdateInfo&) const = default;
};

}  // namespace vel
