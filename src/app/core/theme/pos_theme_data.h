#pragma once
// The store's visual theme as the back end describes it, and the presets it
// derives from. Colours are opaque 32-bit ARGB values (QRgb).
#include <QtCore/QString>
#include <QtGui/QRgb>
#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace vel {

namespace themecolor {
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kInk900 = 0xFF111827;     // the dark best-on colour
constexpr QRgb kNavy = 0xFF0B2265;       // restaurant navy, default button fill
}  // namespace themecolor

struct PosThemeData {
  QString preset = QStringLiteral("restaurant");
  QRgb primary = themecolor::kNavy;
  QRgb accent = 0xFFEA580C;
  QRgb background = themecolor::kWhite;
  QRgb onPrimary = themecolor::kWhite;
  QRgb onAccent = themecolor::kInk900;
  QString mode = QStringLiteral("light");  // "light", "dark" (navy) or "black"
  bool modeSet = false;
  QString logoMode = QStringLiteral("store");  // "store", "icon" or "none"
  bool showName = true;
  bool nameModeSet = false;
  std::optional<QString> logoUrl;
  std::optional<QString> iconUrl;
  std::optional<QString> iconDarkUrl;
  bool canCustomize = false;
  QRgb buttonPrimary = themecolor::kNavy;
  QRgb buttonOnPrimary = themecolor::kWhite;
  bool salonButtonThemeAvailable = false;
  bool salonButtonThemeEnabled = false;

  bool isDark() const { return mode == QLatin1String("dark") || mode == QLatin1String("black"); }
  bool isBlack() const { return mode == QLatin1String("black"); }
  // Bars and chrome.
  QRgb chrome() const;
  // Primary button fill and text in the dark modes.
  QRgb darkButton() const;
  QRgb darkOnButton() const;
  bool headerShowsStoreName() const;

  // Reads a theme document member by member; nothing is refused as a whole
  // (a value that is not an object reads as an empty document).
  static PosThemeData fromJson(const nlohmann::ordered_json& doc);
  // The 19 members, in their fixed order.
  nlohmann::ordered_json toJson() const;
  QString toJsonText() const;
  PosThemeData withMode(const QString& mode) const;

  // "#RRGGBB" / "RRGGBB" of either case, blanks around allowed; anything else
  // is nothing. The result is opaque.
  static std::optional<QRgb> parseHex(const nlohmann::ordered_json& value);
  // "#RRGGBB", upper case, alpha dropped.
  static QString toHex(QRgb color);

  // Equal when their JSON documents are the same text.
  bool operator==(const PosThemeData& other) const;
};

size_t qHash(const PosThemeData& theme, size_t seed = 0);

class PosThemePresets {
 public:
  // A name outside the table gives the restaurant colours under the name
  // "restaurant".
  static PosThemeData byKey(const QString& name);
  static bool has(const QString& name);
  // White, unless #FF111827 contrasts more with `color` (ties give white).
  static QRgb bestOn(QRgb color);
  // WCAG 2 contrast ratio, at least 1.
  static double contrast(QRgb a, QRgb b);
  static double relativeLuminance(QRgb color);
};

}  // namespace vel
