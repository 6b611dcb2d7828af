#include "core/images/texture_painted_item.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGTexture>

#include <cmath>

namespace vel {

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
  auto* node = static_cast<QSGImageNode*>(old);
  QQuickWindow* w = window();
  const QSize size(int(std::round(width())), int(std::round(height())));
  if (!w || size.isEmpty()) {
    delete node;
    return nullptr;
  }
  if (!node) {
    node = w->createImageNode();
    node->setOwnsTexture(true);
    dirty_ = true;
  }
  if (dirty_) {
    dirty_ = false;
    const qreal ratio = w->effectiveDevicePixelRatio();
    const QSize pixels(int(std::round(size.width() * ratio)), int(std::round(size.height() * ratio)));
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
      QPainter painter(&picture);
      if (antialiasing())
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
      painter.scale(qreal(pixels.width()) / size.width(), qreal(pixels.height()) / size.height());
      painter.setClipRect(QRect(QPoint(), size));
      paint(&painter);
    }
    node->setTexture(w->createTextureFromImage(picture, QQuickWindow::TextureHasAlphaChannel));
  }
  node->setRect(QRectF(QPointF(), QSizeF(size)));
  node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
  return node;
}

}  // namespace vel
