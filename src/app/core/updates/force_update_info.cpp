/*
 * Reads the download link and the two message texts from the body, turning values of other types
 * into text where the reply parser would throw.
 */
#include "core/updates/force_update_info.h"

#include <nlohmann/json.hpp>

namespace vel {

using json = nlohmann::ordered_json;

namespace {
// A value that is not a string is written out as JSON, so the number 42 becomes "42".
QString forceUpdateInfoAsText(const json& v) {
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  return QString::fromStdString(v.dump());
}
bool present(const json& body, const char* key) {
  auto it = body.find(key);
  return it != body.end() && !it->is_null();
}
}  // namespace

std::optional<ForceUpdateInfo> ForceUpdateInfo::fromJson(const json& body) {
  if (!body.is_object()) return std::nullopt;
  ForceUpdateInfo info;
  // Presence decides, not content: a blank update_url still hides download_url and ends in no
  // result.
  if (present(body, "update_url")) {
    info.link = forceUpdateInfoAsText(body.at("update_url")).trimmed();
  } else if (present(body, "download_url")) {
    info.link = forceUpdateInfoAsText(body.at("download_url")).trimmed();
  }
  if (info.link.isEmpty()) return std::nullopt;
  if (present(body, "message_ar")) {
    info.messageAr = forceUpdateInfoAsText(body.at("message_ar"));
  } else if (present(body, "message") && body.at("message").is_string()) {
    info.messageAr = forceUpdateInfoAsText(body.at("message"));
  }
  if (present(body, "message_en")) info.messageEn = forceUpdateInfoAsText(body.at("message_en"));
  return info;
}

}  // namespace vel
