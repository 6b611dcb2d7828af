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
//
// An item whose picture is one of a few (a tile without a photo shows its
// category's placeholder) names it by pictureKey(): the items of one window
// showing the same key at the same size share one texture, painted once.
// A picture that differs between such items only in a small part (the
// placeholder's icon) names that part apart, as an overlay with a key and
// place of its own: the items then share the large picture and each kind
// of small part, instead of holding one large picture a kind.
#include <QtQuick/QQuickItem>

class QPainter;
class QSGTexture;

namespace vel {

class TexturePaintedItem : public QQuickItem {
  Q_OBJECT

 public:
  explicit TexturePaintedItem(QQuickItem* parent = nullptr);

  virtual void paint(QPainter* painter) = 0;
  // Empty: the picture is this item's own. Otherwise every input of paint()
  // other than the item's size; read on the scene graph's thread, as
  // paint() is.
  virtual QString pictureKey() const { return {}; }
  // Empty: no overlay. Otherwise every input of paintOverlay() other than
  // the item's size and overlayRect(); read on the scene graph's thread.
  virtual QString overlayKey() const { return {}; }
  // Where the overlay lies, in the item's coordinates.
  virtual QRectF overlayRect() const { return {}; }
  // Paints the overlay in the item's coordinates, clipped to overlayRect()
  // grown to whole pixels; what it leaves transparent shows the picture.
  virtual void paintOverlay(QPainter*) {}
  // Paints again before the next frame (hides QQuickItem::update, which
  // would only bring the picture painted last).
  void update();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void releaseResources() override;

 private:
  enum class Part { picture, overlay };
  // The part painted in the item's coordinates, `place` of it, at the ratio.
  QSGTexture* paintTexture(QQuickWindow* window, const QRect& place, qreal ratio, Part part);
  void updateOverlayNode(QSGNode* picture, QQuickWindow* window, QSize size, qreal ratio, bool repaint);

  bool dirty_ = true;
};

}  // namespace vel
