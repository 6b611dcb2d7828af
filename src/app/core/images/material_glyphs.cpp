/*
 * Turns a glyph name and a colour into a one-path SVG document and draws it with QSvgRenderer. The
 * path data sits in a table that is built once, while paint() builds and parses the document again
 * on each call. Every drawing goes through svg(), so the fallback for unknown names applies there
 * too.
 */
#include "core/images/material_glyphs.h"

#include <QtCore/QHash>
#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

namespace vel {

namespace {
// Built on the first call and shared afterwards. Inner shapes become holes through the even-odd
// fill set in svg(): in "smartphone" the inner rectangle from (7, 4) to (17, 19) cuts the screen
// out of the body.
const QHash<QString, QString>& paths() {
  static const QHash<QString, QString> table = {
      {QStringLiteral("local_bar"), QStringLiteral("M3 3h18l-8 9v7h4v2H7v-2h4v-7z")},
      {QStringLiteral("fastfood"),
       QStringLiteral("M3 10c0-4 4-6 9-6s9 2 9 6z M3 12h18v2H3z M4 16h16v2a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2z")},
      {QStringLiteral("redeem"), QStringLiteral("M3 8h18v4H3z M5 13h6v8H5z M13 13h6v8h-6z M8 3l4 4 4-4 1 2-4 3h-2L7 5z")},
      {QStringLiteral("soup_kitchen"), QStringLiteral("M3 11h18a9 9 0 0 1-18 0z M8 3h2v6H8z M14 3h2v6h-2z")},
      {QStringLiteral("local_fire_department"),
       QStringLiteral("M12 2c1 4 6 6 6 12a6 6 0 0 1-12 0c0-3 2-5 3-6 0 2 1 3 2 3 0-4 0-6 1-9z")},
      {QStringLiteral("restaurant"),
       QStringLiteral("M5 2h1.5v6h1V2H9v6h1V2h1.5v7a3 3 0 0 1-2.5 3v10H7.5V12A3 3 0 0 1 5 9z "
                      "M15 2c2.5 0 4 3 4 7s-1 4-2 4v9h-2z")},
      {QStringLiteral("health_and_safety"),
       QStringLiteral("M12 2l8 3v6c0 5-3.5 9-8 11-4.5-2-8-6-8-11V5z M11 8v3H8v2h3v3h2v-3h3v-2h-3V8z")},
      {QStringLiteral("stars"),
       QStringLiteral("M12 2a10 10 0 1 0 0 20a10 10 0 1 0 0-20z "
                      "M12 6l1.8 4h4.2l-3.4 2.6 1.3 4.4L12 14.4 8.1 17l1.3-4.4L6 10h4.2z")},
      {QStringLiteral("card_giftcard"), QStringLiteral("M2 7h20v14H2z M4 13v6h16v-6z M11 7h2v6h-2z M7 3l5 4 5-4v2l-5 3-5-3z")},
      {QStringLiteral("shopping_bag"), QStringLiteral("M5 7h14l1 14H4z M8 7a4 4 0 0 1 8 0h-2a2 2 0 0 0-4 0z")},
      {QStringLiteral("smartphone"),
       QStringLiteral("M7 1h10a2 2 0 0 1 2 2v18a2 2 0 0 1-2 2H7a2 2 0 0 1-2-2V3a2 2 0 0 1 2-2z M7 4v15h10V4z")},
      {QStringLiteral("shopping_basket"), QStringLiteral("M2 9h20l-2 11H4z M7 9l5-6 5 6h-2.6L12 6.2 9.6 9z")},
      {QStringLiteral("inventory_2"), QStringLiteral("M3 3h18v5H3z M4 9h16v12H4z M9 12v2h6v-2z")},
      {QStringLiteral("person"), QStringLiteral("M12 12a4 4 0 1 0 0-8a4 4 0 1 0 0 8z M4 20c0-4 4-6 8-6s8 2 8 6z")},
      {QStringLiteral("system_update"),
       QStringLiteral("M7 1h10a2 2 0 0 1 2 2v18a2 2 0 0 1-2 2H7a2 2 0 0 1-2-2V3a2 2 0 0 1 2-2z M7 4v15h10V4z "
                      "M11 7h2v5h3l-4 4-4-4h3z")},
  };
  return table;
}
}  // namespace

bool MaterialGlyphs::has(const QString& name) { return paths().contains(name); }

QString MaterialGlyphs::svg(const QString& name, QRgb color) {
  // The fallback lookup needs the inventory_2 row; without it an unknown name would give an empty
  // path and draw nothing.
  const QString d = paths().value(name, paths().value(QStringLiteral("inventory_2")));
  const QColor c = QColor::fromRgba(color);
  // HexRgb leaves the alpha out, so it travels separately as fill-opacity: 0x8CFFFFFF becomes
  // #ffffff with 0.549.
  return QStringLiteral(
             "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
             "<path fill-rule=\"evenodd\" fill=\"%1\" fill-opacity=\"%2\" d=\"%3\"/></svg>")
      .arg(c.name(QColor::HexRgb))
      .arg(c.alphaF(), 0, 'g', 4)
      .arg(d);
}

void MaterialGlyphs::paint(QPainter& painter, const QString& name, QRgb color, const QRectF& rect, double size) {
  if (size <= 0) return;
  QSvgRenderer renderer(svg(name, color).toUtf8());
  // A square around the centre of rect: for a 100 x 40 rect at the origin and size 20 it starts at
  // (40, 10). A size larger than rect spills over its edges, as nothing clips here.
  const QRectF target(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size);
  renderer.render(&painter, target);
}

}  // namespace vel
