#pragma once
// Drags a scrolled body, as a finger does, until an item shows whole inside
// it: what a road does to reach a control below a sheet's fold, or above.
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "test_support.h"

namespace vtest {

inline ::testing::AssertionResult dragUntilInside(QQuickView* view, QQuickItem* item, QQuickItem* body)
{
  if (!item || !body) return ::testing::AssertionFailure() << "no item or no body to drag";
  const auto inside = [&] {
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return body->mapRectToScene(QRectF(0, 0, body->width(), body->height())).contains(r);
  };
  for (int i = 0; i < 10 && !inside(); ++i) {
    // Up to bring what lies below into view, down for what lies above.
    const bool above = item->mapToScene(QPointF(0, 0)).y() < body->mapToScene(QPointF(0, 0)).y();
    const qreal dir = above ? -1 : 1;
    const QPointF from = body->mapToScene(QPointF(body->width() / 2, above ? 20 : body->height() - 20));
    QTest::mousePress(view, Qt::LeftButton, {}, from.toPoint());
    for (int step = 1; step <= 10; ++step) QTest::mouseMove(view, (from - QPointF(0, dir * step * 25)).toPoint(), 10);
    QTest::mouseRelease(view, Qt::LeftButton, {}, (from - QPointF(0, dir * 250)).toPoint(), 10);
    if (!waitForAnimations(view)) return ::testing::AssertionFailure() << "the drag never settled";
  }
  if (!inside()) return ::testing::AssertionFailure() << "still outside after ten drags";
  return ::testing::AssertionSuccess();
}

// Drags the nearest clipping body of `item` until the item shows whole in
// it, as a finger scrolls to a control.
inline ::testing::AssertionResult dragIntoItsBody(QQuickView* view, QQuickItem* item)
{
  if (!item) return ::testing::AssertionFailure() << "no item to drag to";
  QQuickItem* body = item->parentItem();
  while (body && !body->clip()) body = body->parentItem();
  return dragUntilInside(view, item, body);
}

}  // namespace vtest
