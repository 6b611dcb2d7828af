/*
 * Shows a store logo cropped to a ringed disc, and a fallback item while there is none. A new
 * address first tries the cache's memory; failing that, the disc is emptied and a cache load and a
 * direct network load run side by side. Cached bytes replace a network picture, but not the
 * reverse. Each lookup takes a new number, and a load that comes back with an older one is
 * dropped.
 */
#include "core/images/store_logo_avatar.h"

#include <QCoroTask>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtQuick/QQuickWindow>

#include <cmath>

#include "core/images/image_fade.h"
#include "core/images/vel_network_image.h"

namespace vel {

StoreLogoAvatar::StoreLogoAvatar(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setImplicitSize(kSide, kSide);
  fade_ = new ImageFade([this] { update(); }, kFadeMs, this);
}

bool StoreLogoAvatar::fades() const { return fade_->enabled(); }

void StoreLogoAvatar::setFades(bool on) {
  if (on == fade_->enabled()) return;
  fade_->setEnabled(on);
  emit fadesChanged();
}

void StoreLogoAvatar::setLogoUrl(const QString& v) {
  if (v == logoUrl_) return;
  logoUrl_ = v;
  emit logoUrlChanged();
  // While QML is still creating the item, the cache may not be set yet, so the first lookup waits
  // for componentComplete().
  if (isComponentComplete()) refresh();
}

void StoreLogoAvatar::setFallback(QQuickItem* item) {
  if (item == fallback_) return;
  fallback_ = item;
  if (fallback_) fallback_->setVisible(!showsLogo());
  emit fallbackChanged();
}

void StoreLogoAvatar::setRingColor(const QColor& c) {
  if (c == ring_) return;
  ring_ = c;
  emit ringColorChanged();
  update();
}

void StoreLogoAvatar::setLabel(const QString& v) {
  if (v == label_) return;
  label_ = v;
  emit labelChanged();
}

void StoreLogoAvatar::setCache(StoreLogoDiskCache* cache) {
  if (cache_ == cache) return;
  cache_ = cache;
  emit cacheChanged();
}

void StoreLogoAvatar::componentComplete() {
  QQuickPaintedItem::componentComplete();
  refresh();
}

int StoreLogoAvatar::pixelWidth() const {
  const QQuickWindow* w = window();
  // With a ratio of 1.5 this gives 48 pixels; without a window, a ratio of 2 is assumed, giving
  // 64.
  return int(std::lround(kSide * (w ? w->effectiveDevicePixelRatio() : 2.0)));
}

void StoreLogoAvatar::setLogo(const QImage& image, const QString& source, bool fade) {
  logo_ = image;
  // A picture that failed to decode leaves the source empty, so cached bytes that can't be read
  // don't stop loadFromNetwork() from showing its result.
  source_ = image.isNull() ? QString() : source;
  if (fallback_) fallback_->setVisible(image.isNull());
  if (fade && !image.isNull() && fade_->enabled()) {
    fade_->run();
  } else {
    fade_->set(1.0);
  }
  emit showsLogoChanged();
  update();
}

void StoreLogoAvatar::showMemoryLogo(const QByteArray& bytes) {
  const int px = pixelWidth();
  const QImage image = VelNetworkImage::decodeBounded(bytes, VelNetworkImage::decodeBox(px, px, true));
  setLogo(image, QStringLiteral("memory"), false);
}

void StoreLogoAvatar::refresh() {
  // Raised even when the address turns out unusable, so that loads for the previous one can't
  // bring its logo back.
  const quint64 id = ++id_;
  const QString url = logoUrl_.trimmed();
  if (!url.startsWith(QStringLiteral("http://")) && !url.startsWith(QStringLiteral("https://"))) {
    setLogo(QImage(), {}, false);
    return;
  }
  if (auto bytes = cache_ ? cache_->peek(url) : std::nullopt) {
    showMemoryLogo(*bytes);
    return;
  }
  setLogo(QImage(), {}, false);
  if (cache_) loadFromCache(url, id);
  loadFromNetwork(url, id);
}

QCoro::Task<void> StoreLogoAvatar::loadFromCache(QString url, quint64 id) {
  QPointer<StoreLogoAvatar> self(this);
  QPointer<StoreLogoDiskCache> cache = cache_;
  if (!cache) co_return;
  auto bytes = co_await cache->load(url);
  // The item may be gone after the wait, so self is tested before any member is read.
  if (!self || id != self->id_ || !bytes) co_return;
  self->showMemoryLogo(*bytes);
}

QCoro::Task<void> StoreLogoAvatar::loadFromNetwork(QString url, quint64 id) {
  QPointer<StoreLogoAvatar> self(this);
  const int px = pixelWidth();
  QImage image = co_await VelNetworkImage::load(VelNetworkImage::pixels(url, px, px, true));
  if (!self || id != self->id_ || image.isNull() || self->source_ == u"memory") co_return;
  self->setLogo(image, QStringLiteral("network"), true);
}

void StoreLogoAvatar::paint(QPainter* p) {
  if (logo_.isNull()) return;
  const QRectF box(0, 0, kSide, kSide);
  p->setRenderHint(QPainter::Antialiasing, true);
  p->setRenderHint(QPainter::SmoothPixmapTransform, true);
  p->setOpacity(std::clamp(fade_->value(), 0.0, 1.0));
  QPainterPath circle;
  circle.addEllipse(box);
  p->fillPath(circle, Qt::white);
  p->save();
  p->setClipPath(circle);
  // The larger scale covers the disc and the clip cuts the rest: a 64x32 logo gets max(0.5, 1) = 1
  // and is drawn from x = -16, losing 16 at each side.
  const double s = std::max(box.width() / logo_.width(), box.height() / logo_.height());
  const QSizeF sz(logo_.width() * s, logo_.height() * s);
  p->drawImage(QRectF(box.center().x() - sz.width() / 2, box.center().y() - sz.height() / 2, sz.width(), sz.height()),
               logo_);
  p->restore();
  QPen pen(ring_, kRingWidth);
  p->setPen(pen);
  p->setBrush(Qt::NoBrush);
  // A pen is centred on its outline; moving in by half its width, 0.75, keeps the whole ring
  // inside the item.
  const double inset = kRingWidth / 2;
  p->drawEllipse(box.adjusted(inset, inset, -inset, -inset));
}

}  // namespace vel
