#include "core/widgets/display/pos_nav_colors.h"

#include "core/theme/pos_theme_controller.h"

namespace vel {

namespace {
QRgb withAlpha(QRgb c, double a) { return qRgba(qRed(c), qGreen(c), qBlue(c), int(a * 255 + 0.5)); }
}  // namespace

QRgb PosNavColorValues::text() {
  const auto& t = PosThemeController::current();
  return t.isDark() ? 0xFFFFFFFF : t.primary;
}
QRgb PosNavColorValues::muted() {
  return PosThemeController::current().isDark() ? withAlpha(0xFFFFFFFF, 0.7) : 0xFF475569;
}
QRgb PosNavColorValues::surface() {
  const auto& t = PosThemeController::current();
  return t.isDark() ? t.chrome() : 0xFFFFFFFF;
}
QRgb PosNavColorValues::selectedTint() {
  const auto& t = PosThemeController::current();
  return t.isDark() ? withAlpha(0xFFFFFFFF, 0.1) : withAlpha(t.primary, 0.08);
}

PosNavColors::PosNavColors() {
  connect(&PosThemeController::instance(), &PosThemeController::changed, this, &PosNavColors::changed);
}

}  // namespace vel
