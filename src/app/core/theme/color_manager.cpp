/*
 * Answers colour requests from the theme and, in the dark modes, from one of two fixed palettes.
 * Most ColorManager methods ask dark() first and then return a palette or fixed dark value, or
 * else the light one. ColorManager stores only a reference to the theme, so each call sees its
 * present values. Fills and the colours drawn on them come as pairs that switch together.
 */
#include "core/theme/color_manager.h"

#include <algorithm>
#include <cmath>

#include "core/theme/pos_theme_data.h"

namespace vel {

const ThemePalette& ThemePalettes::navy() {
  // The values are positional, in the field order of ThemePalette. The function-local static is
  // built on first use and lives to the end of the program, so the returned reference may be kept.
  static const ThemePalette p{0xFF0E1424, 0xFF13224A, 0xFF0E1A3D, 0xFF2B3D6B,
                              0xFFF1F5F9, 0xFFB6C2D9, 0xFF5B6FA8, 0xFFF97316};
  return p;
}

const ThemePalette& ThemePalettes::black() {
  static const ThemePalette p{0xFF000000, 0xFF161616, 0xFF0B0B0B, 0xFF333333,
                              0xFFF5F5F5, 0xFFB8B8B8, 0xFF6B6B6B, 0xFFF97316};
  return p;
}

// Checks only for black, so a light theme gets navy as well; the methods below therefore test
// dark() before they read palette().
const ThemePalette& ThemePalettes::forTheme(const PosThemeData& t) { return t.isBlack() ? black() : navy(); }

QRgb withOpacity(QRgb color, double opacity) {
  // The old alpha is replaced, not multiplied, so a translucent colour can become more opaque.
  // 0.28 gives 71.4, rounded to an alpha of 71.
  const int a = static_cast<int>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255.0));
  return (static_cast<QRgb>(a) << 24) | (color & 0x00FFFFFFu);
}

bool ColorManager::dark() const { return theme_.isDark(); }
const ThemePalette& ColorManager::palette() const { return ThemePalettes::forTheme(theme_); }

// Stays the theme's primary in each mode, unlike brandInk and brandFill, which turn white on dark
// pages.
QRgb ColorManager::blueMainColor() const { return theme_.primary; }
QRgb ColorManager::brandInk() const { return dark() ? themecolor::kWhite : theme_.primary; }
QRgb ColorManager::brandFill() const { return dark() ? themecolor::kWhite : theme_.primary; }
// Goes on top of brandFill: navy on its white in the dark modes, white on the primary otherwise.
// Changing one without the other can make the text unreadable.
QRgb ColorManager::onBrandFill() const { return dark() ? themecolor::kNavy : themecolor::kWhite; }
QRgb ColorManager::accentColor() const { return theme_.accent; }
QRgb ColorManager::navyColor() const { return theme_.buttonPrimary; }
QRgb ColorManager::onNavyColor() const { return theme_.buttonOnPrimary; }
// Dark modes take the theme's separate dark button pair, while navyColor and onNavyColor keep the
// normal pair in each mode.
QRgb ColorManager::buttonColor() const { return dark() ? theme_.darkButton() : theme_.buttonPrimary; }
QRgb ColorManager::onButtonColor() const { return dark() ? theme_.darkOnButton() : theme_.buttonOnPrimary; }
QRgb ColorManager::darkTextColor() const { return dark() ? palette().ink : theme_.primary; }
QRgb ColorManager::inkColor() const { return dark() ? palette().ink : 0xFF0F172A; }
QRgb ColorManager::gryColor() const { return dark() ? palette().mutedInk : 0xFF475569; }
QRgb ColorManager::bgLightColor() const {
  if (dark()) return palette().canvas;
  const QRgb bg = theme_.background;
  // A pure white background is swapped for a pale grey, which keeps the page apart from
  // surfaceColor, white in light mode. Other backgrounds pass through unchanged.
  return bg == themecolor::kWhite ? 0xFFF4F6FA : bg;
}
QRgb ColorManager::surfaceColor() const { return dark() ? palette().surface : themecolor::kWhite; }
QRgb ColorManager::fieldColor() const { return dark() ? palette().field : 0xFFF6F8FB; }
QRgb ColorManager::lightGeryColor() const { return dark() ? palette().field : 0xFFFAFAFA; }
QRgb ColorManager::trackColor() const { return dark() ? palette().field : 0xFFEEF1F6; }
QRgb ColorManager::mediumGreyColor() const { return dark() ? palette().border : 0xFFCBD3E1; }
QRgb ColorManager::layoutPanelBorder() const { return dark() ? palette().border : withOpacity(theme_.primary, 0.28); }
QRgb ColorManager::fieldBorderColor() const { return dark() ? palette().fieldBorder : 0xFF8792A8; }
// The dark value is written out here and not read from the palette, so a change to focusRing in
// the palettes does not reach this method.
QRgb ColorManager::focusRingColor() const { return dark() ? 0xFFF97316 : 0xFFC2410C; }
QRgb ColorManager::selectedTint() const { return dark() ? withOpacity(themecolor::kWhite, 0.10) : 0xFFF2F7FF; }
// Fully transparent in the dark modes, so no shadow shows there; the light value is black at an
// alpha of 20 out of 255.
QRgb ColorManager::shadowColor() const { return dark() ? 0x00000000 : 0x14000000; }
QRgb ColorManager::infoInk() const { return dark() ? 0xFF93C5FD : 0xFF1D4ED8; }
QRgb ColorManager::dangerInk() const { return dark() ? 0xFFFCA5A5 : 0xFFB91C1C; }
QRgb ColorManager::payFill() const { return dark() ? 0xFF34D399 : 0xFF047857; }
QRgb ColorManager::onPayFill() const { return dark() ? 0xFF022C22 : themecolor::kWhite; }

// In this group the argument matters only in light mode; a dark theme ignores it, so differing
// light colours all end up as one dark colour.
QRgb ColorManager::mutedOr(QRgb light) const { return dark() ? palette().mutedInk : light; }
QRgb ColorManager::dangerOr(QRgb light) const { return dark() ? 0xFFFCA5A5 : light; }
QRgb ColorManager::successOr(QRgb light) const { return dark() ? 0xFF6EE7B7 : light; }
QRgb ColorManager::warningOr(QRgb light) const { return dark() ? 0xFFFCD34D : light; }
QRgb ColorManager::fieldOr(QRgb light) const { return dark() ? palette().field : light; }
QRgb ColorManager::surfaceOr(QRgb light) const { return dark() ? palette().surface : light; }
QRgb ColorManager::borderOr(QRgb light) const { return dark() ? palette().border : light; }
QRgb ColorManager::inkOr(QRgb light) const { return dark() ? palette().ink : light; }

QRgb PosVerticalColor::of(const PosThemeData& t) {
  // An exact match on the primary, whatever the mode: even a slightly different navy counts as the
  // store's own colour and is returned as it is.
  return t.primary == themecolor::kNavy ? t.accent : t.primary;
}

}  // namespace vel
