#pragma once
// The store's scanner settings ("scanner_config" of the signed-in user's
// store): whether scans are taken, added at once, beeped, and which code
// types are allowed. Anything missing or unreadable leaves a flag on.
#include <QtCore/QHash>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

namespace vel {

class CacheHelper;

struct ScannerSettings {
  bool enabled = true;
  bool autoAddToCart = true;
  bool beepOnScan = true;
  std::optional<QHash<QString, bool>> symbologies;

  static ScannerSettings fromJson(const nlohmann::ordered_json& config);
  // The settings of the store of the user cached in `prefs`; all on when
  // there are none.
  static ScannerSettings current(const CacheHelper& prefs);
  // "qr" (a link or long text), "ean13" (13 digits), "upc_a" (12 digits) or
  // "code128" (anything else).
  static QString symbologyOf(const QString& code);
  // The code's type when the settings turn it off.
  std::optional<QString> blockedSymbology(const QString& code) const;
};

}  // namespace vel
