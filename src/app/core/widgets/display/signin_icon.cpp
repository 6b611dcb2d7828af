/*
 * Draws a named line icon by placing its path in a small SVG document and rendering that straight
 * onto the item's painter. Setters store the value and ask for a repaint, and paint() builds and
 * parses the SVG each time, with no image kept between paints.
 */
#include "core/widgets/display/signin_icon.h"

#include <QtCore/QHash>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

namespace vel {

namespace {
const QHash<QString, QString>& signinIconPaths()
{
  // Built on first use and only read afterwards, so paints on different render threads can share
  // it. Paths go unescaped into a single-quoted attribute and must not contain that quote.
  static const QHash<QString, QString> table = {
      {"receipt_long", "M6 2h12v20l-2-1.5-2 1.5-2-1.5-2 1.5-2-1.5-2 1.5z M9 7h6 M9 11h6 M9 15h4"},
      {"sync", "M20 12a8 8 0 0 1-14 5.3 M4 12a8 8 0 0 1 14-5.3 M18 2.5v4.2h-4.2 M6 21.5v-4.2h4.2"},
      {"payments", "M2 6h16v10H2z M6 19h16V9 M10 11m-2.5 0a2.5 2.5 0 1 0 5 0a2.5 2.5 0 1 0-5 0"},
      {"qr_code", "M3 3h7v7H3z M14 3h7v7h-7z M3 14h7v7H3z M6 6h1v1H6z M17 6h1v1h-1z M6 17h1v1H6z M14 14h3v3h-3z "
                  "M19 14h2 M14 19h2 M19 18v3h2"},
      {"chat", "M4 4h16v12H8l-4 4z M8 9h8 M8 12h5"},
      {"dialpad", "M6 4h.01 M12 4h.01 M18 4h.01 M6 10h.01 M12 10h.01 M18 10h.01 M6 16h.01 M12 16h.01 M18 16h.01 "
                  "M12 21h.01"},
      {"eye", "M2 12s3.5-7 10-7 10 7 10 7-3.5 7-10 7S2 12 2 12z M12 12m-3 0a3 3 0 1 0 6 0a3 3 0 1 0-6 0"},
      {"eye_off", "M3 3l18 18 M10.6 5.1A9.8 9.8 0 0 1 12 5c6.5 0 10 7 10 7a17 17 0 0 1-3.2 4.1 M6.6 6.6A16.9 16.9 0 "
                  "0 0 2 12s3.5 7 10 7a9.6 9.6 0 0 0 5.4-1.6 M9.9 9.9a3 3 0 0 0 4.2 4.2"},
      {"mail", "M3 5h18v14H3z M3 6l9 7 9-7"},
      {"badge", "M4 6h16v14H4z M9 3h6v4H9z M9 12m-2 0a2 2 0 1 0 4 0a2 2 0 1 0-4 0 M6.5 17c.7-1.4 1.6-2 2.5-2s1.8.6 "
                "2.5 2 M14 11h3 M14 14h3"},
      {"storefront", "M3 9l1.5-5h15L21 9 M3 9v11h18V9 M3 9c0 1.7 1.3 3 3 3s3-1.3 3-3c0 1.7 1.3 3 3 3s3-1.3 3-3c0 "
                     "1.7 1.3 3 3 3s3-1.3 3-3 M9 20v-5h6v5"},
      {"lock", "M5 11h14v10H5z M8 11V7a4 4 0 0 1 8 0v4 M12 15v2"},
      {"info", "M12 12m-9 0a9 9 0 1 0 18 0a9 9 0 1 0-18 0 M12 11v5 M12 8h.01"},
      {"backspace", "M8 5h12v14H8l-6-7z M11 9l6 6 M17 9l-6 6"},
      {"close", "M6 6l12 12 M18 6L6 18"},
      {"check", "M5 12.5l4.5 4.5L19 7.5"},
      {"arrow_back", "M20 12H4 M10 6l-6 6 6 6"},
      {"print", "M6 9V3h12v6 M6 18H3v-8h18v8h-3 M6 14h12v7H6z"},
      {"store", "M3 9l1.5-5h15L21 9v2H3z M5 11v9h14v-9 M10 20v-5h4v5"},
      {"language", "M12 12m-9 0a9 9 0 1 0 18 0a9 9 0 1 0-18 0 M3 12h18 M12 3c2.5 2.7 3.8 5.7 3.8 9s-1.3 6.3-3.8 9 "
                   "M12 3c-2.5 2.7-3.8 5.7-3.8 9s1.3 6.3 3.8 9"},
  };
  return table;
}
}  // namespace

// Sets no implicit size, so the view has to give the item a width and height.
SigninIcon::SigninIcon(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

bool SigninIcon::hasIcon(const QString& name) { return signinIconPaths().contains(name); }

void SigninIcon::setName(const QString& v)
{
  // Stops a repeated value from causing a signal and another SVG parse.
  if (v == name_) return;
  name_ = v;
  emit changed();
  update();
}

void SigninIcon::setColor(const QColor& c)
{
  if (c == color_) return;
  color_ = c;
  emit changed();
  update();
}

void SigninIcon::paint(QPainter* painter)
{
  const QString d = signinIconPaths().value(name_);
  // An unknown or unset name draws nothing, as there is no fallback icon; hasIcon() tells a caller
  // beforehand.
  if (d.isEmpty()) return;
  // The colour goes in as plain RGB and its alpha separately as stroke opacity, so a
  // half-transparent black becomes #000000 with an opacity near 0.5.
  const QByteArray svg =
      QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path d='%1' fill='none' "
                     "stroke='%2' stroke-opacity='%3' stroke-width='2' stroke-linecap='round' "
                     "stroke-linejoin='round'/></svg>")
          .arg(d, color_.name(QColor::HexRgb))
          .arg(color_.alphaF())
          .toUtf8();
  QSvgRenderer r(svg);
  // The 24 × 24 view box is stretched over the whole item, so an item that is not square distorts
  // the icon.
  r.render(painter, QRectF(0, 0, width(), height()));
}

}  // namespace vel
