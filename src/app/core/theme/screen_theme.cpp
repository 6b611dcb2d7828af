/*
 * Turns a store theme into the colours, borders and text styles that screens are drawn with.
 * posMaterialTheme() picks the dark or the light builder: the dark one reads mostly from a theme
 * palette, the light one mostly from a scheme generated out of the primary colour. Both begin
 * their scheme with ColorScheme::fromSeedLight(), which takes the seed to HSL and reads its roles
 * off a few palettes at fixed tones. The finished values leave as variant maps for QML, and lerp()
 * blends two schemes role by role.
 */
#include "core/theme/screen_theme.h"

#include <QtGui/QColor>

#include <algorithm>
#include <cmath>

#include "core/theme/color_manager.h"
#include "core/theme/pos_theme_data.h"

namespace vel {
namespace {

// QRgb is laid out as 0xAARRGGBB, so the leading FF makes these opaque; a constant without it
// would be fully transparent.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kNavy = 0xFF0B2265;

// A hue and saturation held fixed while only the lightness varies. The hue may lie past 360,
// because colorFromHsl() wraps it.
struct Palette {
  double hue;
  double saturation;
  // tone(40) asks for lightness 0.40. Tones 0 and 100 come out pure black and white whatever the
  // hue, since no chroma is left there.
  QRgb tone(double t) const { return colorFromHsl(hue, saturation, std::clamp(t, 0.0, 100.0) / 100.0); }
};

// fromRgba() keeps the alpha byte, which the plain QColor(QRgb) constructor ignores; without it
// the transparent fills and the focus colours would turn opaque.
QColor qc(QRgb c) { return QColor::fromRgba(c); }

// The roles in one place, for the map and the blend.
template <class F>
void forEachRole(ColorScheme& s, F&& f) {
  // A role missing here would be absent from the map, and lerp() would leave it at its starting
  // colour. The comma operator runs the calls left to right, so two walks visit the roles in the
  // same order, which lerp() relies on. `dark` is no colour, so both callers handle it themselves.
  f("primary", s.primary), f("onPrimary", s.onPrimary), f("primaryContainer", s.primaryContainer),
      f("onPrimaryContainer", s.onPrimaryContainer), f("secondary", s.secondary), f("onSecondary", s.onSecondary),
      f("secondaryContainer", s.secondaryContainer), f("onSecondaryContainer", s.onSecondaryContainer),
      f("tertiary", s.tertiary), f("onTertiary", s.onTertiary), f("tertiaryContainer", s.tertiaryContainer),
      f("onTertiaryContainer", s.onTertiaryContainer), f("error", s.error), f("onError", s.onError),
      f("errorContainer", s.errorContainer), f("onErrorContainer", s.onErrorContainer), f("surface", s.surface),
      f("onSurface", s.onSurface), f("onSurfaceVariant", s.onSurfaceVariant),
      f("surfaceContainerLowest", s.surfaceContainerLowest), f("surfaceContainerLow", s.surfaceContainerLow),
      f("surfaceContainer", s.surfaceContainer), f("surfaceContainerHigh", s.surfaceContainerHigh),
      f("surfaceContainerHighest", s.surfaceContainerHighest), f("surfaceDim", s.surfaceDim),
      f("surfaceBright", s.surfaceBright), f("outline", s.outline), f("outlineVariant", s.outlineVariant),
      f("inverseSurface", s.inverseSurface), f("onInverseSurface", s.onInverseSurface),
      f("inversePrimary", s.inversePrimary), f("surfaceTint", s.surfaceTint), f("shadow", s.shadow),
      f("scrim", s.scrim);
}

// Overrides a generated light scheme with the palette's colours. Roles not assigned here, such as
// the tertiary group, the error container and inversePrimary, keep their light-ramp tones.
ColorScheme darkScheme(const PosThemeData& t, const ThemePalette& p) {
  ColorScheme s = ColorScheme::fromSeedLight(t.primary);  // roles the dark theme leaves open
  s.dark = true;
  s.primary = t.darkButton();
  s.onPrimary = t.darkOnButton();
  s.secondary = t.accent;
  s.onSecondary = t.onAccent;
  // The same red is written out again for the error borders in darkTheme(); change them together.
  s.error = 0xFFFCA5A5;
  s.onError = kNavy;
  s.surface = p.surface;
  s.onSurface = p.ink;
  s.primaryContainer = p.border;
  s.onPrimaryContainer = p.ink;
  // The five container steps share three palette colours: canvas for the lowest, surface for the
  // middle three, field for the highest.
  s.surfaceContainerLowest = p.canvas;
  s.surfaceContainerLow = p.surface;
  s.surfaceContainer = p.surface;
  s.surfaceContainerHigh = p.surface;
  s.surfaceContainerHighest = p.field;
  s.surfaceDim = p.canvas;
  s.surfaceBright = p.surface;
  s.onSurfaceVariant = p.mutedInk;
  s.outline = p.border;
  s.outlineVariant = p.border;
  s.inverseSurface = p.ink;
  s.onInverseSurface = kNavy;
  // Zero alpha replaces the primary that fromSeedLight() put here, so a tint drawn with it adds no
  // colour.
  s.surfaceTint = 0x00000000;
  return s;
}

PosScreenTheme darkTheme(const PosThemeData& t) {
  const ThemePalette& p = ThemePalettes::forTheme(t);
  // The bare QRgb members have no initialiser and hold garbage until assigned. A new one needs a
  // value in both builders, or in posMaterialTheme() as the segmented button colours have. Members
  // with a default, such as fieldRadius and the button heights, are left at it.
  PosScreenTheme th;
  th.dark = true;
  th.scheme = darkScheme(t, p);
  th.primaryColor = t.darkButton();
  th.focusColor = withOpacity(p.focusRing, 0.20);
  th.scaffoldBackground = p.canvas;
  th.canvasColor = p.surface;
  th.cardColor = p.surface;
  th.dividerColor = p.border;
  th.hintColor = p.mutedInk;
  th.disabledColor = withOpacity(p.mutedInk, 0.60);
  th.iconColor = p.ink;
  th.appBarBackground = p.canvas;
  th.appBarForeground = p.ink;
  th.dialogBackground = p.surface;
  th.dialogTitle = TextStyleToken{AppFonts::interFamilies(), 20, 800, 1.0, std::nullopt, p.ink};
  th.dialogContent = TextStyleToken{AppFonts::interFamilies(), 15, 400, 1.0, std::nullopt, p.mutedInk};
  th.sheetBackground = p.surface;
  th.sheetMaxWidth = 840;
  th.popupBackground = p.surface;
  th.popupText = p.ink;
  th.listTileColor = p.ink;
  th.chipBackground = p.field;
  // White marks the selected state throughout this theme, so whatever sits on it (checkmark,
  // secondary label, switch thumb) is navy to stay visible.
  th.chipSelected = kWhite;
  th.chipCheckmark = kNavy;
  th.chipOutline = p.border;
  th.chipLabel = p.ink;
  th.chipSecondaryLabel = kNavy;
  th.fieldFilled = true;
  th.fieldFill = p.field;
  th.fieldLabelColor = p.mutedInk;
  // Colour tells an error from a normal field and width tells focus: 1 at rest, 2 when focused, so
  // a focused error field still differs from an unfocused one.
  th.fieldEnabledBorder = {p.fieldBorder, 1};
  th.fieldFocusedBorder = {p.focusRing, 2};
  th.fieldErrorBorder = {0xFFFCA5A5, 1};
  th.fieldFocusedErrorBorder = {0xFFFCA5A5, 2};
  th.switchThumbOn = kNavy;
  th.switchThumbOff = p.mutedInk;
  th.switchTrackOn = kWhite;
  th.switchTrackOff = p.field;
  th.switchTrackOutline = p.border;
  th.checkboxFillSelected = kWhite;
  // Transparent, so an unchecked box shows only its side and the background behind it.
  th.checkboxFillUnselected = 0x00000000;
  th.checkboxCheck = kNavy;
  th.checkboxSide = {p.mutedInk, 1.5};
  th.radioColor = kWhite;
  th.progressColor = kWhite;
  th.progressTrack = p.border;
  th.textButtonText = kWhite;
  th.outlinedButtonText = kWhite;
  th.outlinedButtonSide = {p.fieldBorder, 1.5};
  // The colour in this token repeats filledButtonForeground. toVariantMap() exports only the
  // token's font, so QML gets the text colour from the foreground entry.
  th.filledButtonText = TextStyleToken{AppFonts::interFamilies(), 18, 700, 1.0, std::nullopt, t.darkOnButton()};
  th.filledButtonFill = t.darkButton();
  th.filledButtonForeground = t.darkOnButton();
  th.tabIndicator = kWhite;
  th.tabSelectedLabel = kWhite;
  th.tabUnselectedLabel = p.mutedInk;
  th.tabDivider = p.border;
  th.navigationRailBackground = p.canvas;
  // Any dark theme that is not black gets the navy tokens.
  th.tokens = t.isBlack() ? AppTokens::black(t) : AppTokens::navy(t);
  return th;
}

// Values the light theme fixes, and Material 3's defaults from the scheme for
// the rest.
PosScreenTheme lightTheme(const PosThemeData& t) {
  PosScreenTheme th;
  ColorScheme s = ColorScheme::fromSeedLight(t.primary);
  // The ramp moved primary to tone 40, whatever the seed's own lightness; this puts the store's
  // exact colour back, with the text colour chosen for it. The containers stay as generated.
  s.primary = t.primary;
  s.onPrimary = t.onPrimary;
  s.onSecondary = kWhite;
  // The ramp's error is this red moved to lightness 0.40; its own is (185 + 28) / 2 / 255 = 0.418,
  // so the assignment restores the exact shade.
  s.error = 0xFFB91C1C;
  th.scheme = s;
  th.primaryColor = t.primary;
  // The same orange as the focused field border below, here at 16% opacity.
  th.focusColor = withOpacity(0xFFC2410C, 0.16);
  // Page background, cards and dividers use the theme's named colours, while most other values
  // come from the scheme `s`, which must have its overrides before it is read.
  const ColorManager colors(t);
  th.scaffoldBackground = colors.bgLightColor();
  th.canvasColor = s.surface;
  th.cardColor = colors.surfaceColor();
  th.dividerColor = colors.mediumGreyColor();
  th.hintColor = s.onSurfaceVariant;
  th.disabledColor = withOpacity(s.onSurface, 0.38);
  th.iconColor = s.onSurface;
  th.appBarBackground = s.surface;
  th.appBarForeground = s.onSurface;
  th.dialogBackground = s.surfaceContainerHigh;
  // Line heights are factors of the font size: 24 x 1.33 is about 32 here, and 14 x 1.43 about 20
  // for the content.
  th.dialogTitle = TextStyleToken{AppFonts::interFamilies(), 24, 400, 1.33, std::nullopt, s.onSurface};
  th.dialogContent = TextStyleToken{AppFonts::interFamilies(), 14, 400, 1.43, 0.25, s.onSurfaceVariant};
  th.sheetBackground = s.surfaceContainerLow;
  th.sheetMaxWidth = 640;
  th.popupBackground = s.surfaceContainer;
  th.popupText = s.onSurface;
  th.listTileColor = s.onSurface;
  th.chipBackground = 0x00000000;
  th.chipSelected = s.secondaryContainer;
  th.chipCheckmark = s.onSecondaryContainer;
  th.chipOutline = s.outline;
  th.chipLabel = s.onSurfaceVariant;
  th.chipSecondaryLabel = s.onSecondaryContainer;
  th.fieldFilled = false;
  // Set even though fieldFilled is false, because toVariantMap() reads it regardless.
  th.fieldFill = s.surfaceContainerHighest;
  th.fieldLabelColor = s.onSurfaceVariant;
  th.fieldEnabledBorder = {0xFF8792A8, 1};
  th.fieldFocusedBorder = {0xFFC2410C, 2};
  th.fieldErrorBorder = {0xFFB91C1C, 1};
  th.fieldFocusedErrorBorder = {0xFFB91C1C, 2};
  th.switchThumbOn = s.onPrimary;
  th.switchThumbOff = s.outline;
  th.switchTrackOn = s.primary;
  th.switchTrackOff = s.surfaceContainerHighest;
  th.switchTrackOutline = s.outline;
  th.checkboxFillSelected = s.primary;
  th.checkboxFillUnselected = 0x00000000;
  th.checkboxCheck = s.onPrimary;
  th.checkboxSide = {s.onSurfaceVariant, 2};
  th.radioColor = s.primary;
  th.progressColor = s.primary;
  th.progressTrack = s.secondaryContainer;
  th.textButtonText = s.primary;
  th.outlinedButtonText = s.primary;
  th.outlinedButtonSide = {0xFF8792A8, 1.5};
  th.filledButtonText = TextStyleToken{AppFonts::interFamilies(), 18, 700, 1.0, std::nullopt, s.onPrimary};
  th.filledButtonFill = s.primary;
  th.filledButtonForeground = s.onPrimary;
  th.tabIndicator = s.primary;
  th.tabSelectedLabel = s.primary;
  th.tabUnselectedLabel = s.onSurfaceVariant;
  th.tabDivider = s.outlineVariant;
  th.navigationRailBackground = s.surface;
  th.tokens = AppTokens::light(t);
  return th;
}

}  // namespace

// Ignores alpha and writes through all three pointers, so none may be null. For 0xFFB91C1C the
// channels are 185, 28, 28: lightness 0.418, saturation 157 / 213 = 0.737, hue 0.
void colorToHsl(QRgb c, double* h, double* s, double* l) {
  const double r = qRed(c) / 255.0, g = qGreen(c) / 255.0, b = qBlue(c) / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const double d = mx - mn;
  *l = (mx + mn) / 2.0;
  // A grey has no hue, and for black or white the saturation divisor below would be zero, so greys
  // leave here with hue and saturation 0.
  if (d == 0) {
    *h = 0;
    *s = 0;
    return;
  }
  *s = d / (1.0 - std::fabs(2.0 * *l - 1.0));
  double hue;
  // Exact comparison works because mx is a copy of one of the channels. With red largest and blue
  // above green the result is negative: r 1, g 0, b 0.5 gives -30, which the last line turns into
  // 330.
  if (mx == r)
    hue = 60.0 * std::fmod((g - b) / d, 6.0);
  else if (mx == g)
    hue = 60.0 * ((b - r) / d + 2.0);
  else
    hue = 60.0 * ((r - g) / d + 4.0);
  *h = hue < 0 ? hue + 360.0 : hue;
}

// The inverse of colorToHsl(), up to rounding to 8 bits; the result is always opaque.
QRgb colorFromHsl(double h, double s, double l) {
  // fmod() keeps the sign of its input, hence the second pass: -30 becomes 330, and 390 becomes
  // 30.
  h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0);
  s = std::clamp(s, 0.0, 1.0);
  l = std::clamp(l, 0.0, 1.0);
  // c is the spread between the largest and smallest channel, x the middle channel's share, and m
  // the amount added to all three to reach the lightness. Hue 30, saturation 1, lightness 0.5
  // gives c 1, x 0.5, m 0, so (255, 128, 0).
  const double c = (1.0 - std::fabs(2.0 * l - 1.0)) * s;
  const double x = c * (1.0 - std::fabs(std::fmod(h / 60.0, 2.0) - 1.0));
  const double m = l - c / 2.0;
  double r = 0, g = 0, b = 0;
  // Each 60 degree sector has its own largest and middle channel; the third stays 0 until m is
  // added. The wrap above keeps h below 360, so the last branch covers 300 to 360.
  if (h < 60) r = c, g = x;
  else if (h < 120) r = x, g = c;
  else if (h < 180) g = c, b = x;
  else if (h < 240) g = x, b = c;
  else if (h < 300) r = x, b = c;
  else r = c, b = x;
  // The clamp absorbs floating-point error at the ends, and lround() rounds to the nearest step
  // where a cast alone would cut down.
  auto ch = [&](double v) { return static_cast<int>(std::lround(std::clamp(v + m, 0.0, 1.0) * 255.0)); };
  return qRgb(ch(r), ch(g), ch(b));
}

// The seed's lightness `l` goes unused, so a light and a dark shade of one hue and saturation give
// the same scheme. A grey seed makes every seeded role grey; the error roles stay red.
ColorScheme ColorScheme::fromSeedLight(QRgb seed) {
  double h, sat, l;
  colorToHsl(seed, &h, &sat, &l);
  double eh, es, el;
  colorToHsl(0xFFB91C1C, &eh, &es, &el);
  const Palette primary{h, sat};
  // The cap applies before the halving: saturation 0.80 gives 0.15, and 0.20 gives 0.10.
  const Palette secondary{h, std::min(sat, 0.30) * 0.5};
  const Palette tertiary{h + 60.0, sat * 0.6};
  // The caps hold surfaces close to grey under a vivid seed, while a seed already below them keeps
  // its own saturation.
  const Palette neutral{h, std::min(sat, 0.06)};
  const Palette variant{h, std::min(sat, 0.14)};
  const Palette error{eh, es};

  ColorScheme s;
  s.dark = false;
  s.primary = primary.tone(40), s.onPrimary = primary.tone(100);
  s.primaryContainer = primary.tone(90), s.onPrimaryContainer = primary.tone(10);
  s.secondary = secondary.tone(40), s.onSecondary = secondary.tone(100);
  s.secondaryContainer = secondary.tone(90), s.onSecondaryContainer = secondary.tone(10);
  s.tertiary = tertiary.tone(40), s.onTertiary = tertiary.tone(100);
  s.tertiaryContainer = tertiary.tone(90), s.onTertiaryContainer = tertiary.tone(10);
  s.error = error.tone(40), s.onError = error.tone(100);
  s.errorContainer = error.tone(90), s.onErrorContainer = error.tone(10);
  s.surface = neutral.tone(98), s.onSurface = neutral.tone(10), s.onSurfaceVariant = variant.tone(30);
  s.surfaceContainerLowest = neutral.tone(100), s.surfaceContainerLow = neutral.tone(96);
  s.surfaceContainer = neutral.tone(94), s.surfaceContainerHigh = neutral.tone(92);
  s.surfaceContainerHighest = neutral.tone(90);
  s.surfaceDim = neutral.tone(87), s.surfaceBright = neutral.tone(98);
  s.outline = variant.tone(50), s.outlineVariant = variant.tone(80);
  s.inverseSurface = neutral.tone(20), s.onInverseSurface = neutral.tone(95);
  s.inversePrimary = primary.tone(80);
  // Copies the generated primary, so it must follow that assignment; a caller that later replaces
  // primary does not change the tint.
  s.surfaceTint = s.primary;
  s.shadow = kBlack, s.scrim = kBlack;
  return s;
}

QVariantMap ColorScheme::toVariantMap() const {
  QVariantMap m;
  // forEachRole() hands out mutable references, which this const method cannot give to its own
  // members.
  ColorScheme copy = *this;
  forEachRole(copy, [&](const char* name, QRgb& v) { m.insert(QLatin1String(name), qc(v)); });
  m.insert(QStringLiteral("dark"), dark);
  return m;
}

// Collects the target's colours into a list, then walks the result in the same role order, so
// index i pairs each role with its counterpart.
ColorScheme ColorScheme::lerp(const ColorScheme& other, double t) const {
  ColorScheme out = *this;
  ColorScheme b = other;
  std::vector<QRgb> to;
  forEachRole(b, [&](const char*, QRgb& v) { to.push_back(v); });
  size_t i = 0;
  forEachRole(out, [&](const char*, QRgb& v) { v = lerpColor(v, to[i++], t); });
  // A flag cannot be blended, so it switches halfway: 0.49 still reports this scheme's value, 0.5
  // the other's.
  out.dark = t < 0.5 ? dark : other.dark;
  return out;
}

// The keys are the names QML looks up, so a renamed or forgotten entry reads as undefined there
// instead of failing the build. Text styles are split into font and colour, and borders become
// nested maps. scheme, tokens and fontFallback are not included.
QVariantMap PosScreenTheme::toVariantMap() const {
  auto border = [](const BorderSpec& b) { return QVariantMap{{"color", qc(b.color)}, {"width", b.width}}; };
  return QVariantMap{
      {"dark", dark},
      {"primaryColor", qc(primaryColor)},
      {"focusColor", qc(focusColor)},
      {"scaffoldBackground", qc(scaffoldBackground)},
      {"canvasColor", qc(canvasColor)},
      {"cardColor", qc(cardColor)},
      {"dividerColor", qc(dividerColor)},
      {"hintColor", qc(hintColor)},
      {"disabledColor", qc(disabledColor)},
      {"iconColor", qc(iconColor)},
      {"appBarBackground", qc(appBarBackground)},
      {"appBarForeground", qc(appBarForeground)},
      {"dialogBackground", qc(dialogBackground)},
      {"dialogTitleFont", dialogTitle.toFont()},
      {"dialogTitleColor", qc(dialogTitle.color)},
      {"dialogContentFont", dialogContent.toFont()},
      {"dialogContentColor", qc(dialogContent.color)},
      {"sheetBackground", qc(sheetBackground)},
      {"sheetMaxWidth", sheetMaxWidth},
      {"popupBackground", qc(popupBackground)},
      {"popupText", qc(popupText)},
      {"listTileColor", qc(listTileColor)},
      {"chipBackground", qc(chipBackground)},
      {"chipSelected", qc(chipSelected)},
      {"chipCheckmark", qc(chipCheckmark)},
      {"chipOutline", qc(chipOutline)},
      {"chipLabel", qc(chipLabel)},
      {"chipSecondaryLabel", qc(chipSecondaryLabel)},
      {"fieldFilled", fieldFilled},
      {"fieldFill", qc(fieldFill)},
      {"fieldLabelColor", qc(fieldLabelColor)},
      {"fieldRadius", fieldRadius},
      {"fieldEnabledBorder", border(fieldEnabledBorder)},
      {"fieldFocusedBorder", border(fieldFocusedBorder)},
      {"fieldErrorBorder", border(fieldErrorBorder)},
      {"fieldFocusedErrorBorder", border(fieldFocusedErrorBorder)},
      {"switchThumbOn", qc(switchThumbOn)},
      {"switchThumbOff", qc(switchThumbOff)},
      {"switchTrackOn", qc(switchTrackOn)},
      {"switchTrackOff", qc(switchTrackOff)},
      {"switchTrackOutline", qc(switchTrackOutline)},
      {"checkboxFillSelected", qc(checkboxFillSelected)},
      {"checkboxFillUnselected", qc(checkboxFillUnselected)},
      {"checkboxCheck", qc(checkboxCheck)},
      {"checkboxSide", border(checkboxSide)},
      {"radioColor", qc(radioColor)},
      {"progressColor", qc(progressColor)},
      {"progressTrack", qc(progressTrack)},
      {"textButtonText", qc(textButtonText)},
      {"outlinedButtonMinHeight", outlinedButtonMinHeight},
      {"outlinedButtonText", qc(outlinedButtonText)},
      {"outlinedButtonSide", border(outlinedButtonSide)},
      {"filledButtonMinHeight", filledButtonMinHeight},
      {"filledButtonFont", filledButtonText.toFont()},
      {"filledButtonFill", qc(filledButtonFill)},
      {"filledButtonForeground", qc(filledButtonForeground)},
      {"tabIndicator", qc(tabIndicator)},
      {"tabSelectedLabel", qc(tabSelectedLabel)},
      {"tabUnselectedLabel", qc(tabUnselectedLabel)},
      {"tabDivider", qc(tabDivider)},
      {"navigationRailBackground", qc(navigationRailBackground)},
      {"segmentedSelectedFill", qc(segmentedSelectedFill)},
      {"segmentedSelectedForeground", qc(segmentedSelectedForeground)},
      {"segmentedUnselectedForeground", qc(segmentedUnselectedForeground)},
      {"segmentedSide", border(segmentedSide)},
      {"pageTransitionMs", pageTransitionMs},
  };
}

// Neither builder fills the segmented button members, so a theme is complete only once it has
// passed through here.
PosScreenTheme posMaterialTheme(const PosThemeData& t) {
  PosScreenTheme th = t.isDark() ? darkTheme(t) : lightTheme(t);
  // Segmented buttons read the named colours of the same theme.
  const ColorManager colors(t);
  th.segmentedSelectedFill = colors.buttonColor();
  th.segmentedSelectedForeground = colors.onButtonColor();
  th.segmentedUnselectedForeground = colors.inkColor();
  th.segmentedSide = {colors.fieldBorderColor(), 1};
  return th;
}

}  // namespace vel
