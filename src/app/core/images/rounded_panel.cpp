#include "core/images/rounded_panel.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGRectangleNode>
#include <QtQuick/QSGRenderNode>
#include <QtQuick/QSGRendererInterface>
#include <QtQuick/QSGTexture>

#include <cmath>
#include <memory>

#include "core/images/shared_textures.h"

namespace vel {

namespace {

// A few things in place, as many as a panel can have.
template <typename T, int N>
struct Few {
  T items[N];
  int count = 0;
  void push_back(const T& t) { items[count++] = t; }
  const T* begin() const { return items; }
  const T* end() const { return items + count; }
  bool empty() const { return count == 0; }
};

// What a panel draws, in the item's coordinates: filled rectangles and the
// corners' picture, or parts of it, laid over them.
struct PanelPieces {
  struct Fill {
    QRectF rect;
    QColor color;
  };
  struct Corner {
    QRectF target;
    QRectF source;  // in the picture's pixels
  };
  Few<Fill, 7> fills;  // four sides, three inside
  Few<Corner, 4> corners;
  int radius = 0;
  qreal pen = 0;
  int pictureSide = 0;
};

PanelPieces piecesOf(const QRectF& rect, qreal radiusWanted, qreal pen, const QColor& penColor, const QColor& fill,
                     qreal ratio)
{
  PanelPieces out;
  out.pen = pen;
  const int radius = int(std::floor(std::min(std::min(rect.width(), rect.height()) * 0.5, radiusWanted)));
  out.radius = radius;
  const auto add = [&](const QRectF& r, const QColor& c) {
    if (r.width() > 0 && r.height() > 0) out.fills.push_back({r, c});
  };
  const qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
  if (pen > 0) {
    const qreal bw = std::min(pen, w * 0.5), bh = std::min(pen, h * 0.5);
    if (bw > radius || bh > radius) {
      // A border wider than the corners: four whole sides under them.
      add(QRectF(x, y, w, bh), penColor);
      add(QRectF(x, y + h - bh, w, bh), penColor);
      add(QRectF(x, y + bh, bw, h - 2 * bh), penColor);
      add(QRectF(x + w - bw, y + bh, bw, h - 2 * bh), penColor);
    } else {
      add(QRectF(QPointF(x + radius, y), QPointF(x + w - radius, y + bh)), penColor);
      add(QRectF(QPointF(x + radius, y + h - bh), QPointF(x + w - radius, y + h)), penColor);
      add(QRectF(QPointF(x, y + radius), QPointF(x + bw, y + h - radius)), penColor);
      add(QRectF(QPointF(x + w - bw, y + radius), QPointF(x + w, y + h - radius)), penColor);
    }
  }
  if (radius > 0) {
    out.pictureSide = int(std::lround(radius * 2 * ratio));
    const qreal side = out.pictureSide;
    if (radius * 2 >= w && radius * 2 >= h) {
      out.corners.push_back({rect, QRectF(0, 0, side, side)});
    } else {
      const qreal s = qreal(std::lround(radius * ratio));
      const qreal far = side - s;
      out.corners.push_back({QRectF(x, y, radius, radius), QRectF(0, 0, s, s)});
      out.corners.push_back({QRectF(x + w - radius, y, radius, radius), QRectF(far, 0, s, s)});
      out.corners.push_back({QRectF(x, y + h - radius, radius, radius), QRectF(0, far, s, s)});
      out.corners.push_back({QRectF(x + w - radius, y + h - radius, radius, radius), QRectF(far, far, s, s)});
    }
  }
  if (fill.alpha() > 0) {
    const QRectF inside(x + pen, y + pen, std::max<qreal>(0, w - 2 * pen), std::max<qreal>(0, h - 2 * pen));
    const qreal r = std::max<qreal>(0, radius - pen);
    if (r > 0) {
      add(QRectF(QPointF(inside.x() + r, inside.y()), QPointF(inside.right() - r, inside.bottom())), fill);
      add(QRectF(QPointF(inside.x(), inside.y() + r), QPointF(inside.x() + r, inside.bottom() - r)), fill);
      add(QRectF(QPointF(inside.right() - r, inside.y() + r), QPointF(inside.right(), inside.bottom() - r)), fill);
    } else {
      add(inside, fill);
    }
  }
  return out;
}

// The corners as one picture, a circle of the radius: the border's colour
// filled, the inside's over it (replacing it, transparent too).
QImage cornerPicture(const PanelPieces& pieces, const QColor& penColor, const QColor& fill, qreal ratio)
{
  const int radius = pieces.radius;
  const qreal pen = pieces.pen;
  QImage picture(pieces.pictureSide, pieces.pictureSide, QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  {
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setPen(Qt::NoPen);
    if (pen > 0) {
      p.setBrush(penColor);
      p.drawRoundedRect(QRectF(0, 0, radius * 2, radius * 2), radius, radius);
    }
    if (radius > pen) {
      p.setBrush(fill);
      p.drawRoundedRect(QRectF(pen, pen, (radius - pen) * 2, (radius - pen) * 2), radius - pen, radius - pen);
    }
  }
  // The picture a painter drew on keeps its paint engine while it lives.
  return picture.copy();
}

// What the pieces are made from.
struct PanelLook {
  QRectF rect;
  qreal radius = 0;
  qreal pen = 0;
  QColor penColor;
  QColor fill;
  qreal ratio = 1;
  PanelPieces pieces() const { return piecesOf(rect, radius, pen, penColor, fill, ratio); }
};

// Under the software renderer the pieces are painted as a Rectangle paints
// them: unsmoothed, so that a panel at a fractional place ends on the same
// pixels, with no seam between its pieces. They are made again for each
// paint from the look, which is a tenth of their size.
class PaintedPanelNode final : public QSGRenderNode {
 public:
  explicit PaintedPanelNode(QQuickWindow* window) : window_(window) {}
  void set(const PanelLook& look, std::shared_ptr<const QPixmap> corners)
  {
    look_ = look;
    corners_ = std::move(corners);
  }
  StateFlags changedStates() const override { return {}; }
  RenderingFlags flags() const override { return BoundedRectRendering; }
  QRectF rect() const override { return look_.rect; }
  void render(const RenderState* state) override
  {
    QSGRendererInterface* graphics = window_->rendererInterface();
    auto* p = static_cast<QPainter*>(graphics->getResource(window_, QSGRendererInterface::PainterResource));
    if (!p) return;
    // The region to paint, clipped by the items above: none when the panel
    // lies outside what they show (a tile scrolled out of the grid).
    if (const QRegion* clip = state->clipRegion()) {
      if (clip->isEmpty()) return;
      p->setClipRegion(*clip, Qt::ReplaceClip);
    }
    p->setTransform(matrix()->toTransform());
    p->setOpacity(inheritedOpacity());
    p->setRenderHint(QPainter::Antialiasing, false);
    const PanelPieces pieces = look_.pieces();
    for (const PanelPieces::Fill& f : pieces.fills) p->fillRect(f.rect, f.color);
    if (corners_)
      for (const PanelPieces::Corner& c : pieces.corners) p->drawPixmap(c.target, *corners_, c.source);
  }

 private:
  QQuickWindow* window_;
  PanelLook look_;
  std::shared_ptr<const QPixmap> corners_;
};

// Elsewhere, as nodes of their own below one that holds the corners'
// texture; nodes are deleted on the scene graph's thread, and the last one
// takes the texture with it.
class PanelNodes final : public QSGNode {
 public:
  std::shared_ptr<QSGTexture> corners;
};

// The corners' pictures of the software renderer, shared as the textures
// are: by their key.
std::shared_ptr<const QPixmap> sharedCornerPixmap(const QString& key, const std::function<QImage()>& paint)
{
  static SharedByKey<const QPixmap> held;
  return held.get(key, [&] { return new QPixmap(QPixmap::fromImage(paint())); });
}

}  // namespace

RoundedPanel::RoundedPanel(QQuickItem* parent) : QQuickItem(parent)
{
  setFlag(ItemHasContents, true);
}

void RoundedPanel::changed()
{
  emit lookChanged();
  update();
}

void RoundedPanel::setColor(const QColor& v)
{
  if (color_ == v) return;
  color_ = v;
  changed();
}

void RoundedPanel::setRadius(qreal v)
{
  if (qFuzzyCompare(radius_, v)) return;
  radius_ = v;
  changed();
}

void RoundedPanel::setBorderWidth(qreal v)
{
  if (qFuzzyCompare(borderWidth_, v)) return;
  borderWidth_ = v;
  changed();
}

void RoundedPanel::setBorderColor(const QColor& v)
{
  if (borderColor_ == v) return;
  borderColor_ = v;
  changed();
}

void RoundedPanel::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
  if (newGeometry.size() != oldGeometry.size()) update();
  QQuickItem::geometryChange(newGeometry, oldGeometry);
}

QSGNode* RoundedPanel::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
  QQuickWindow* w = window();
  // Whole pixels, the item's size rounded up, as a Rectangle's are.
  const QRectF rect = QRectF(0, 0, width(), height()).toAlignedRect();
  if (!w || rect.isEmpty()) {
    delete old;
    return nullptr;
  }
  const qreal ratio = w->effectiveDevicePixelRatio();
  const bool hasPen = borderWidth_ > 0 && borderColor_.alpha() > 0;
  const qreal pen = hasPen ? std::round(borderWidth_ * ratio) / ratio : 0;
  const PanelLook look{rect, radius_, pen, borderColor_, color_, ratio};
  const PanelPieces pieces = look.pieces();
  const QString key = QStringLiteral("panel|%1|%2|%3|%4@%5")
                          .arg(pieces.radius)
                          .arg(pen, 0, 'g', 17)
                          .arg(hasPen ? borderColor_.rgba() : 0u, 8, 16, QLatin1Char('0'))
                          .arg(color_.rgba(), 8, 16, QLatin1Char('0'))
                          .arg(ratio, 0, 'g', 17);
  const auto picture = [&] { return cornerPicture(pieces, borderColor_, color_, ratio); };

  if (w->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
    auto* node = static_cast<PaintedPanelNode*>(old);
    if (!node) node = new PaintedPanelNode(w);
    std::shared_ptr<const QPixmap> corners = pieces.corners.empty() ? nullptr : sharedCornerPixmap(key, picture);
    node->set(look, std::move(corners));
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
  }

  auto* node = static_cast<PanelNodes*>(old);
  if (!node) node = new PanelNodes;
  // Made anew on every change: a panel changes its look seldom, and its
  // nodes are few.
  while (QSGNode* child = node->firstChild()) {
    node->removeChildNode(child);
    delete child;
  }
  node->corners = pieces.corners.empty() ? nullptr : sharedTexture(w, key, [&] {
    return w->createTextureFromImage(picture(), QQuickWindow::TextureHasAlphaChannel);
  });
  for (const PanelPieces::Fill& f : pieces.fills) {
    QSGRectangleNode* n = w->createRectangleNode();
    n->setRect(f.rect);
    n->setColor(f.color);
    node->appendChildNode(n);
  }
  for (const PanelPieces::Corner& c : pieces.corners) {
    QSGImageNode* n = w->createImageNode();
    n->setOwnsTexture(false);
    n->setTexture(node->corners.get());
    n->setRect(c.target);
    n->setSourceRect(c.source);
    n->setFiltering(QSGTexture::Nearest);
    node->appendChildNode(n);
  }
  return node;
}

}  // namespace vel
