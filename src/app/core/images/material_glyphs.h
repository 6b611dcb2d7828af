#pragma once
// The few icons the image views draw (category placeholders, the person
// icon, the system-update icon), as small SVG paths of our own on a 24 x 24
// grid, named after the icon set's names.
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QRgb>

class QPainter;

namespace vel {

class MaterialGlyphs {
 public:
  // "local_bar", "fastfood", "person", ...; unknown names give inventory_2.
  static QString svg(const QString& name, QRgb color);
  static bool has(const QString& name);
  // Draws the glyph centred in `rect` at `size` logical pixels.
  static void paint(QPainter& painter, const QString& name, QRgb color, const QRectF& rect, double size);
};

}  // namespace vel
