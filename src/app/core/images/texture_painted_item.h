#pragma once
// An item painted with QPainter into a picture of its own, handed to the
// scene graph as a texture, for items a view makes by the dozen (the menu
// grid's tile pictures). QQuickPaintedItem keeps the picture it paints
// besides what it hands to the scene graph: under the software renderer the
// node's texture holds the first, blank picture and every paint detaches a
// copy, two full pictures an item; under a GPU renderer the painted image
// stays in memory beside its texture. Here the picture is painted, made a
// texture and let go.
//
// Painted as QQuickPaintedItem paints: at the item's size rounded and the
// window's pixel ratio, on a transparent picture, antialiased when the item
// is, so the same paint() gives the same pixels.
#include <QtQuick/QQuickItem>

class QPainter;

namespace vel {

class TexturePaintedItem : public QQuickItem {
  Q_OBJECT

 public:
  explicit TexturePaintedItem(QQuickItem* parent = nullptr);

  virtual void paint(QPainter* painter) = 0;
  // Paints again before the next frame (hides QQuickItem::update, which
  // would only bring the picture painted last).
  void update();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void releaseResources() override;

 private:
  bool dirty_ = true;
};

}  // namespace vel
