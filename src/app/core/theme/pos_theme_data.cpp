/*
 * Turns a theme document into a complete PosThemeData and back, and derives the colours that
 * depend on others. fromJson() picks a preset first, then lets usable members of the document
 * replace its values, so a missing or malformed member costs only itself. toJson() is also the
 * base of equality and hashing: a member left out there would change without anyone being told.
 * The presets choose text colours by contrast, through relativeLuminance(), contrast() and
 * bestOn().
 */
#include "core/theme/pos_theme_data.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace vel {
namespace {

using json = nlohmann::ordered_json;

// The pointer leads into `doc` and lives no longer than it. A member that holds JSON null still
// gives a pointer; null here means the key is absent.
const json* posThemeDataMember(const json& doc, const char* key) {
  if (!doc.is_object()) return nullptr;
  auto it = doc.find(key);
  return it == doc.end() ? nullptr : &*it;
}

// Strict on type: a missing member, null, 1 or "true" matches neither true nor false, so asking
// for false is not the opposite of asking for true.
bool isExactly(const json& doc, const char* key, bool value) {
  const json* v = posThemeDataMember(doc, key);
  return v && v->is_boolean() && v->get<bool>() == value;
}

std::optional<QString> posThemeDataText(const json& doc, const char* key) {
  const json* v = posThemeDataMember(doc, key);
  if (!v || !v->is_string()) return std::nullopt;
  return QString::fromStdString(v->get<std::string>());
}

// A preset name as the back end may send it: text as it is, anything else in
// its JSON spelling.
QString asText(const json& v) {
  // The number 7 becomes "7", a name byKey() does not find, so it ends in the restaurant colours.
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  return QString::fromStdString(v.dump());
}

std::optional<QString> address(const json& doc, const char* key) {
  auto t = posThemeDataText(doc, key);
  if (!t) return std::nullopt;
  const QString trimmed = t->trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// An absent address is written as null, so the key stays in the document.
json themeTextOrNull(const std::optional<QString>& s) { return s ? json(s->toStdString()) : json(nullptr); }

// HSL hue in degrees, 0 for greys.
double hslHue(QRgb c) {
  const double r = qRed(c) / 255.0, g = qGreen(c) / 255.0, b = qBlue(c) / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const double d = mx - mn;
  // Greys leave here, before the divisions by d.
  if (d == 0) return 0;
  double h;
  if (mx == r)
    h = 60.0 * std::fmod((g - b) / d, 6.0);
  else if (mx == g)
    h = 60.0 * ((b - r) / d + 2.0);
  else
    h = 60.0 * ((r - g) / d + 4.0);
  // fmod keeps the sign of its first operand, so a red with more blue than green comes out
  // negative: 0xFFC2457E gives 60 * (69 - 126) / 125 = -27.4, which becomes 332.6.
  return h < 0 ? h + 360.0 : h;
}

struct PresetColours {
  const char* name;
  QRgb primary;
  QRgb accent;
};

// The first row is what byKey() falls back to, so it has to stay first. Names are matched with
// their case.
constexpr PresetColours kPresets[] = {
    {"restaurant", 0xFF0B2265, 0xFFEA580C}, {"salon", 0xFF5B3A7A, 0xFFC2457E},
    {"pharmacy", 0xFF0F766E, 0xFF0E9F6E},   {"butcher", 0xFF7A1F2B, 0xFFB7791F},
    {"grocery", 0xFF2F7D32, 0xFFA77D00},    {"fashion", 0xFF18181B, 0xFFEA580C},
    {"electronics", 0xFF1D4ED8, 0xFF0891B2}, {"retail", 0xFF0B2265, 0xFFEA580C},
};

}  // namespace

QRgb PosThemeData::chrome() const {
  // Tested before isDark(), which is true for "black" as well.
  if (isBlack()) return 0xFF111111;
  if (isDark()) return 0xFF0E1424;
  return themecolor::kWhite;
}

QRgb PosThemeData::darkButton() const {
  if (salonButtonThemeAvailable && salonButtonThemeEnabled) {
    const double h = hslHue(buttonPrimary);
    // The first range wraps around red at 0 degrees. The salon primary 0xFF5B3A7A has hue 270.9
    // and takes the second colour; its accent 0xFFC2457E, at 332.6, would take the first.
    return (h >= 300 || h < 20) ? 0xFFF9A8D4 : 0xFFE9D5FF;
  }
  return themecolor::kWhite;
}

QRgb PosThemeData::darkOnButton() const {
  if (salonButtonThemeAvailable && salonButtonThemeEnabled) {
    const double h = hslHue(buttonPrimary);
    // Splits the hue as darkButton() does; the two limits have to change together or the text is
    // paired with the wrong fill.
    return (h >= 300 || h < 20) ? 0xFF4A0D2B : 0xFF3B1D5A;
  }
  return themecolor::kNavy;
}

bool PosThemeData::headerShowsStoreName() const {
  return showName && (logoMode == QLatin1String("none") || nameModeSet);
}

PosThemeData PosThemeData::fromJson(const json& doc) {
  static const json kEmpty = json::object();
  const json& d = doc.is_object() ? doc : kEmpty;

  // Only an explicit false locks the theme, and an explicit true in "can_customize" lifts it. A
  // document with neither flag is not locked.
  const bool locked = isExactly(d, "custom_theme_available", false) && !isExactly(d, "can_customize", true);

  QString presetName = QStringLiteral("restaurant");
  const char* order[2] = {"preset", "vertical_preset"};
  // A locked theme looks at "vertical_preset" first and takes "preset" only if that is missing or
  // null.
  if (locked) std::swap(order[0], order[1]);
  for (const char* key : order) {
    const json* v = posThemeDataMember(d, key);
    if (v && !v->is_null()) {
      presetName = asText(*v);
      break;
    }
  }
  const PosThemeData p = PosThemePresets::byKey(presetName);

  PosThemeData t;
  // Keeps the name as sent even when byKey() did not know it: "bakery" stays "bakery" but wears
  // the restaurant colours.
  t.preset = presetName;
  if (locked) {
    t.primary = p.primary;
    t.accent = p.accent;
    t.background = p.background;
    t.onPrimary = PosThemePresets::bestOn(t.primary);
    t.onAccent = PosThemePresets::bestOn(t.accent);
  } else {
    auto colour = [&](const char* key, QRgb fallback) {
      const json* v = posThemeDataMember(d, key);
      return v ? parseHex(*v).value_or(fallback) : fallback;
    };
    t.primary = colour("primary", p.primary);
    t.accent = colour("accent", p.accent);
    t.background = colour("background", p.background);
    // The fallback is worked out from t.primary, which must be settled before this line; the
    // accent pair follows the same order.
    t.onPrimary = colour("on_primary", PosThemePresets::bestOn(t.primary));
    t.onAccent = colour("on_accent", PosThemePresets::bestOn(t.accent));
  }

  // A boolean "mode_set" decides alone. Without one, an "updated_at" that is null or blank means
  // no mode was chosen, while a missing "updated_at" counts as chosen, so a document with just
  // "mode": "dark" is dark.
  if (const json* ms = posThemeDataMember(d, "mode_set"); ms && ms->is_boolean()) {
    t.modeSet = ms->get<bool>();
  } else if (const json* u = posThemeDataMember(d, "updated_at");
             u && (u->is_null() || (u->is_string() && QString::fromStdString(u->get<std::string>()).trimmed().isEmpty()))) {
    t.modeSet = false;
  } else {
    t.modeSet = true;
  }
  t.mode = QStringLiteral("light");
  if (t.modeSet) {
    // " Dark " is accepted as "dark", unlike "logo_mode" below, which must match exactly.
    const QString m = posThemeDataText(d, "mode").value_or(QString()).trimmed().toLower();
    if (m == QLatin1String("dark") || m == QLatin1String("black")) t.mode = m;
  }

  static const QStringList kLogoModes{"store", "icon", "none"};
  const QString logoMode = posThemeDataText(d, "logo_mode").value_or(QString());
  t.logoMode = kLogoModes.contains(logoMode) ? logoMode : QStringLiteral("store");

  const json* sn = posThemeDataMember(d, "show_name");
  t.showName = (sn && sn->is_boolean()) ? sn->get<bool>() : true;
  t.nameModeSet = isExactly(d, "name_mode_set", true);

  t.logoUrl = address(d, "logo_url");
  t.iconUrl = address(d, "icon_url");
  t.iconDarkUrl = address(d, "icon_dark_url");

  t.canCustomize = isExactly(d, "can_customize", true) || isExactly(d, "custom_theme_available", true);

  if (locked && isExactly(d, "salon_button_theme_enabled", true)) {
    t.buttonPrimary = t.primary;
    t.buttonOnPrimary = PosThemePresets::bestOn(t.primary);
  } else {
    const json* bp = posThemeDataMember(d, "button_primary");
    const json* bop = posThemeDataMember(d, "button_on_primary");
    // The fallback is navy, not the preset's primary; only the locked branch above takes the
    // button fill from the preset.
    t.buttonPrimary = bp ? parseHex(*bp).value_or(themecolor::kNavy) : themecolor::kNavy;
    t.buttonOnPrimary = bop ? parseHex(*bop).value_or(themecolor::kWhite) : themecolor::kWhite;
  }
  t.salonButtonThemeAvailable = isExactly(d, "salon_button_theme_available", true);
  t.salonButtonThemeEnabled = isExactly(d, "salon_button_theme_enabled", true);
  return t;
}

// "custom_theme_available" is not written, so a locked theme read back from this text is no longer
// locked; its colours survive because they are written out in full.
json PosThemeData::toJson() const {
  json j = json::object();
  j["preset"] = preset.toStdString();
  j["primary"] = toHex(primary).toStdString();
  j["accent"] = toHex(accent).toStdString();
  j["background"] = toHex(background).toStdString();
  j["on_primary"] = toHex(onPrimary).toStdString();
  j["on_accent"] = toHex(onAccent).toStdString();
  j["mode"] = mode.toStdString();
  j["mode_set"] = modeSet;
  j["logo_mode"] = logoMode.toStdString();
  j["show_name"] = showName;
  j["name_mode_set"] = nameModeSet;
  j["logo_url"] = themeTextOrNull(logoUrl);
  j["icon_url"] = themeTextOrNull(iconUrl);
  j["icon_dark_url"] = themeTextOrNull(iconDarkUrl);
  j["can_customize"] = canCustomize;
  j["button_primary"] = toHex(buttonPrimary).toStdString();
  j["button_on_primary"] = toHex(buttonOnPrimary).toStdString();
  j["salon_button_theme_available"] = salonButtonThemeAvailable;
  j["salon_button_theme_enabled"] = salonButtonThemeEnabled;
  return j;
}

QString PosThemeData::toJsonText() const { return QString::fromStdString(toJson().dump()); }

PosThemeData PosThemeData::withMode(const QString& m) const {
  if (m == mode) return *this;
  PosThemeData copy = *this;
  // An unknown name, "store" included, gives "light". modeSet is copied unchanged.
  copy.mode = (m == QLatin1String("dark") || m == QLatin1String("black")) ? m : QStringLiteral("light");
  return copy;
}

std::optional<QRgb> PosThemeData::parseHex(const json& value) {
  if (!value.is_string()) return std::nullopt;
  QString s = QString::fromStdString(value.get<std::string>()).trimmed();
  if (s.startsWith('#')) s.remove(0, 1);
  if (s.size() != 6) return std::nullopt;
  for (QChar c : s) {
    // Refuses signs and prefixes before toUInt() sees them: "+12345" has six characters too.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return std::nullopt;
  }
  bool ok = false;
  const uint rgb = s.toUInt(&ok, 16);
  if (!ok) return std::nullopt;
  return 0xFF000000u | rgb;
}

QString PosThemeData::toHex(QRgb color) {
  // Padding to six digits keeps leading zeros: 0xFF0B2265 gives "#0B2265", not "#B2265".
  return QStringLiteral("#%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

// Because toHex() drops alpha, colours that differ in alpha alone compare equal.
bool PosThemeData::operator==(const PosThemeData& other) const { return toJsonText() == other.toJsonText(); }

// Hashes the text that operator== compares, so equal themes have equal hashes.
size_t qHash(const PosThemeData& theme, size_t seed) { return ::qHash(theme.toJsonText(), seed); }

PosThemeData PosThemePresets::byKey(const QString& name) {
  const PresetColours* found = &kPresets[0];
  for (const auto& p : kPresets) {
    if (name == QLatin1String(p.name)) found = &p;
  }
  // Members not set below keep the struct's defaults: light mode, modeSet false and a navy button,
  // whichever preset was asked for.
  PosThemeData t;
  t.preset = QLatin1String(found->name);
  t.primary = found->primary;
  t.accent = found->accent;
  t.background = themecolor::kWhite;
  t.onPrimary = bestOn(found->primary);
  t.onAccent = bestOn(found->accent);
  return t;
}

// Tells a known name from one that byKey() would quietly replace.
bool PosThemePresets::has(const QString& name) {
  return std::any_of(std::begin(kPresets), std::end(kPresets),
                     [&](const PresetColours& p) { return name == QLatin1String(p.name); });
}

double PosThemePresets::relativeLuminance(QRgb c) {
  auto lin = [](int channel) {
    const double v = channel / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so black gives 0 and white gives 1.
  return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

double PosThemePresets::contrast(QRgb a, QRgb b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  // Dividing the lighter by the darker makes the argument order irrelevant, and 0.05 keeps black
  // from dividing by zero: white on black is 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb PosThemePresets::bestOn(QRgb color) {
  // For 0xFFEA580C white reaches about 3.6 and kInk900 about 5.0, so the dark ink wins.
  return contrast(color, themecolor::kWhite) >= contrast(color, themecolor::kInk900) ? themecolor::kWhite
                                                                                      : themecolor::kInk900;
}

}  // namespace vel
