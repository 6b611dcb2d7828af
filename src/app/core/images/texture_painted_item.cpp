#include "core/images/texture_painted_item.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGTexture>

#include <cmath>
#include <memory>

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
};

// The shared pictures by window and key. Each window's scene graph has a
// thread of its own under the threaded render loop.
struct SharedPictures {
  QMutex lock;
  QHash<const QQuickWindow*, QHash<QString, std::weak_ptr<QSGTexture>>> byWindow;
};
SharedPictures& sharedPictures()
{
  static SharedPictures pictures;
  return pictures;
}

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
                                    : own + QLatin1Char('|') + QString::number(width(), 'g', 17) + QLatin1Char('x') +
                                          QString::number(height(), 'g', 17) + QLatin1Char('@') +
                                          QString::number(ratio, 'g', 17);
  if (dirty_ || key != node->key) {
    dirty_ = false;
    std::shared_ptr<QSGTexture> texture;
    if (!key.isEmpty()) {
      SharedPictures& shared = sharedPictures();
      QMutexLocker locked(&shared.lock);
      auto& ofWindow = shared.byWindow[w];
      texture = ofWindow.value(key).lock();
      if (!texture) {
        texture = std::shared_ptr<QSGTexture>(paintTexture(w, size, ratio));
        // Drop what no item shows any more before the table grows.
        for (auto it = ofWindow.begin(); it != ofWindow.end();)
          it = it->expired() ? ofWindow.erase(it) : std::next(it);
        ofWindow.insert(key, texture);
      }
    } else {
      texture = std::shared_ptr<QSGTexture>(paintTexture(w, size, ratio));
    }
    node->image->setTexture(texture.get());
    node->texture = std::move(texture);
    node->key = key;
  }
  node->image->setRect(QRectF(QPointF(), QSizeF(size)));
  node->image->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
  return node;
}

QSGTexture* TexturePaintedItem::paintTexture(QQuickWindow* w, QSize size, qreal ratio)
{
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
  return w->createTextureFromImage(picture, QQuickWindow::TextureHasAlphaChannel);
}

}  // namespace vel
