/*
 * Turns an icon name and a colour into pixels: the name picks a path from a table, the path is
 * wrapped in a small SVG document, and the rasterised result goes into an image cache shared by
 * the icon items of the process. Setters store a value, announce it and ask for a repaint. paint()
 * then builds a key from what affects the pixels, takes the cached image or has drawn() make one,
 * and draws it. Several render threads may reach the cache, so its lock is held for lookups and
 * inserts but not while drawing.
 */
#include "core/widgets/display/kit_icon.h"

#include <QtCore/QCache>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QtMath>
#include <QtGui/QImage>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

namespace vel {

namespace {

// Stroked paths on a 24 grid ("F:" prefix: filled instead).
const QHash<QString, QString>& kitIconPaths() {
  // Built once on the first call and only read after that, so lookups need no lock. A path must
  // not contain a single quote, because drawn() puts it unescaped into a single-quoted SVG
  // attribute.
  static const QHash<QString, QString> t = {
      {"close", "M6 6L18 18M18 6L6 18"},
      {"check", "M5 12.5L10 17.5L19 7"},
      {"remove", "M6 12H18"},
      {"device_hub", "M12 3a2 2 0 1 0 0.01 0z M5 16a2 2 0 1 0 0.01 0z M19 16a2 2 0 1 0 0.01 0z M12 7v5 M12 12L6 16 M12 12l6 4"},
      {"sync", "M5 12a7 7 0 0 1 12-4.9 M17 4v3.5h-3.5 M19 12a7 7 0 0 1-12 4.9 M7 20v-3.5h3.5"},
      {"refresh", "M19 12a7 7 0 1 1-2.05-4.95 M19 4v4h-4"},
      {"check_circle", "M12 3a9 9 0 1 0 0.01 0z M7.5 12.5L10.5 15.5L16.5 9"},
      {"info", "M12 3a9 9 0 1 0 0.01 0z M12 11v6 M12 7.2v0.6"},
      {"warning", "M12 3.5L22 20.5H2z M12 10v5 M12 17.6v0.6"},
      {"error", "M12 3a9 9 0 1 0 0.01 0z M12 7v6 M12 16.2v0.6"},
      {"wifi_off", "M2 8.5a15 15 0 0 1 20 0 M5.5 12a10 10 0 0 1 13 0 M9 15.5a5 5 0 0 1 6 0 M12 19.2v0.6 M3 3L21 21"},
      {"cloud_off", "M7 18h10.5a4 4 0 0 0 0.5-7.9A6 6 0 0 0 6.6 9.1A4.5 4.5 0 0 0 7 18z M3 3L21 21"},
      {"cloud_upload", "M7 18h10.5a4 4 0 0 0 0.5-7.9A6 6 0 0 0 6.6 9.1A4.5 4.5 0 0 0 7 18z M12 16v-5.5 M9.5 13L12 10.5L14.5 13"},
      {"lock", "M6 10h12v10H6z M8.5 10V7a3.5 3.5 0 0 1 7 0v3"},
      {"logout", "M10 4H5v16h5 M14 8l4 4l-4 4 M18 12H9"},
      {"backspace", "M8 5h12v14H8l-5-7z M11 9l6 6M17 9l-6 6"},
      {"search", "M10.5 4a6.5 6.5 0 1 0 0.01 0z M15.5 15.5L20 20"},
      {"play", "F:M8 5v14l11-7z"},
      {"pause", "M8.5 5v14 M15.5 5v14"},
      {"pause_circle", "M12 3a9 9 0 1 0 0.01 0z M10 8.5v7 M14 8.5v7"},
      {"flame", "M12 3c1 4 5 6 5 11a5 5 0 0 1-10 0c0-3 2-4 2-7c2 1 3 2 3 4c1-2 1-5 0-8z"},
      {"eye_off", "M2 12s4-7 10-7s10 7 10 7s-4 7-10 7S2 12 2 12z M12 9a3 3 0 1 0 0.01 0z M3 3L21 21"},
      {"arrow_back", "M20 12H5 M11 6l-6 6l6 6"},
      {"person_add", "M10 4a4 4 0 1 0 0.01 0z M3 20c0-4 3-6 7-6s7 2 7 6 M19 8v6 M16 11h6"},
      {"person_off", "M12 4a4 4 0 1 0 0.01 0z M4 20c0-4 4-6 8-6s8 2 8 6 M3 3L21 21"},
      {"qr_code_scanner", "M4 8V4h4 M16 4h4v4 M20 16v4h-4 M8 20H4v-4 M8 8v8 M11 8v8 M14 8v8 M17 8v8"},
      {"remove_shopping_cart", "M3 4h2l2.5 11h10L20 7H7 M9 20h0.01M17 20h0.01 M3 3L21 21"},
      {"schedule", "M12 3a9 9 0 1 0 0.01 0z M12 7v5l3 2"},
      {"bell", "M6 17V11a6 6 0 0 1 12 0v6l2 2H4z M10 21h4"},
      {"restaurant", "M7 3v8 M5 3v5a2 2 0 0 0 4 0V3 M7 11v10 M17 3c-2 2-2 6 0 8v10"},
      {"delivery", "M6 17a2 2 0 1 0 0.01 0z M18 17a2 2 0 1 0 0.01 0z M8 17h8 M4 13h9l2-5h3 M13 13l1 4"},
      {"bag", "M5 8h14l-1 12H6z M9 8V6a3 3 0 0 1 6 0v2"},
      {"edit_note", "M4 6h10M4 10h10M4 14h6 M14 20l1-3l5-5l2 2l-5 5z"},
      {"cancel", "M12 3a9 9 0 1 0 0.01 0z M9 9l6 6M15 9l-6 6"},
      {"circle", "F:M12 6a6 6 0 1 0 0.01 0z"},
      {"inbox", "M3 13l3-8h12l3 8v6H3z M3 13h5l1 3h6l1-3h5"},
      {"store", "M4 10h16v10H4z M3 10l2-6h14l2 6 M10 20v-5h4v5"},
      {"print", "M7 8V3h10v5 M5 8h14a2 2 0 0 1 2 2v6h-4 M7 16H3v-6a2 2 0 0 1 2-2 M7 13h10v8H7z"},
      {"print_disabled", "M7 8V3h10v5 M5 8h14a2 2 0 0 1 2 2v6h-4 M7 16H3v-6a2 2 0 0 1 2-2 M7 13h10v8H7z M3 3L21 21"},
      {"ring", "M12 4a8 8 0 1 0 0.01 0z"},
      // a kitchen scale: the tray on its stem over the body with its dial's needle
      {"scale", "M7 5h10 M12 5v5 M5 10h14l1 10H4z M12 16l3-3"},
      // three sliders
      {"tune", "M4 6h9 M17 6h3 M15 4v4 M4 12h3 M11 12h9 M9 10v4 M4 18h11 M19 18h1 M17 16v4"},
      {"credit_card", "M3 6h18v12H3z M3 10h18 M6 14.5h4"},
      // a screen on its stand
      {"connected_tv", "M3 5h18v11H3z M8 20h8 M12 16v4"},
      {"tablet", "M6 3h12a2 2 0 0 1 2 2v14a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2z M11 18h2"},
      // a megaphone: the board that calls an order's number
      {"campaign", "M4 10v4h3l7 4V6L7 10z M17 9.5a3.5 3.5 0 0 1 0 5 M7 14l1.5 5h2L9.5 14"},
      {"payments", "M3 7h18v10H3z M12 9.5a2.5 2.5 0 1 0 0.01 0z M6 10v4 M18 10v4"},
      // a bin with its lid
      {"delete", "M5 7h14 M10 7V4h4v3 M7 7l1 13h8l1-13 M10 11v6 M14 11v6"},
      {"receipt", "M6 2h12v20l-2-1.5l-2 1.5l-2-1.5l-2 1.5l-2-1.5l-2 1.5z M9 7h6M9 11h6M9 15h4"},
      {"table_restaurant", "M3 8h18v3H3z M6 11v9 M18 11v9 M9 15h6"},
      {"people", "M9 4a3.5 3.5 0 1 0 0.01 0z M2 20c0-3.5 3-5.5 7-5.5s7 2 7 5.5 M16 4.5a3 3 0 0 1 0 6 M18 14.5c2.5 0.6 4 2.5 4 5.5"},
      {"swap_horiz", "M4 8h14 M14 4l4 4l-4 4 M20 16H6 M10 12l-4 4l4 4"},
      // one way that parts in two
      {"call_split", "M12 21v-9 M12 12L6 5 M12 12l6-7 M6 9V5h4 M18 9V5h-4"},
      // a shield with a tick
      {"verified", "M12 2l8 3v6c0 5-3.5 9-8 11c-4.5-2-8-6-8-11V5z M8.5 12l2.5 2.5l4.5-5"},
      // a calendar with its day crossed out
      {"event_busy", "M4 5h16v16H4z M4 9h16 M8 3v4 M16 3v4 M10 13l4 4 M14 13l-4 4"},
      // a walk-in: the lightning bolt
      {"bolt", "M13 2L4 14h7l-1 8 9-12h-7z"},
      {"add", "M12 5v14 M5 12h14"},
      {"home", "M3 11l9-7 9 7 M5 10v10h14V10 M10 20v-6h4v6"},
      // a till: the screen over the drawer
      {"point_of_sale", "M5 3h14v8H5z M3 14h18v7H3z M8 17.5h8"},
      // The main screen's navigation entries, by their ids.
      // a till: the screen over the drawer
      {"nav.menu", "M5 3h14v8H5z M3 14h18v7H3z M8 17.5h8"},
      // a long receipt
      {"nav.orders", "M6 2h12v20l-2-1.5l-2 1.5l-2-1.5l-2 1.5l-2-1.5l-2 1.5z M9 7h6M9 11h6M9 15h4"},
      // a restaurant table
      {"nav.tables", "M3 8h18v3H3z M6 11v9 M18 11v9 M9 15h6"},
      // a calendar with one day marked
      {"nav.appointments", "M4 5h16v16H4z M4 9h16 M8 3v4 M16 3v4 M13 13h4v4h-4z"},
      // an inventory box
      {"nav.products", "M3 7l9-4l9 4v10l-9 4l-9-4z M3 7l9 4l9-4 M12 11v10"},
      // a wallet
      {"nav.shift", "M3 6h16v14H3z M3 6l12-3v3 M15 11h6v4h-6z"},
      // an insights chart
      {"nav.performance", "M4 20V10 M10 20V4 M16 20v-7 M21 20H3"},
      // a printer
      {"nav.devices", "M7 8V3h10v5 M4 8h16v8h-3 M7 16H4 M7 13h10v8H7z"},
      // a gear
      {"nav.settings", "M12 8.5a3.5 3.5 0 1 0 0.01 0z M12 2l2 3l3.5-1l0.5 3.5l3 2l-2 3l2 3l-3 2l-0.5 3.5l-3.5-1l-2 3l-2-3l-3.5 1l-0.5-3.5l-3-2l2-3l-2-3l3-2l0.5-3.5l3.5 1z"},
      // a bell
      {"nav.notifications", "M6 17V11a6 6 0 0 1 12 0v6l2 2H4z M10 21h4"},
  };
  return t;
}

}  // namespace

KitIcon::KitIcon(QQuickItem* parent) : QQuickPaintedItem(parent) {
  // Matches the design grid, so an icon given no width or height by the view still has a size.
  setImplicitSize(24, 24);
  // Makes Qt hand paint() a painter with the antialiasing hint on; paint() reads that hint and
  // passes it to drawn().
  setAntialiasing(true);
}

void KitIcon::setName(const QString& v) {
  // An equal value stops here, so a binding evaluated again with the same result causes no signal
  // and no repaint. The other setters keep the same rule.
  if (name_ == v) return;
  name_ = v;
  // The properties share this one signal, so a change to one makes QML read the bindings on the
  // others again too.
  emit changed();
  update();
}

void KitIcon::setColor(const QColor& c) {
  if (color_ == c) return;
  color_ = c;
  emit changed();
  update();
}

void KitIcon::setFallbackName(const QString& v) {
  if (fallbackName_ == v) return;
  fallbackName_ = v;
  emit changed();
  update();
}

void KitIcon::setTinted(bool v) {
  if (tinted_ == v) return;
  tinted_ = v;
  emit changed();
  update();
}

void KitIcon::setMirrored(bool v) {
  if (mirrored_ == v) return;
  mirrored_ = v;
  emit changed();
  update();
}

// Looks in the table alone and ignores fallbacks, so it can be false for a name that still shows a
// picture.
bool KitIcon::hasIcon(const QString& name) { return kitIconPaths().contains(name); }

namespace {

// A board of cards draws the same few icons dozens of times; parsing the
// outline anew for each was most of what a new card cost. Painted items of
// different windows may paint at once on their render threads, hence the lock.
struct KitIconPixels {
  // QCache is not thread-safe, and even a lookup changes its order of recent use, so reads need
  // the lock as much as inserts do.
  QMutex lock;
  // The limit is in bytes because each insert gives the image's byte size as its cost. A 24 × 24
  // icon at a pixel ratio of 2 takes 48 × 48 × 4 = 9216 bytes, so about 455 of them fit before the
  // least recently used are dropped.
  QCache<QString, QImage> images{4 * 1024 * 1024};
};

KitIconPixels& kitIconPixels() {
  static KitIconPixels p;
  return p;
}

}  // namespace

// Draws the icon from scratch without touching the cache. Any further state read here must also go
// into the key in paint(), or an image made for another state would be shown.
QImage KitIcon::drawn(const QSizeF& size, qreal dpr, bool antialiased) const {
  const auto& paths = kitIconPaths();
  // Tries the name, then the fallback name, then "circle", so two unknown names still give a path.
  QString d = paths.value(name_, paths.value(fallbackName_, paths.value(QStringLiteral("circle"))));
  const bool filled = d.startsWith(QLatin1String("F:"));
  // The prefix is no SVG path syntax and has to go before parsing: "F:M8 5v14l11-7z" becomes "M8
  // 5v14l11-7z".
  if (filled) d = d.mid(2);
  // The colour is written without alpha, which goes into the opacity attributes instead. With an
  // alpha of 0.5, a tinted outline gets a stroke opacity of 0.5 and a fill opacity of 0.5 × 0.35 =
  // 0.175. A filled icon ignores the tint.
  const QString c = color_.name(QColor::HexRgb);
  // A tinted outline keeps its stroke so thin parts stay visible.
  const QString attrs = filled ? QStringLiteral("fill='%1' fill-opacity='%2'").arg(c).arg(color_.alphaF())
                               : QStringLiteral("fill='%1' fill-opacity='%2' stroke='%3' stroke-opacity='%4' "
                                                "stroke-width='2' stroke-linecap='round' stroke-linejoin='round'")
                                     .arg(tinted_ ? c : QStringLiteral("none"))
                                     .arg(tinted_ ? color_.alphaF() * 0.35 : 0.0)
                                     .arg(c)
                                     .arg(color_.alphaF());
  const QByteArray svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path d='%1' %2/></svg>")
                             .arg(d, attrs)
                             .toUtf8();
  // Sized in device pixels and rounded up so a fraction loses no edge: 20.5 wide at a ratio of 1.5
  // is 30.75, so 31 pixels.
  QImage image(QSize(qCeil(size.width() * dpr), qCeil(size.height() * dpr)), QImage::Format_ARGB32_Premultiplied);
  // Must be set before the painter opens, so that the drawing below can use logical units.
  image.setDevicePixelRatio(dpr);
  // A new QImage holds uninitialised memory, which would show through around the strokes.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, antialiased);
  p.setRenderHint(QPainter::SmoothPixmapTransform, antialiased);
  if (mirrored_) {
    // Flipping about x = 0 sends the icon to negative x, so the origin first moves to the right
    // edge: at a width of 24, x = 5 lands on 19.
    p.translate(size.width(), 0);
    p.scale(-1, 1);
  }
  QSvgRenderer r(svg);
  r.render(&p, QRectF(QPointF(0, 0), size));
  return image;
}

void KitIcon::paint(QPainter* painter) {
  const QSizeF size(width(), height());
  // An item not laid out yet has no area, and a zero-sized image could not be painted on.
  if (size.isEmpty()) return;
  const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
  // Holds each input of drawn(), with the colour including its alpha, so icons that differ in any
  // of them get separate entries.
  const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6x%7@%8|%9")
                          .arg(name_, fallbackName_, color_.name(QColor::HexArgb))
                          .arg(int(tinted_))
                          .arg(int(mirrored_))
                          .arg(size.width())
                          .arg(size.height())
                          .arg(dpr)
                          .arg(int(antialiased));
  auto& pixels = kitIconPixels();
  QImage image;
  {
    QMutexLocker held(&pixels.lock);
    // Copies the image while the lock is held, because another thread's insert may evict and
    // delete the cached object afterwards. The copy is cheap, as QImage shares its pixels.
    if (const QImage* kept = pixels.images.object(key)) image = *kept;
  }
  if (image.isNull()) {
    // Drawn outside the lock so a slow parse doesn't hold up other threads. Two threads may miss
    // on the same key and both draw; the later insert then replaces an equal image.
    image = drawn(size, dpr, antialiased);
    QMutexLocker held(&pixels.lock);
    // The cache owns the new object, and deletes it at once if its cost exceeds the whole limit.
    // That is why the local image, not the cached pointer, is drawn below.
    pixels.images.insert(key, new QImage(image), int(image.sizeInBytes()));
  }
  painter->drawImage(QRectF(QPointF(0, 0), size), image);
}

}  // namespace vel
