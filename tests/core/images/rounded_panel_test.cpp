// A rounded panel draws the pixels a Rectangle of the same look draws under
// the software renderer: at whole and fractional places and sizes, inside a
// parent that clips it, and again once its colours change.
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRendererInterface>
#include <gtest/gtest.h>

#include <cmath>

#include "core/images/rounded_panel.h"
#include "test_support.h"

namespace vel {
namespace {

struct PanelLook {
  const char* name;
  QRectF place;
  qreal radius;
  qreal border;
  QColor fill;
  QColor borderColor;
  // Inside a parent that clips to this, when set (a grid scrolled).
  QRectF clip = {};
};

// How many pixels of the two pictures differ at all.
int differing(const QImage& a, const QImage& b)
{
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  return n;
}

TEST(RoundedPanelTest, DrawsWhatARectangleOfTheSameLookDraws) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  const std::vector<PanelLook> looks = {
      {"a tile", {10, 10, 150, 130}, 14, 1, QColor("#FFFFFF"), QColor("#E2E8F0")},
      {"at a fractional place", {10.4, 10.6, 150, 130}, 14, 1, QColor("#FFFFFF"), QColor("#E2E8F0")},
      {"of a fractional size", {10, 10, 150.6, 129.4}, 14, 1, QColor("#FAFAFA"), QColor("#334155")},
      {"a chip", {20, 30, 96, 31}, 10, 1, QColor("#F2F7FF"), QColor(30, 41, 59, 115)},
      {"a chip's wider border", {20, 30, 96, 31}, 10, 1.5, QColor("#2563EB"), QColor("#2563EB")},
      {"without a border", {20, 30, 96, 31}, 10, 0, QColor("#2563EB"), QColor("#2563EB")},
      {"a pill", {20, 30, 31, 31}, 40, 1, QColor("#F2F7FF"), QColor("#94A3B8")},
      {"translucent", {20, 30, 96, 40}, 8, 2, QColor(37, 99, 235, 40), QColor(0, 0, 0, 90)},
      {"partly scrolled out", {10, -60, 150, 130}, 14, 1, QColor("#FFFFFF"), QColor("#334155"), {20, 40, 170, 120}},
      {"wholly scrolled out", {10, -160, 150, 130}, 14, 1, QColor("#FFFFFF"), QColor("#334155"), {20, 40, 170, 120}},
  };
  QQmlEngine engine;
  QQmlComponent rectangle(&engine);
  rectangle.setData("import QtQuick\nRectangle {}", QUrl());
  for (const PanelLook& look : looks) {
    SCOPED_TRACE(look.name);
    QImage shots[2];
    QImage changed[2];
    for (int kind = 0; kind < 2; ++kind) {
      QQuickWindow window;
      window.resize(200, 170);
      window.setColor(QColor("#EEF2F6"));
      QQuickItem* item = nullptr;
      if (kind == 0) {
        item = qobject_cast<QQuickItem*>(rectangle.create());
        ASSERT_TRUE(item);
        item->setProperty("color", look.fill);
        item->setProperty("radius", look.radius);
        QObject* border = item->property("border").value<QObject*>();
        border->setProperty("width", look.border);
        border->setProperty("color", look.borderColor);
      } else {
        auto* panel = new RoundedPanel;
        panel->setColor(look.fill);
        panel->setRadius(look.radius);
        panel->setBorderWidth(look.border);
        panel->setBorderColor(look.borderColor);
        item = panel;
      }
      QQuickItem clipper(window.contentItem());
      if (!look.clip.isEmpty()) {
        clipper.setClip(true);
        clipper.setPosition(look.clip.topLeft());
        clipper.setSize(look.clip.size());
      }
      item->setParentItem(look.clip.isEmpty() ? window.contentItem() : &clipper);
      item->setPosition(look.place.topLeft());
      item->setSize(look.place.size());
      window.show();
      ASSERT_TRUE(vtest::waitUntil([&] { return window.isExposed(); }));
      shots[kind] = window.grabWindow().convertToFormat(QImage::Format_ARGB32);
      // A new look (a chip's colour as it is picked) is drawn at once.
      item->setProperty("color", QColor("#1E40AF"));
      if (kind == 0)
        item->property("border").value<QObject*>()->setProperty("color", QColor("#F59E0B"));
      else
        item->setProperty("borderColor", QColor("#F59E0B"));
      changed[kind] = window.grabWindow().convertToFormat(QImage::Format_ARGB32);
      delete item;
    }
    EXPECT_EQ(differing(shots[0], shots[1]), 0);
    // A Rectangle draws a border of a fractional width at whole pixels the
    // first time only: drawn again, at its width. A panel keeps to the first.
    if (look.border == std::round(look.border)) {
      EXPECT_EQ(differing(changed[0], changed[1]), 0);
    }
    EXPECT_EQ(differing(shots[1], changed[1]) != 0, differing(shots[0], changed[0]) != 0);
  }
}

}  // namespace
}  // namespace vel
