/*
 * Picks each colour from the theme's dark flag and passes the theme controller's change signal on,
 * so QML reads the colours again.
 */
#include "core/widgets/display/pos_nav_colors.h"

#include <utility>

namespace vel {

namespace {
// Replaces the alpha of c and rounds to the nearest step: 0.08 × 255 + 0.5 = 20.9, which becomes
// 20.
QRgb withAlpha(QRgb c, double a) { return qRgba(qRed(c), qGreen(c), qBlue(c), int(a * 255 + 0.5)); }
}  // namespace

QRgb PosNavColorValues::text(const PosThemeData& t) { return t.isDark() ? 0xFFFFFFFF : t.primary; }
QRgb PosNavColorValues::muted(const PosThemeData& t) { return t.isDark() ? withAlpha(0xFFFFFFFF, 0.7) : 0xFF475569; }
QRgb PosNavColorValues::surface(const PosThemeData& t) { return t.isDark() ? t.chrome() : 0xFFFFFFFF; }
QRgb PosNavColorValues::selectedTint(const PosThemeData& t) {
  return t.isDark() ? withAlpha(0xFFFFFFFF, 0.1) : withAlpha(t.primary, 0.08);
}

PosNavColors* PosNavColors::create(QQmlEngine* engine, QJSEngine*) { return new PosNavColors(ServedTheme(engine)); }

PosNavColors::PosNavColors(ServedTheme served) : served_(std::move(served)) {
  // Without a theme controller there is nothing to follow.
  if (served_.theme()) connect(served_.theme(), &PosThemeController::changed, this, &PosNavColors::changed);
}

}  // namespace vel
