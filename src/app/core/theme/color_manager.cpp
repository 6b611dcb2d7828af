#include "core/theme/color_manager.h"

#include <algorithm>
#include <cmath>

#include "core/theme/pos_theme_controller.h"
#include "core/theme/pos_theme_data.h"

namespace vel {
namespace {

const PosThemeData& colorTheme() { return PosThemeController::current(); }
bool dark() { return colorTheme().isDark(); }
const ThemePalette& palette() { return ThemePalettes::forTheme(colorTheme()); }

}  // namespace

const ThemePalette& ThemePalettes::navy() {
  static const ThemePalette p{0xFF0E1424, 0xFF13224A, 0xFF0E1A3D, 0xFF2B3D6B,
                              0xFFF1F5F9, 0xFFB6C2D9, 0xFF5B6FA8, 0xFFF97316};
  return p;
}

const ThemePalette& ThemePalettes::black() {
  static const ThemePalette p{0xFF000000, 0xFF161616, 0xFF0B0B0B, 0xFF333333,
                              0xFFF5F5F5, 0xFFB8B8B8, 0xFF6B6B6B, 0xFFF97316};
  return p;
}

const ThemePalette& ThemePalettes::forTheme(const PosThemeData& t) { return t.isBlack() ? black() : navy(); }

QRgb withOpacity(QRgb color, double opacity) {
  const int a = static_cast<int>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255.0));
  return (static_cast<QRgb>(a) << 24) | (color & 0x00FFFFFFu);
}

QRgb ColorManager::blueMainColor() { return colorTheme().primary; }
QRgb ColorManager::brandInk() { return dark() ? themecolor::kWhite : colorTheme().primary; }
QRgb ColorManager::brandFill() { return dark() ? themecolor::kWhite : colorTheme().primary; }
QRgb ColorManager::onBrandFill() { return dark() ? themecolor::kNavy : themecolor::kWhite; }
QRgb ColorManager::accentColor() { return colorTheme().accent; }
QRgb ColorManager::navyColor() { return colorTheme().buttonPrimary; }
QRgb ColorManager::onNavyColor() { return colorTheme().buttonOnPrimary; }
QRgb ColorManager::buttonColor() { return dark() ? colorTheme().darkButton() : colorTheme().buttonPrimary; }
QRgb ColorManager::onButtonColor() { return dark() ? colorTheme().darkOnButton() : colorTheme().buttonOnPrimary; }
QRgb ColorManager::darkTextColor() { return dark() ? palette().ink : colorTheme().primary; }
QRgb ColorManager::inkColor() { return dark() ? palette().ink : 0xFF0F172A; }
QRgb ColorManager::gryColor() { return dark() ? palette().mutedInk : 0xFF475569; }
QRgb ColorManager::bgLightColor() {
  if (dark()) return palette().canvas;
  const QRgb bg = colorTheme().background;
  return bg == themecolor::kWhite ? 0xFFF4F6FA : bg;
}
QRgb ColorManager::surfaceColor() { return dark() ? palette().surface : themecolor::kWhite; }
QRgb ColorManager::fieldColor() { return dark() ? palette().field : 0xFFF6F8FB; }
QRgb ColorManager::lightGeryColor() { return dark() ? palette().field : 0xFFFAFAFA; }
QRgb ColorManager::trackColor() { return dark() ? palette().field : 0xFFEEF1F6; }
QRgb ColorManager::mediumGreyColor() { return dark() ? palette().border : 0xFFCBD3E1; }
QRgb ColorManager::layoutPanelBorder() { return dark() ? palette().border : withOpacity(colorTheme().primary, 0.28); }
QRgb ColorManager::fieldBorderColor() { return dark() ? palette().fieldBorder : 0xFF8792A8; }
QRgb ColorManager::focusRingColor() { return dark() ? 0xFFF97316 : 0xFFC2410C; }
QRgb ColorManager::selectedTint() { return dark() ? withOpacity(themecolor::kWhite, 0.10) : 0xFFF2F7FF; }
QRgb ColorManager::shadowColor() { return dark() ? 0x00000000 : 0x14000000; }
QRgb ColorManager::infoInk() { return dark() ? 0xFF93C5FD : 0xFF1D4ED8; }
QRgb ColorManager::dangerInk() { return dark() ? 0xFFFCA5A5 : 0xFFB91C1C; }
QRgb ColorManager::payFill() { return dark() ? 0xFF34D399 : 0xFF047857; }
QRgb ColorManager::onPayFill() { return dark() ? 0xFF022C22 : themecolor::kWhite; }

QRgb ColorManager::mutedOr(QRgb light) { return dark() ? palette().mutedInk : light; }
QRgb ColorManager::dangerOr(QRgb light) { return dark() ? 0xFFFCA5A5 : light; }
QRgb ColorManager::successOr(QRgb light) { return dark() ? 0xFF6EE7B7 : light; }
QRgb ColorManager::warningOr(QRgb light) { return dark() ? 0xFFFCD34D : light; }
QRgb ColorManager::fieldOr(QRgb light) { return dark() ? palette().field : light; }
QRgb ColorManager::surfaceOr(QRgb light) { return dark() ? palette().surface : light; }
QRgb ColorManager::borderOr(QRgb light) { return dark() ? palette().border : light; }
QRgb ColorManager::inkOr(QRgb light) { return dark() ? palette().ink : light; }

QRgb PosVerticalColor::current() {
  const auto& t = colorTheme();
  return t.primary == themecolor::kNavy ? t.accent : t.primary;
}

}  // namespace vel
