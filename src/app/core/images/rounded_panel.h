#pragma once
// A rounded rectangle with a border, drawn as the software renderer draws a
// Rectangle with a radius, for the items a view makes by the dozen (the menu
// grid's tiles, the category strip's chips). Such a Rectangle paints its
// four corners into a picture of its own and keeps the painter's engine and
// buffers with it, some 7 kB an item. Here the corners come from one
// picture that every panel with the same radius, border and colours shares,
// and the edges and the inside are plain filled rectangles: the same pixels,
// painted by one node under the software renderer and in a few small nodes
// elsewhere.
//
// The border is `borderWidth` wide (rounded to whole pixels, as a
// Rectangle's pixel-aligned border is) inside the item's rounded size.
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace vel {

class RoundedPanel : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
  Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY lookChanged)
  Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY lookChanged)
  Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY lookChanged)

 public:
  explicit RoundedPanel(QQuickItem* parent = nullptr);

  QColor color() const { return color_; }
  void setColor(const QColor& v);
  qreal radius() const { return radius_; }
  void setRadius(qreal v);
  qreal borderWidth() const { return borderWidth_; }
  void setBorderWidth(qreal v);
  QColor borderColor() const { return borderColor_; }
  void setBorderColor(const QColor& v);

 signals:
  void lookChanged();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  void changed();

  QColor color_ = Qt::white;
  qreal radius_ = 0;
  qreal borderWidth_ = 0;
  QColor borderColor_ = Qt::black;
};

}  // namespace vel
