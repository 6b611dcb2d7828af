#include "core/images/texture_painted_item.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGTexture>

#include <cmath>
#include <memory>

#include "core/images/shared_textures.h"

namespace vel {

namespace {

// The item's node: the picture's image node below a node that holds its
// texture, shared with the other items of its key. Nodes are deleted on the
// scene graph's thread, and the last one takes the texture with it.
class TexturePictureNode final : public QSGNode {
 public:
  explicit TexturePictureNode(QSGImageNode* image) : image(image) { appendChildNode(image); }
  QSGImageNode* image;
  std::shared_ptr<QSGTexture> texture;
  QString key;
  // Above the picture while the item has an overlay.
  QSGImageNode* overlay = nullptr;
  std::shared_ptr<QSGTexture> overlayTexture;
  QString overlayKey;
};

QString exactNumber(qreal v) { return QString::number(v, 'g', 17); }

}  // namespace

TexturePaintedItem::TexturePaintedItem(QQuickItem* parent) : QQuickItem(parent)
{
  setFlag(ItemHasContents, true);
}

void TexturePaintedItem::update()
{
  dirty_ = true;
  QQuickItem::update();
}

void TexturePaintedItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
  if (newGeometry.size() != oldGeometry.size()) update();
  QQuickItem::geometryChange(newGeometry, oldGeometry);
}

void TexturePaintedItem::itemChange(ItemChange change, const ItemChangeData& value)
{
  if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange) dirty_ = true;
  QQuickItem::itemChange(change, value);
}

void TexturePaintedItem::releaseResources()
{
  // The node and its texture go with the scene graph; a new one paints anew.
  dirty_ = true;
}

QSGNode* TexturePaintedItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
  auto* node = static_cast<TexturePictureNode*>(old);
  QQuickWindow* w = window();
  const QSize size(int(std::round(width())), int(std::round(height())));
  if (!w || size.isEmpty()) {
    delete node;
    return nullptr;
  }
  if (!node) {
    QSGImageNode* image = w->createImageNode();
    image->setOwnsTexture(false);
    node = new TexturePictureNode(image);
    dirty_ = true;
  }
  const qreal ratio = w->effectiveDevicePixelRatio();
  const QString own = pictureKey();
  // The key names the exact size: paint() reads it unrounded.
  const QString key = own.isEmpty() ? QString()
                                    : own + QLatin1Char('|') + exactNumber(width()) + QLatin1Char('x') +
                                          exactNumber(height()) + QLatin1Char('@') + exactNumber(ratio);
  const bool repaint = dirty_;
  const QRect whole(QPoint(), size);
  if (repaint || key != node->key) {
    std::shared_ptr<QSGTexture> texture =
        key.isEmpty() ? std::shared_ptr<QSGTexture>(paintTexture(w, whole, ratio, Part::picture))
                      : sharedTexture(w, key, [&] { return paintTexture(w, whole, ratio, Part::picture); });
    node->image->setTexture(texture.get());
    node->texture = std::move(texture);
    node->key = key;
  }
  node->image->setRect(QRectF(QPointF(), QSizeF(size)));
  node->image->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
  updateOverlayNode(node, w, size, ratio, repaint);
  dirty_ = false;
  return node;
}

void TexturePaintedItem::updateOverlayNode(QSGNode* picture, QQuickWindow* w, QSize size, qreal ratio, bool repaint)
{
  auto* node = static_cast<TexturePictureNode*>(picture);
  const QString own = overlayKey();
  const QRectF exact = overlayRect();
  const QRect place = exact.toAlignedRect() & QRect(QPoint(), size);
  if (own.isEmpty() || place.isEmpty()) {
    if (node->overlay) {
      node->removeChildNode(node->overlay);
      delete node->overlay;
      node->overlay = nullptr;
      node->overlayTexture.reset();
      node->overlayKey.clear();
    }
    return;
  }
  // paintOverlay() reads the exact place.
  const QString key = own + QLatin1Char('|') + exactNumber(exact.x()) + QLatin1Char(',') + exactNumber(exact.y()) +
                      QLatin1Char('|') + exactNumber(exact.width()) + QLatin1Char('x') + exactNumber(exact.height()) +
                      QLatin1Char('@') + exactNumber(ratio);
  if (!node->overlay) {
    node->overlay = w->createImageNode();
    node->overlay->setOwnsTexture(false);
    node->appendChildNode(node->overlay);
    repaint = true;
  }
  if (repaint || key != node->overlayKey) {
    std::shared_ptr<QSGTexture> texture =
        sharedTexture(w, key, [&] { return paintTexture(w, place, ratio, Part::overlay); });
    node->overlay->setTexture(texture.get());
    node->overlayTexture = std::move(texture);
    node->overlayKey = key;
  }
  node->overlay->setRect(QRectF(place));
  node->overlay->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
}

QSGTexture* TexturePaintedItem::paintTexture(QQuickWindow* w, const QRect& place, qreal ratio, Part part)
{
  const QSize pixels(int(std::round(place.width() * ratio)), int(std::round(place.height() * ratio)));
  QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  {
    QPainter painter(&picture);
    if (antialiasing())
      painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(qreal(pixels.width()) / place.width(), qreal(pixels.height()) / place.height());
    painter.translate(-place.topLeft());
    painter.setClipRect(place);
    if (part == Part::overlay)
      paintOverlay(&painter);
    else
      paint(&painter);
  }
  // The picture a painter drew on keeps its raster paint engine (some 4 kB)
  // for as long as any copy of it lives, and the texture keeps one: it is
  // handed a copy of the pixels alone.
  return w->createTextureFromImage(picture.copy(), QQuickWindow::TextureHasAlphaChannel);
}

}  // namespace vel
