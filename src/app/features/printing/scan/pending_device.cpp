#include "features/printing/scan/pending_device.h"

#include <initializer_list>

namespace vel {

namespace {

QString pendingDeviceText(const nlohmann::ordered_json& object, const char* key)
{
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>()).trimmed();
  return QString::fromStdString(it->dump()).trimmed();
}

QString firstPendingDeviceText(const nlohmann::ordered_json& object, std::initializer_list<const char*> keys)
{
  for (const char* key : keys) {
    const QString v = pendingDeviceText(object, key);
    if (!v.isEmpty() && v != QLatin1String("null")) return v;
  }
  return {};
}

}  // namespace

std::optional<PendingDevice> PendingDevice::tryParse(const nlohmann::ordered_json& item)
{
  if (!item.is_object()) return std::nullopt;
  PendingDevice d;
  d.id = pendingDeviceText(item, "id");
  if (d.id.isEmpty()) return std::nullopt;
  const QString kind = firstPendingDeviceText(item, {"kind", "type", "app"});
  if (!kind.isEmpty()) d.kind = kind;
  d.name = firstPendingDeviceText(item, {"name", "label", "model", "device_name"});
  return d;
}

}  // namespace vel
