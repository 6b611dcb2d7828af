#include "core/scanner/scanner_settings.h"
#include "core/helpers/cache_helper.h"

#include "core/helpers/caching_data.h"
#include "core/models/login_model.h"
#include "core/utils/json_readers.h"

namespace vel {
namespace {

bool settingsFlag(const nlohmann::ordered_json& config, const char* key)
{
  const auto it = config.find(key);
  if (it == config.end()) return true;
  return coerceBool(*it).value_or(true);
}

}  // namespace

ScannerSettings ScannerSettings::fromJson(const nlohmann::ordered_json& config)
{
  ScannerSettings s;
  if (!config.is_object()) return s;
  s.enabled = settingsFlag(config, "enabled");
  s.autoAddToCart = settingsFlag(config, "auto_add_to_cart");
  s.beepOnScan = settingsFlag(config, "beep_on_scan");
  const auto sym = config.find("symbologies");
  if (sym != config.end() && sym->is_object()) {
    QHash<QString, bool> map;
    for (auto it = sym->begin(); it != sym->end(); ++it)
      map.insert(QString::fromStdString(it.key()), coerceBool(it.value()).value_or(true));
    s.symbologies = map;
  }
  return s;
}

ScannerSettings ScannerSettings::current(const CacheHelper& prefs)
{
  try {
    const auto user = CachingData::getCachedUserData(prefs);
    if (!user || !user->user || !user->user->store || !user->user->store->scannerConfig) return {};
    return fromJson(*user->user->store->scannerConfig);
  } catch (...) {
    return {};
  }
}

QString ScannerSettings::symbologyOf(const QString& code)
{
  const QString t = code.trimmed();
  bool digits = !t.isEmpty();
  for (QChar c : t) digits = digits && c.isDigit() && c.unicode() < 128;
  if (digits && t.size() == 13) return QStringLiteral("ean13");
  if (digits && t.size() == 12) return QStringLiteral("upc_a");
  if (t.contains(QLatin1String("://")) || t.size() > 48) return QStringLiteral("qr");
  return QStringLiteral("code128");
}

std::optional<QString> ScannerSettings::blockedSymbology(const QString& code) const
{
  if (!symbologies) return std::nullopt;
  const QString kind = symbologyOf(code);
  const auto it = symbologies->constFind(kind);
  if (it != symbologies->constEnd() && !it.value()) return kind;
  return std::nullopt;
}

}  // namespace vel
