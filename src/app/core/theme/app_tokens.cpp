/*
 * Derives colours, text styles, fonts and the layout class from the store theme or from fixed
 * values. AppTokens::of picks one of three colour sets by mode, and lerp blends two sets. The text
 * style functions only fill in TextStyleToken values, and toFont later turns one into a QFont at a
 * given scale. registerAppFonts has to run before the family names in those tokens can find the
 * shipped faces. Apart from its remembered result, nothing here holds state of its own.
 */
#include "core/theme/app_tokens.h"

#include <QtCore/QFile>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <cmath>

#include "core/theme/color_manager.h"
#include "core/theme/pos_theme_data.h"
#include "core/theme/screen_theme.h"

namespace vel {
namespace {

QRgb mutedByMode(const PosThemeData& t) {
  // Black is tested before dark, so a black theme that also counts as dark keeps its neutral grey.
  if (t.isBlack()) return 0xFFB8B8B8;
  if (t.isDark()) return 0xFFB6C2D9;
  return 0xFF475569;
}

// A spacing of nullopt makes toFont leave the font's own letter spacing untouched, which is why it
// is passed instead of 0.
TextStyleToken inter(double size, int weight, double height, std::optional<double> spacing, QRgb color) {
  return TextStyleToken{AppFonts::interFamilies(), size, weight, height, spacing, color};
}

TextStyleToken cairo(QRgb color, double size, int weight) {
  return TextStyleToken{AppFonts::cairoFamilies(), size, weight, 1.0, std::nullopt, color};
}

}  // namespace

AppTokens AppTokens::light(const PosThemeData& t) {
  // The values are positional and follow the field order of AppTokens; since all are QRgb, a
  // swapped pair still compiles. bgLightColor gives the light page colour only for a theme that is
  // not dark, which of() ensures before calling this.
  return AppTokens{t.primary,   t.accent,   0xFF047857, 0xFFFACC15, 0xFFB91C1C, 0xFF64748B,
                   ColorManager(t).bgLightColor(), 0xFFFFFFFF, t.primary, 0xFF475569, 0xFFCBD3E1, 0xFF854D0E};
}

AppTokens AppTokens::navy(const PosThemeData& t) {
  // Only the accent comes from the theme. Canvas, surface, ink, inkMuted and border repeat the
  // values in ThemePalettes::navy(), so a change there has to be made here too; black() mirrors
  // its palette in the same way.
  return AppTokens{0xFFFFFFFF, t.accent, 0xFF34D399, 0xFFFACC15, 0xFFFCA5A5, 0xFFB6C2D9,
                   0xFF0E1424, 0xFF13224A,     0xFFF1F5F9, 0xFFB6C2D9, 0xFF2B3D6B, 0xFFFACC15};
}

AppTokens AppTokens::black(const PosThemeData& t) {
  return AppTokens{0xFFFFFFFF, t.accent, 0xFF34D399, 0xFFFACC15, 0xFFFCA5A5, 0xFFB8B8B8,
                   0xFF000000, 0xFF161616,     0xFFF5F5F5, 0xFFB8B8B8, 0xFF333333, 0xFFFACC15};
}

AppTokens AppTokens::of(const PosThemeData& t) {
  if (t.isBlack()) return black(t);
  if (t.isDark()) return navy(t);
  return light(t);
}

QRgb lerpColor(QRgb a, QRgb b, double t) {
  // Clamping t keeps each channel between its two ends, so an overshooting animation cannot spill
  // into the next channel. From 0 to 255 at 0.5 gives 127.5, rounded to 128.
  auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * std::clamp(t, 0.0, 1.0))); };
  return qRgba(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)),
               mix(qAlpha(a), qAlpha(b)));
}

// A field added to AppTokens needs its own entry here, in declaration order, or it would be zero
// in each blended set.
AppTokens AppTokens::lerp(const AppTokens& o, double t) const {
  return AppTokens{lerpColor(brand, o.brand, t),       lerpColor(accent, o.accent, t),
                   lerpColor(success, o.success, t),   lerpColor(warning, o.warning, t),
                   lerpColor(danger, o.danger, t),     lerpColor(muted, o.muted, t),
                   lerpColor(canvas, o.canvas, t),     lerpColor(surface, o.surface, t),
                   lerpColor(ink, o.ink, t),           lerpColor(inkMuted, o.inkMuted, t),
                   lerpColor(border, o.border, t),     lerpColor(warningInk, o.warningInk, t)};
}

QStringList AppFonts::interFamilies() { return {kLatin, kArabic, kCjk}; }
QStringList AppFonts::cairoFamilies() { return {kArabic, kLatin, kCjk}; }

int AppFonts::registerAppFonts() {
  // The static initialiser runs the lambda on the first call only; later calls return the same
  // count, even if some files failed then.
  static int loaded = [] {
    static const char* const kFiles[] = {
        "Inter-Regular.otf",         "Inter-Medium.otf",        "Inter-SemiBold.otf", "Inter-Bold.otf",
        "NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf",
    };
    // The QML module places its resources under its own prefix.
    static const char* const kDirs[] = {":/Velmora/assets/fonts/", ":/assets/fonts/"};
    int n = 0;
    for (const char* f : kFiles) {
      bool ok = false;
      for (const char* d : kDirs) {
        const QString path = QString::fromLatin1(d) + QString::fromLatin1(f);
        // The first directory that yields a loadable file wins, so a font present under both
        // prefixes is registered and counted once.
        if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0) {
          ok = true;
          break;
        }
      }
      if (ok)
        ++n;
      else
        qWarning("fonts: could not load %s", f);
    }
    // Screens that name the design's Arabic face get the shipped one.
    QFont::insertSubstitutions(kCairo, cairoFamilies());
    // The cast gives null without a GUI application, and the default font is then left alone. As
    // the lambda does not run again, the application object has to exist before the first call.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      QFont font = QGuiApplication::font();
      font.setFamilies(interFamilies());
      QGuiApplication::setFont(font);
    }
    return n;
  }();
  return loaded;
}

QFont TextStyleToken::toFont(double scale) const {
  QFont f;
  f.setFamilies(families);
  // Pixel sizes must be positive whole numbers: 13 at scale 1.25 is 16.25 and becomes 16, and a
  // tiny scale stops at 1. The token's line height and colour have no place in a QFont, so the
  // code that draws the text has to apply them.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(size * scale))));
  f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  if (letterSpacing) f.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing * scale);
  return f;
}

TextStyleToken TypographyScale::titleLarge(const PosThemeData& t) { return inter(18, 600, 1.27, std::nullopt, ColorManager(t).darkTextColor()); }
TextStyleToken TypographyScale::titleMedium(const PosThemeData& t) { return inter(15, 600, 1.4, std::nullopt, ColorManager(t).darkTextColor()); }
// Styles that take no theme carry a fixed colour, the same in each mode; those with a theme follow
// it.
TextStyleToken TypographyScale::bodyMedium() { return inter(13, 400, 1.43, std::nullopt, 0xFF000000); }
TextStyleToken TypographyScale::bodySmall(const PosThemeData& t) { return inter(11, 400, 1.33, std::nullopt, mutedByMode(t)); }
TextStyleToken TypographyScale::labelSmall() { return inter(10, 500, 1.45, std::nullopt, 0xFF64748B); }

TextStyleToken TypographyTokens::titleLg(const PosThemeData& t) { return inter(22, 600, 1.27, std::nullopt, ColorManager(t).darkTextColor()); }
TextStyleToken TypographyTokens::titleMd(const PosThemeData& t) { return inter(16, 600, 1.5, 0.15, ColorManager(t).darkTextColor()); }
TextStyleToken TypographyTokens::bodyLg() { return inter(16, 400, 1.5, 0.5, 0xFF000000); }
TextStyleToken TypographyTokens::bodyMd() { return inter(16, 400, 1.43, 0.25, 0xFF000000); }
TextStyleToken TypographyTokens::bodySm(const PosThemeData& t) { return inter(14, 400, 1.33, 0.4, mutedByMode(t)); }
TextStyleToken TypographyTokens::caption() { return inter(14, 400, 1.45, 0.5, 0xFF64748B); }
TextStyleToken TypographyTokens::button() { return inter(18, 700, 1.43, 0.5, 0xFFFFFFFF); }

TextStyleToken getRegularStyle(QRgb color, double fontSize) { return cairo(color, fontSize, 500); }
// Medium uses the same weight as bold, so both give equal tokens for the same colour and size. The
// Arabic files registered above come in Regular and Bold only.
TextStyleToken getMediumStyle(QRgb color, double fontSize) { return cairo(color, fontSize, 700); }
TextStyleToken getBoldStyle(QRgb color, double fontSize) { return cairo(color, fontSize, 700); }

AppTokensComposite AppTokensComposite::of(const PosScreenTheme& th) {
  return AppTokensComposite{SemanticColors{withOpacity(th.scheme.outline, 0.40), th.scheme.onSurfaceVariant}};
}

// The result holds plain colour values, so nothing in it refers to the temporary screen theme.
AppTokensComposite AppTokensComposite::of(const PosThemeData& theme) { return of(posMaterialTheme(theme)); }

PosLayoutClass posLayoutClassForWidth(double width) {
  // Tested from the widest down, so the order matters: 1400 is wide, 1399 tablet, 839 portrait.
  if (width >= 1400) return PosLayoutClass::wide;
  if (width >= 840) return PosLayoutClass::tablet;
  return PosLayoutClass::portrait;
}

}  // namespace vel
