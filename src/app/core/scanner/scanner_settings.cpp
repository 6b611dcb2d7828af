/*
 * Reads the store's scanner settings and decides whether a scan's code type is turned off.
 * fromJson starts with everything on and lets only an explicit off value change that; current
 * feeds it from the cached user. For a scan, blockedSymbology gets a type name from classify and
 * looks it up in symbologies, so the two must spell the names alike.
 */
#include "core/scanner/scanner_settings.h"
#include "core/helpers/cache_helper.h"

#include "core/helpers/caching_data.h"
#include "core/models/login_model.h"
#include "core/observability/report_caught.h"

namespace vel {
namespace {

// Off only when it says false plainly: false, 0, "0" or "false".
bool scannerFlag(const nlohmann::ordered_json& v)
{
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0;
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // The comparison is exact: "False" and an empty string both count as on.
    return s != "0" && s != "false";
  }
  // Null, arrays and objects end up here and count as on.
  return true;
}

bool scannerFlagAt(const nlohmann::ordered_json& config, const char* key)
{
  const auto it = config.find(key);
  return it == config.end() || scannerFlag(*it);
}

bool scannerDigits(QStringView s)
{
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return !s.isEmpty();
}

}  // namespace

ScannerSettings ScannerSettings::fromJson(const nlohmann::ordered_json& config)
{
  ScannerSettings s;
  if (!config.is_object()) return s;
  s.enabled = scannerFlagAt(config, "enabled");
  s.autoAddToCart = scannerFlagAt(config, "auto_add_to_cart");
  s.beepOnScan = scannerFlagAt(config, "beep_on_scan");
  const auto sym = config.find("symbologies");
  if (sym != config.end() && sym->is_object())
    for (auto it = sym->begin(); it != sym->end(); ++it)
      s.symbologies.insert(QString::fromStdString(it.key()), scannerFlag(it.value()));
  return s;
}

ScannerSettings ScannerSettings::current(const CacheHelper& prefs)
{
  try {
    const auto user = CachingData::getCachedUserData(prefs);
    // Each link of the chain may be absent, for instance when no user is cached, and any gap means
    // the defaults.
    if (!user || !user->user || !user->user->store || !user->user->store->scannerConfig) return {};
    return fromJson(*user->user->store->scannerConfig);
  } catch (...) {
    reportCaught(u"reading the scanner settings");
    return {};
  }
}

bool ScannerSettings::checkDigitOk(QStringView digits)
{
  if ((digits.size() != 12 && digits.size() != 13) || !scannerDigits(digits)) return false;
  int sum = 0;
  int weight = 3;
  // Weights 3 and 1 alternate leftwards from the digit before the check digit, so one loop serves
  // both lengths. For 123456789012 the sum is 98, and 10 - 8 gives the final 2.
  for (qsizetype i = digits.size() - 2; i >= 0; --i) {
    sum += (digits[i].unicode() - '0') * weight;
    weight = weight == 3 ? 1 : 3;
  }
  // The outer % 10 turns 10 into 0 when the sum is a multiple of ten.
  return (10 - sum % 10) % 10 == digits.back().unicode() - '0';
}

std::optional<QString> ScannerSettings::classify(const QString& input)
{
  const QString text = input.trimmed();
  if (text.size() >= 3 && text[0] == QLatin1Char(']') && text[1].unicode() < 128 && text[1].isLetter() &&
      text[2] >= QLatin1Char('0') && text[2] <= QLatin1Char('9')) {
    const QChar letter = text[1];
    if (letter == QLatin1Char('C')) return QStringLiteral("code128");
    if (letter == QLatin1Char('Q')) return QStringLiteral("qr");
    if (letter == QLatin1Char('E')) {
      // The scanner has named the family here, so the length after the three-character identifier
      // decides and no check digit is tested.
      if (text.size() - 3 == 12) return QStringLiteral("upc_a");
      if (text.size() - 3 == 13) return QStringLiteral("ean13");
    }
    return std::nullopt;
  }
  // Without an identifier, the check digit is what separates a retail code from some other number
  // of the same length.
  if (text.size() == 13 && checkDigitOk(text)) return QStringLiteral("ean13");
  if (text.size() == 12 && checkDigitOk(text)) return QStringLiteral("upc_a");
  if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
      text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
    return QStringLiteral("qr");
  return std::nullopt;
}

bool ScannerSettings::allows(const QString& symbology) const { return symbologies.value(symbology, true); }

std::optional<QString> ScannerSettings::blockedSymbology(const QString& text) const
{
  const auto kind = classify(text);
  if (kind && !allows(*kind)) return kind;
  return std::nullopt;
}

}  // namespace vel
