/*
 * Reads JSON values as text in three layers: firstNonEmpty uses pushField, which uses
 * pushValueText and trims.
 */
#include "features/notifications/domain/push_data.h"

namespace vel {

std::optional<QString> pushValueText(const PushData& value)
{
  if (value.is_null() || value.is_discarded()) return std::nullopt;
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  // dump() spells 42 as "42" and true as "true"; an object or array comes out as its JSON text,
  // not as empty.
  return QString::fromStdString(value.dump());
}

QString pushField(const PushData& map, const char* key)
{
  if (!map.is_object()) return {};
  const auto it = map.find(key);
  if (it == map.end()) return {};
  return pushValueText(*it).value_or(QString()).trimmed();
}

std::optional<QString> firstNonEmpty(const PushData& map, std::initializer_list<const char*> keys)
{
  for (const char* key : keys) {
    QString v = pushField(map, key);
    if (!v.isEmpty()) return v;
  }
  return std::nullopt;
}

}  // namespace vel
