#pragma once
// The store's scanner settings ("scanner_config" of the signed-in user's
// store): whether scans are taken, added at once without a quantity
// question, beeped, and which code types (symbologies) are allowed. A flag
// is off only when the store says so plainly; anything missing or
// unreadable leaves it on, so a scan is never refused on a guess.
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
  // Symbology name to allowed; a name that is absent is allowed.
  QHash<QString, bool> symbologies;

  // Anything but an object gives the defaults.
  static ScannerSettings fromJson(const nlohmann::ordered_json& config);
  // Read afresh from the cached user's store on every call, so a refreshed
  // profile counts from the next scan; the defaults when there is none.
  static ScannerSettings current(const CacheHelper& prefs);

  // "ean13", "upc_a" (check digit right), "code128", "qr", or none: a scan
  // of no known type is never blocked.
  static std::optional<QString> classify(const QString& text);
  bool allows(const QString& symbology) const;
  // The scan's type when the store turned that type off.
  std::optional<QString> blockedSymbology(const QString& text) const;

  // The GS1 mod-10 check of 12 or 13 digits: the last digit is the check
  // digit of those before it.
  static bool checkDigitOk(QStringView digits);
};

}  // namespace vel
