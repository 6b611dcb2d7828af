#include "features/settings/domain/settings_manager_gate.h"

#include "core/utils/json_readers.h"

namespace vel {

std::optional<QString> SettingsManagerGate::approverMissingPermission(const nlohmann::ordered_json& body, bool arabic)
{
  if (!body.is_object()) return std::nullopt;
  if (coerceString(jsonField(body, "code")).value_or(QString()) != QLatin1String("approver_not_authorized"))
    return std::nullopt;
  const nlohmann::ordered_json& one = jsonField(body, "required_permission");
  const nlohmann::ordered_json& many = jsonField(body, "required_permissions");
  const bool named = (one.is_string() && !one.get_ref<const std::string&>().empty()) || (many.is_array() && !many.empty());
  if (!named) return std::nullopt;
  return arabic ? QStringLiteral("الـ PIN ده مالوش الصلاحية دي. اختار مدير عنده الصلاحية.")
                : QStringLiteral("That PIN doesn't have this permission. Pick a manager who does.");
}

}  // namespace vel
