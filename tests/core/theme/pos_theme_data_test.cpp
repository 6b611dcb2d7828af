/*
 * Checks how a theme document becomes a PosThemeData and goes back to JSON. The document tests
 * send JSON text through read() into fromJson and compare the resolved fields, while others set
 * fields by hand or call PosThemePresets directly. Resolution picks a preset, decides whether the
 * document's own colours count, then derives on-colours and button colours from the result. Preset
 * colours are written out as literals in several tests, so changing one in the table means
 * changing it in each of those places.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/theme/pos_theme_data.h"

namespace {

using json = nlohmann::ordered_json;
using vel::PosThemeData;
using vel::PosThemePresets;

// json::parse throws on malformed text, so the documents here must be valid JSON; only their shape
// and value types may be wrong.
PosThemeData read(const char* text) { return PosThemeData::fromJson(json::parse(text)); }

// The lock needs a boolean false in custom_theme_available and no can_customize true. Locked,
// vertical_preset comes before preset and the given primary is dropped; unlocked, preset comes
// first and "#123456" is used.
TEST(PosThemeDataTest, LockRule) {
  struct Case {
    const char* name;
    const char* doc;
    QString preset;
    // QRgb is laid out as 0xAARRGGBB, so a six-digit colour from a document is expected with FF in
    // front.
    QRgb primary;
  };
  const Case cases[] = {
      {"locked: preset colours, vertical_preset first",
       R"({"custom_theme_available": false, "vertical_preset": "salon", "preset": "pharmacy", "primary": "#123456"})",
       "salon", 0xFF5B3A7A},
      {"can_customize unlocks",
       R"({"custom_theme_available": false, "can_customize": true, "vertical_preset": "salon", "preset": "pharmacy", "primary": "#123456"})",
       "pharmacy", 0xFF123456},
      {"no custom_theme_available: never locked",
       R"({"vertical_preset": "salon", "preset": "pharmacy", "primary": "#123456"})", "pharmacy", 0xFF123456},
      {"custom_theme_available as text false does not lock",
       R"({"custom_theme_available": "false", "preset": "pharmacy", "primary": "#123456"})", "pharmacy", 0xFF123456},
      {"locked without vertical_preset takes preset",
       R"({"custom_theme_available": false, "preset": "grocery", "primary": "#123456"})", "grocery", 0xFF2F7D32},
      {"null preset is absent", R"({"preset": null, "vertical_preset": "butcher"})", "butcher", 0xFF7A1F2B},
      {"unknown preset keeps its name, restaurant colours", R"({"preset": "bakery"})", "bakery", 0xFF0B2265},
      {"numeric preset converted to text", R"({"preset": 7})", "7", 0xFF0B2265},
      {"empty document", R"({})", "restaurant", 0xFF0B2265},
  };
  for (const auto& c : cases) {
    const PosThemeData t = read(c.doc);
    EXPECT_EQ(t.preset, c.preset) << c.name;
    EXPECT_EQ(t.primary, c.primary) << c.name;
  }
}

TEST(PosThemeDataTest, LockedOnColoursAreBestOnEvenWhenGiven) {
  const auto t = read(R"({"custom_theme_available": false, "preset": "restaurant", "on_primary": "#00FF00", "on_accent": "#00FF00"})");
  EXPECT_EQ(t.onPrimary, 0xFFFFFFFFu);
  EXPECT_EQ(t.onAccent, 0xFF111827u);
  const auto open = read(R"({"primary": "#FFFFFF", "on_accent": "zz"})");
  EXPECT_EQ(open.onPrimary, 0xFF111827u);  // best-on of the resolved primary
  EXPECT_EQ(open.onAccent, 0xFF111827u);   // invalid: best-on of the restaurant accent
}

// Surrounding spaces and one leading # are optional, and exactly six hex digits must remain. Eight
// digits are refused rather than read as alpha plus colour. "#+12345" and "# 12345" have six
// characters after the #, so a length check followed by a lenient number conversion could let them
// through.
TEST(PosThemeDataTest, ParseHexTable) {
  const std::pair<json, std::optional<QRgb>> cases[] = {
      {"#0b2265", 0xFF0B2265},  {"0B2265", 0xFF0B2265}, {"  #0B2265 ", 0xFF0B2265}, {"#aBcDeF", 0xFFABCDEF},
      {"#FF0B2265", std::nullopt}, {"##0B2265", std::nullopt}, {"#0B226", std::nullopt}, {"#0G2265", std::nullopt},
      {"", std::nullopt},       {json(nullptr), std::nullopt}, {json(0x0B2265), std::nullopt},
      {json::array({1, 2}), std::nullopt}, {"#+12345", std::nullopt}, {"# 12345", std::nullopt},
  };
  for (const auto& [in, expected] : cases) EXPECT_EQ(PosThemeData::parseHex(in), expected) << in.dump();
  // The alpha byte 0x80 is dropped and the digits come out in upper case.
  EXPECT_EQ(PosThemeData::toHex(0x800b2265), "#0B2265");
}

// A boolean mode_set decides first. Without one, updated_at does: null or blank means the mode was
// not set, while text or a missing key means it was. An unset mode reads as light whatever the
// document says; a set but unrecognised one also reads as light, yet modeSet stays true.
TEST(PosThemeDataTest, ModeAndModeSet) {
  struct Case {
    const char* doc;
    QString mode;
    bool modeSet;
  };
  const Case cases[] = {
      {R"({"mode": "BLACK ", "mode_set": true})", "black", true},
      {R"({"mode": "dark", "updated_at": null})", "light", false},
      {R"({"mode": "dark", "updated_at": "  "})", "light", false},
      {R"({"mode": "dark", "updated_at": "2026-01-01"})", "dark", true},
      {R"({"mode": "dark"})", "dark", true},
      {R"({"mode": "dark", "mode_set": false})", "light", false},
      {R"({"mode": "dark", "mode_set": "false", "updated_at": null})", "light", false},
      {R"({"mode": "navy", "mode_set": true})", "light", true},
      {R"({"mode": 1, "mode_set": true})", "light", true},
  };
  for (const auto& c : cases) {
    const auto t = read(c.doc);
    EXPECT_EQ(t.mode, c.mode) << c.doc;
    EXPECT_EQ(t.modeSet, c.modeSet) << c.doc;
  }
}

// Wrong types fall back to the default of the field: the text "false" does not hide the name, and
// the text "true" does not set nameModeSet. Addresses are trimmed, and a blank or non-text one
// becomes nullopt instead of an empty string.
TEST(PosThemeDataTest, HeaderAndAddressFields) {
  EXPECT_EQ(read(R"({"logo_mode": "banner"})").logoMode, "store");
  EXPECT_EQ(read(R"({"logo_mode": "icon"})").logoMode, "icon");
  EXPECT_TRUE(read(R"({"show_name": "false"})").showName);
  EXPECT_FALSE(read(R"({"show_name": false})").showName);
  EXPECT_FALSE(read(R"({"name_mode_set": "true"})").nameModeSet);
  const auto t = read(R"({"logo_url": "  https://x/logo.png ", "icon_url": "  ", "icon_dark_url": 5})");
  EXPECT_EQ(t.logoUrl, QString("https://x/logo.png"));
  EXPECT_EQ(t.iconUrl, std::nullopt);
  EXPECT_EQ(t.iconDarkUrl, std::nullopt);

  // Builds a theme by hand so that the header rule is tested apart from parsing. showName false
  // hides the name outright; otherwise it shows when there is no logo or when nameModeSet is true.
  auto header = [](bool show, const char* logo, bool nameSet) {
    PosThemeData t;
    t.showName = show, t.logoMode = logo, t.nameModeSet = nameSet;
    return t.headerShowsStoreName();
  };
  EXPECT_FALSE(header(false, "none", true));
  EXPECT_TRUE(header(true, "none", false));
  EXPECT_TRUE(header(true, "store", true));
  EXPECT_FALSE(header(true, "store", false));
}

// Button colours obey the same lock as the theme colours: the locked salon gets its preset primary
// although the document enables the button theme and gives black.
TEST(PosThemeDataTest, ButtonsAndSalonRule) {
  const auto salon = read(
      R"({"custom_theme_available": false, "preset": "salon", "salon_button_theme_enabled": true, "button_primary": "#000000"})");
  EXPECT_EQ(salon.buttonPrimary, 0xFF5B3A7Au);
  EXPECT_EQ(salon.buttonOnPrimary, 0xFFFFFFFFu);
  // Enabled and available are separate flags. Only the first is given here, so it alone reads
  // true, and the black button is still accepted because nothing locks the document. The bad
  // on-colour is replaced by the best one for black, which is white.
  const auto open = read(R"({"salon_button_theme_enabled": true, "button_primary": "#000000", "button_on_primary": "bad"})");
  EXPECT_EQ(open.buttonPrimary, 0xFF000000u);
  EXPECT_EQ(open.buttonOnPrimary, 0xFFFFFFFFu);
  EXPECT_TRUE(open.salonButtonThemeEnabled);
  EXPECT_FALSE(open.salonButtonThemeAvailable);
  // Without a button colour the button takes the theme's primary, here that of the restaurant
  // preset.
  EXPECT_EQ(read(R"({})").buttonPrimary, 0xFF0B2265u);
  EXPECT_TRUE(read(R"({"custom_theme_available": true})").canCustomize);
  EXPECT_FALSE(read(R"({"can_customize": 1})").canCustomize);
}

// In the dark modes the button colour depends on the hue of buttonPrimary. For 0xFF5B3A7A blue is
// the largest channel, so the hue is 240 + 60 * (91 - 58) / (122 - 58), about 271, which gives the
// violet pair.
TEST(PosThemeDataTest, DarkButtonByHue) {
  PosThemeData t;
  t.salonButtonThemeAvailable = t.salonButtonThemeEnabled = true;
  t.buttonPrimary = 0xFF5B3A7A;  // hue ~271
  EXPECT_EQ(t.darkButton(), 0xFFE9D5FFu);
  EXPECT_EQ(t.darkOnButton(), 0xFF3B1D5Au);
  t.buttonPrimary = 0xFFC2457E;  // hue ~333
  EXPECT_EQ(t.darkButton(), 0xFFF9A8D4u);
  EXPECT_EQ(t.darkOnButton(), 0xFF4A0D2Bu);
  // Red hues wrap at 360, so the pink range continues from 0 upwards and ends somewhere between
  // this case and the next. A plain lower-bound test on the hue would miss it.
  t.buttonPrimary = 0xFFFF3300;  // hue 12: pink side of the wrap
  EXPECT_EQ(t.darkButton(), 0xFFF9A8D4u);
  t.buttonPrimary = 0xFFFF5500;  // hue 20: not pink
  EXPECT_EQ(t.darkButton(), 0xFFE9D5FFu);
  // Availability alone is not enough: with the theme disabled the button falls back to white with
  // 0xFF0B2265 on it.
  t.salonButtonThemeEnabled = false;
  EXPECT_EQ(t.darkButton(), 0xFFFFFFFFu);
  EXPECT_EQ(t.darkOnButton(), 0xFF0B2265u);
}

// withMode returns a changed copy and leaves its source as it was, so calls can start from the
// same theme. A mode outside the known ones turns into light.
TEST(PosThemeDataTest, ChromeAndWithMode) {
  PosThemeData t;
  EXPECT_EQ(t.chrome(), 0xFFFFFFFFu);
  EXPECT_EQ(t.withMode("dark").chrome(), 0xFF0E1424u);
  EXPECT_EQ(t.withMode("black").chrome(), 0xFF111111u);
  EXPECT_EQ(t.withMode("sepia").mode, "light");
  EXPECT_TRUE(t.withMode("black").isDark());
  const auto b = t.withMode("black");
  EXPECT_EQ(b.withMode("dark").mode, "dark");
  EXPECT_EQ(b.withMode("dark").primary, b.primary);
}

TEST(PosThemeDataTest, ToJsonOrderRoundTripAndEquality) {
  const auto t = read(R"({"preset": "salon", "primary": "#112233", "mode": "black", "logo_url": " u ",
                          "custom_theme_available": true, "updated_at": "x", "vertical_preset": "y"})");
  // The ordered_json alias keeps keys as inserted; plain nlohmann::json would sort them and the
  // order check below would say nothing about toJson.
  const json j = t.toJson();
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  const std::vector<std::string> expected{"preset", "primary", "accent", "background", "on_primary", "on_accent", "mode",
                                          "mode_set", "logo_mode", "show_name", "name_mode_set", "logo_url",
                                          "icon_url", "icon_dark_url", "can_customize", "button_primary",
                                          "button_on_primary", "salon_button_theme_available",
                                          "salon_button_theme_enabled"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(j["primary"], "#112233");
  // Missing addresses are written as null, not left out. That also matters for this lookup, since
  // operator[] on a const json requires the key to exist.
  EXPECT_TRUE(j["icon_url"].is_null());
  // custom_theme_available, updated_at and vertical_preset are not written, so can_customize and
  // mode_set must carry their effect. Without mode_set and can_customize in the output, the reread
  // theme could resolve differently.
  EXPECT_EQ(PosThemeData::fromJson(j), t);  // the cached document reads back the same
  EXPECT_EQ(qHash(PosThemeData::fromJson(j)), qHash(t));
  EXPECT_NE(t.withMode("light"), t);
}

// Besides not throwing, reading must end in one of the three modes and give a theme that can be
// serialised again.
TEST(PosThemeDataTest, HostileDocumentsNeverThrow) {
  const char* docs[] = {
      R"(null)", R"([])", R"("text")", R"(42)",
      R"({"preset": {"a": 1}, "vertical_preset": [1], "primary": {}, "accent": [], "background": true,
          "on_primary": 1.5, "on_accent": null, "mode": ["dark"], "mode_set": null, "logo_mode": {},
          "show_name": null, "name_mode_set": [], "logo_url": {}, "icon_url": [], "icon_dark_url": true,
          "can_customize": "yes", "custom_theme_available": null, "button_primary": 1,
          "button_on_primary": {}, "salon_button_theme_available": "true", "salon_button_theme_enabled": 1,
          "updated_at": 5})",
      R"({"custom_theme_available": false, "vertical_preset": null, "preset": null, "salon_button_theme_enabled": true})",
  };
  for (const char* d : docs) {
    PosThemeData t;
    EXPECT_NO_THROW(t = read(d)) << d;
    EXPECT_EQ(t.mode == "light" || t.mode == "dark" || t.mode == "black", true);
    EXPECT_NO_THROW((void)t.toJson().dump());
  }
  // Index 4 is the object with a wrong type in nearly every field; a document inserted before it
  // would shift this index.
  const auto messy = read(docs[4]);
  // A preset that is not text is kept as its compact JSON text. No preset has that name, so the
  // colours are those of restaurant.
  EXPECT_EQ(messy.preset, "{\"a\":1}");
  EXPECT_EQ(messy.primary, 0xFF0B2265u);
  EXPECT_EQ(messy.mode, "light");
  EXPECT_TRUE(messy.showName);
  EXPECT_FALSE(messy.canCustomize);
  EXPECT_FALSE(messy.salonButtonThemeEnabled);
}

// Restaurant and retail share their colours, so only the preset check tells these two rows apart.
TEST(PosThemePresetsTest, PresetTable) {
  struct Row {
    const char* name;
    QRgb primary, accent, onPrimary, onAccent;
  };
  const Row rows[] = {
      {"restaurant", 0xFF0B2265, 0xFFEA580C, 0xFFFFFFFF, 0xFF111827},
      {"salon", 0xFF5B3A7A, 0xFFC2457E, 0xFFFFFFFF, 0xFFFFFFFF},
      {"pharmacy", 0xFF0F766E, 0xFF0E9F6E, 0xFFFFFFFF, 0xFF111827},
      {"butcher", 0xFF7A1F2B, 0xFFB7791F, 0xFFFFFFFF, 0xFF111827},
      {"grocery", 0xFF2F7D32, 0xFFA77D00, 0xFFFFFFFF, 0xFF111827},
      {"fashion", 0xFF18181B, 0xFFEA580C, 0xFFFFFFFF, 0xFF111827},
      {"electronics", 0xFF1D4ED8, 0xFF0891B2, 0xFFFFFFFF, 0xFF111827},
      {"retail", 0xFF0B2265, 0xFFEA580C, 0xFFFFFFFF, 0xFF111827},
  };
  for (const auto& r : rows) {
    const auto p = PosThemePresets::byKey(r.name);
    EXPECT_EQ(p.preset, r.name);
    EXPECT_EQ(p.primary, r.primary) << r.name;
    EXPECT_EQ(p.accent, r.accent) << r.name;
    EXPECT_EQ(p.onPrimary, r.onPrimary) << r.name;
    EXPECT_EQ(p.onAccent, r.onAccent) << r.name;
    EXPECT_EQ(p.background, 0xFFFFFFFFu);
    EXPECT_EQ(p.mode, "light");
    EXPECT_FALSE(p.modeSet);
    EXPECT_FALSE(p.canCustomize);
  }
  // byKey answers an unknown key with restaurant, name included, whereas fromJson keeps the
  // unknown name and borrows only the colours.
  const auto unknown = PosThemePresets::byKey("bakery");
  EXPECT_EQ(unknown.preset, "restaurant");
  EXPECT_EQ(unknown.primary, 0xFF0B2265u);
}

// Contrast is (lighter + 0.05) / (darker + 0.05) over relative luminance, so black and white give
// 1.05 / 0.05 = 21 in either order and equal colours give 1.
TEST(PosThemePresetsTest, ContrastAndBestOn) {
  EXPECT_NEAR(PosThemePresets::contrast(0xFF000000, 0xFFFFFFFF), 21.0, 1e-9);
  EXPECT_NEAR(PosThemePresets::contrast(0xFFFFFFFF, 0xFF000000), 21.0, 1e-9);
  EXPECT_DOUBLE_EQ(PosThemePresets::contrast(0xFF0B2265, 0xFF0B2265), 1.0);
  EXPECT_EQ(PosThemePresets::bestOn(0xFF000000), 0xFFFFFFFFu);
  EXPECT_EQ(PosThemePresets::bestOn(0xFFFFFFFF), 0xFF111827u);
  EXPECT_EQ(PosThemePresets::bestOn(0xFFFACC15), 0xFF111827u);
  // Alpha plays no part.
  EXPECT_DOUBLE_EQ(PosThemePresets::contrast(0x00FFFFFF, 0xFF000000), 21.0);
}

}  // namespace
