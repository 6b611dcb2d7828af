#pragma once
// What the manager PIN checks read of the back end's refusal of an
// approver who lacks the permission asked for.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

namespace vel {

struct SettingsManagerGate {
  // The till's text when `body` is an object whose "code" is
  // "approver_not_authorized" and which names the missing permission (a
  // non-empty "required_permission" text or "required_permissions" list);
  // none otherwise. The permission names are not shown.
  static std::optional<QString> approverMissingPermission(const nlohmann::ordered_json& body, bool arabic);
};

}  // namespace vel
