#include "core/session/offline_config_cache.h"

#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"

namespace vel {
namespace {

// The id preferences in their text form, whatever kind they were stored as.
QString idText(const CacheHelper& prefs, const QString& key) {
  const auto v = prefs.get(key);
  if (!v) return {};
  if (const auto* s = std::get_if<QString>(&*v)) return *s;
  if (const auto* i = std::get_if<qint64>(&*v)) return QString::number(*i);
  if (const auto* d = std::get_if<double>(&*v)) return QString::number(*d);
  if (const auto* b = std::get_if<bool>(&*v)) return *b ? QStringLiteral("true") : QStringLiteral("false");
  return {};
}

}  // namespace

std::optional<QString> OfflineConfigCache::keyFor(const CacheHelper& prefs, const QString& name) {
  try {
    const QString store = idText(prefs, QStringLiteral("storeId"));
    const QString branch = idText(prefs, QStringLiteral("branchId"));
    if (store.isEmpty() && branch.isEmpty()) return std::nullopt;
    return QStringLiteral("pos.offlineCfg.%1.%2.%3").arg(name, store, branch);
  } catch (...) {
    return std::nullopt;
  }
}

void OfflineConfigCache::save(CacheHelper& prefs, const QString& name, const nlohmann::ordered_json& value) {
  try {
    if (!value.is_object()) return;
    const auto key = keyFor(prefs, name);
    if (!key) return;
    prefs.putString(*key, QString::fromStdString(value.dump()));
  } catch (...) {
    reportCaught(u"caching an offline configuration");
  }
}

std::optional<nlohmann::ordered_json> OfflineConfigCache::read(const CacheHelper& prefs, const QString& name) {
  try {
    const auto key = keyFor(prefs, name);
    if (!key) return std::nullopt;
    const auto text = prefs.getDataString(*key);
    if (!text || text->isEmpty()) return std::nullopt;
    auto value = nlohmann::ordered_json::parse(text->toStdString(), nullptr, false);
    if (!value.is_object()) return std::nullopt;
    return value;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace vel
