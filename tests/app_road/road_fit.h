#pragma once
// Whether what a screen offers lies where a finger reaches it: every
// enabled control inside the window, or inside a scrolling area that is
// itself on screen, and no text cut short with an ellipsis; and whether a
// right-to-left screen keeps its lines on the right.
#include <QtCore/QRectF>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>

#include "test_support.h"

namespace vtest {

namespace fit_detail {

inline bool enabledControl(const QQuickItem* item)
{
  if (!item->isEnabled() || item->width() < 1 || item->height() < 1) return false;
  if (item->inherits("QQuickMouseArea") || item->inherits("QQuickAbstractButton")) return true;
  return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

inline bool scrolls(const QQuickItem* flick)
{
  if (!flick->property("interactive").toBool()) return false;
  return flick->property("contentHeight").toReal() > flick->height() + 1
      || flick->property("contentWidth").toReal() > flick->width() + 1;
}

inline QRectF sceneRect(const QQuickItem* item)
{
  return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

inline QString named(const QQuickItem* item)
{
  for (const QQuickItem* p = item; p; p = p->parentItem())
    if (!p->objectName().isEmpty())
      return (p == item ? QString() : QStringLiteral("in ")) + p->objectName() + QStringLiteral(" (")
             + QString::fromLatin1(item->metaObject()->className()) + u')';
  return QString::fromLatin1(item->metaObject()->className());
}

// The part of `item` a finger can reach: what its clipping ancestors and
// the window leave of it, where a scrolling ancestor brings any of its
// content into its own frame.
inline QRectF reachable(const QQuickItem* item, const QRectF& window)
{
  QRectF rect = sceneRect(item);
  for (const QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
    if (p->inherits("QQuickFlickable") && scrolls(p)) {
      // Scrolled to, the control shows within the area's frame, up to its size.
      const QRectF frame = sceneRect(p);
      rect = QRectF(frame.topLeft(), QSizeF(std::min(rect.width(), frame.width()), std::min(rect.height(), frame.height())));
      continue;
    }
    if (p->clip()) rect = rect.intersected(sceneRect(p));
  }
  return rect.intersected(window);
}

inline void walk(const QQuickItem* item, const QRectF& window, QStringList& out)
{
  if (!item->isVisible() || item->opacity() <= 0.01) return;
  if (enabledControl(item)) {
    const QRectF whole = sceneRect(item);
    const QRectF seen = reachable(item, window);
    // A control a finger can hit: a finger's width of it, or all of a
    // smaller one.
    const qreal needW = std::min<qreal>(whole.width(), 40) - 1;
    const qreal needH = std::min<qreal>(whole.height(), 40) - 1;
    if (seen.width() < needW || seen.height() < needH)
      out << QStringLiteral("%1 at %2,%3 %4×%5 is out of reach")
                 .arg(named(item))
                 .arg(whole.x())
                 .arg(whole.y())
                 .arg(whole.width())
                 .arg(whole.height());
  }
  // A line wider than its box and neither wrapped nor elided runs past the
  // box, and a clipping parent cuts it off mid-word.
  if (item->inherits("QQuickText") && !item->property("truncated").toBool() && item->property("wrapMode").toInt() == 0
      && item->property("elide").toInt() == 0 && item->property("fontSizeMode").toInt() == 0 && item->width() > 0
      && item->implicitWidth() > item->width() + 1 && !item->property("text").toString().trimmed().isEmpty())
    out << QStringLiteral("%1 \"%2\" runs past its box (%3 px of %4)")
               .arg(named(item), item->property("text").toString())
               .arg(item->width())
               .arg(item->implicitWidth());
  if (item->inherits("QQuickText") && item->property("truncated").toBool())
    out << QStringLiteral("%1 \"%2\" is cut short (%3 px of %4)")
               .arg(named(item), item->property("text").toString())
               .arg(item->width())
               .arg(item->implicitWidth());
  const QList<QQuickItem*> children = item->childItems();
  for (const QQuickItem* child : children) walk(child, window, out);
}

// A column places its children at its left edge in either direction: a
// right-to-left line narrower than its column then starts on the wrong
// side of the screen, unless it is given the column's width.
inline void walkMirror(const QQuickItem* item, QStringList& out)
{
  if (!item->isVisible() || item->opacity() <= 0.01) return;
  const QQuickItem* parent = item->parentItem();
  if (item->inherits("QQuickText") && parent && parent->inherits("QQuickColumn") && item->x() < 1
      && parent->width() - item->width() > 8) {
    const QString text = item->property("text").toString();
    const bool rtl = std::any_of(text.begin(), text.end(), [](QChar c) {
      return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    });
    if (rtl) out << QStringLiteral("%1 \"%2\" sits on the left of a right-to-left screen").arg(named(item), text);
  }
  // A paragraph takes its direction from its first strong letter: an
  // Arabic sentence that opens on a Latin name then reads left to right,
  // its full stop first and its words out of order.
  if (item->inherits("QQuickText")) {
    const QString text = item->property("text").toString();
    // By code point: an emoji's two halves are no Latin letter.
    const QList<uint> points = text.toUcs4();
    const auto strong = std::find_if(points.begin(), points.end(), [](uint c) {
      const QChar::Direction d = QChar::direction(c);
      return d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL;
    });
    const bool arabic = std::any_of(points.begin(), points.end(), [](uint c) { return QChar::direction(c) == QChar::DirAL; });
    if (arabic && strong != points.end() && QChar::direction(*strong) == QChar::DirL)
      out << QStringLiteral("%1 \"%2\" reads left to right").arg(named(item), text);
  }
  const QList<QQuickItem*> children = item->childItems();
  for (const QQuickItem* child : children) walkMirror(child, out);
}

}  // namespace fit_detail

// What on `window` now lies out of a finger's reach or is cut short.
inline QStringList outOfReach(QQuickWindow* window)
{
  QStringList out;
  const QRectF frame(0, 0, window->width(), window->height());
  fit_detail::walk(window->contentItem(), frame, out);
  return out;
}

namespace fit_detail {

// A card is a bordered rectangle: what it holds keeps inside its border,
// unless a scrolling or clipping area between them holds it.
inline bool isCard(const QQuickItem* item)
{
  if (!item->inherits("QQuickRectangle") || item->width() < 1 || item->height() < 1) return false;
  const QObject* pen = item->property("border").value<QObject*>();
  if (!pen || pen->property("width").toReal() < 1) return false;
  // A border nobody set reads as one black pixel and is never drawn.
  const QColor color = pen->property("color").value<QColor>();
  return color.alpha() > 0 && color != QColor(Qt::black);
}

inline void walkCards(const QQuickItem* item, const QQuickItem* card, QStringList& out)
{
  if (!item->isVisible() || item->opacity() <= 0.01) return;
  const bool shows = enabledControl(item)
                  || (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty());
  if (card && shows && item->width() >= 1 && item->height() >= 1) {
    const QRectF box = sceneRect(card).adjusted(-1, -1, 1, 1);
    const QRectF rect = sceneRect(item);
    if (!box.contains(rect))
      out << QStringLiteral("%1 at %2,%3 %4×%5 sticks out of its card at %6,%7 %8×%9")
                 .arg(named(item))
                 .arg(rect.x())
                 .arg(rect.y())
                 .arg(rect.width())
                 .arg(rect.height())
                 .arg(box.x() + 1)
                 .arg(box.y() + 1)
                 .arg(box.width() - 2)
                 .arg(box.height() - 2);
  }
  const QQuickItem* inner = card;
  if (item->inherits("QQuickFlickable") || item->clip()) inner = nullptr;
  if (isCard(item)) inner = item;
  const QList<QQuickItem*> children = item->childItems();
  for (const QQuickItem* child : children) walkCards(child, inner, out);
}

}  // namespace fit_detail

// What on `window` sticks out of the bordered card that holds it.
inline QStringList outOfCards(QQuickWindow* window)
{
  QStringList out;
  fit_detail::walkCards(window->contentItem(), nullptr, out);
  return out;
}

// The right-to-left lines on `window` that a column left on its left edge.
inline QStringList leftInRightToLeft(QQuickWindow* window)
{
  QStringList out;
  fit_detail::walkMirror(window->contentItem(), out);
  return out;
}

// Every fault of fit on `window` now: out of reach or cut short, out of its
// card, or a right-to-left line held on the left.
inline QStringList misfits(QQuickWindow* window)
{
  QStringList out = outOfReach(window);
  out << leftInRightToLeft(window) << outOfCards(window);
  return out;
}

// The window at `size`, once its content has taken it and come to rest.
inline bool settleAt(QQuickWindow* window, QSize size)
{
  window->resize(size);
  const bool taken = waitUntil([&] {
    return window->contentItem()->width() == size.width() && window->contentItem()->height() == size.height();
  });
  const bool still = waitForAnimations(window);
  waitForPolish(window);
  return taken && still;
}

// Every fault of fit at 1280×720 and at the portrait width, each line led by
// the size it was seen at; the window is left at the portrait size.
inline QStringList misfitsAtBothSizes(QQuickWindow* window)
{
  QStringList out;
  for (const QSize size : {QSize(1280, 720), QSize(800, 1280)}) {
    const QString at = QStringLiteral("%1x%2: ").arg(size.width()).arg(size.height());
    if (!settleAt(window, size)) {
      out << at + QStringLiteral("the window did not settle");
      continue;
    }
    for (const QString& wrong : misfits(window)) out << at + wrong;
  }
  return out;
}

}  // namespace vtest
