/*
 * Draws the hat by building an SVG text for the current colours and rendering it into a square of
 * size_. The ink comes from inkFor(), the dot's colour from accentFor(), and svgFor() turns the
 * pair into text, kept in a process-wide cache shared by all hats. Setters announce
 * inputsChanged() and ask for a repaint.
 */
#include "core/branding/velmora_chef_hat.h"

#include <QtCore/QHash>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <cmath>

#include "core/theme/color_manager.h"
#include "core/theme/pos_theme_controller.h"

namespace vel {

namespace {
// Entries are never removed, so the cache grows by one text for each distinct pair of colours.
QHash<QString, QString>& svgCache() {
  static QHash<QString, QString> cache;
  return cache;
}

// Alpha goes into its own attribute because the #rrggbb form has no room for it: 0x80FF0000 gives
// fill="#ff0000" fill-opacity="0.502".
QString fillOf(QRgb c) {
  const QString hex = QStringLiteral("#%1%2%3")
                          .arg(qRed(c), 2, 16, QLatin1Char('0'))
                          .arg(qGreen(c), 2, 16, QLatin1Char('0'))
                          .arg(qBlue(c), 2, 16, QLatin1Char('0'));
  QString opacity = QString::number(qAlpha(c) / 255.0, 'g', 4);
  // Whole values print without a point, so full alpha turns from "1" into "1.0".
  if (!opacity.contains(QLatin1Char('.'))) opacity += QStringLiteral(".0");
  return QStringLiteral("fill=\"%1\" fill-opacity=\"%2\"").arg(hex, opacity);
}
}  // namespace

VelmoraChefHat::VelmoraChefHat(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setImplicitSize(size_, size_);
}

QString VelmoraChefHat::svgFor(QRgb ink, std::optional<QRgb> accent) {
  // "null" cannot collide with an accent, which is written as a decimal number.
  const QString key = QString::number(ink) + QLatin1Char('-') +
                      (accent ? QString::number(*accent) : QStringLiteral("null"));
  auto& cache = svgCache();
  auto it = cache.constFind(key);
  if (it != cache.constEnd()) return *it;
  // Both paths carry %1, and one arg() call fills every occurrence, so they share the ink.
  QString svg = QStringLiteral(
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                    "<path d=\"M7.2 14.1C4.5 14.1 2.5 12.1 2.5 9.6C2.5 7.1 4.5 5.2 6.9 5.4C7.8 3.6 9.7 2.5 12 "
                    "2.5C14.3 2.5 16.2 3.6 17.1 5.4C19.5 5.2 21.5 7.1 21.5 9.6C21.5 12.1 19.5 14.1 16.8 14.1Z\" %1/>"
                    "<path d=\"M6.3 15.3H17.7V19.7C17.7 20.7 16.9 21.5 15.9 21.5H8.1C7.1 21.5 6.3 20.7 6.3 19.7Z\" %1/>")
                    .arg(fillOf(ink));
  if (accent) svg += QStringLiteral("<circle cx=\"12\" cy=\"18.4\" r=\"1.45\" %1/>").arg(fillOf(*accent));
  svg += QStringLiteral("</svg>");
  cache.insert(key, svg);
  return svg;
}

int VelmoraChefHat::svgCacheSize() { return int(svgCache().size()); }

// Alpha plays no part. Black against #101010 is 3 * 16 / 255 = 0.19, close; against #202020 it is
// 0.38, not close.
bool VelmoraChefHat::isClose(QRgb a, QRgb b) {
  const double d = std::abs(qRed(a) - qRed(b)) / 255.0 + std::abs(qGreen(a) - qGreen(b)) / 255.0 +
                   std::abs(qBlue(a) - qBlue(b)) / 255.0;
  return d < kCloseDistance;
}

// A size of exactly 16 still gets the dot; below that, or when it would hardly stand out from the
// ink, it is left out.
std::optional<QRgb> VelmoraChefHat::accentFor(double size, QRgb ink, QRgb accent) {
  if (size < kAccentMinSize || isClose(ink, accent)) return std::nullopt;
  return accent;
}

QRgb VelmoraChefHat::inkFor(const QColor& color, const PosThemeData& theme) {
  return color.isValid() ? color.rgba() : ColorManager(theme).brandInk();
}

void VelmoraChefHat::setSize(qreal v) {
  if (v == size_) return;
  size_ = v;
  setImplicitSize(size_, size_);
  emit inputsChanged();
  update();
}

void VelmoraChefHat::setColor(const QColor& c) {
  if (c == color_) return;
  color_ = c;
  emit inputsChanged();
  update();
}

// Takes the same steps as currentSvg(), so the property agrees with what is drawn.
bool VelmoraChefHat::hasAccentDot() const {
  const PosThemeData& theme = PosThemeController::currentFor(this);
  return accentFor(size_, inkFor(color_, theme), ColorManager(theme).accentColor()).has_value();
}

QString VelmoraChefHat::currentSvg() const {
  const PosThemeData& theme = PosThemeController::currentFor(this);
  const QRgb ink = inkFor(color_, theme);
  return svgFor(ink, accentFor(size_, ink, ColorManager(theme).accentColor()));
}

void VelmoraChefHat::paint(QPainter* p) {
  // Only the text is cached; each paint parses it again.
  QSvgRenderer renderer(currentSvg().toUtf8());
  p->setRenderHint(QPainter::Antialiasing, true);
  renderer.render(p, QRectF(0, 0, size_, size_));
}

}  // namespace vel
