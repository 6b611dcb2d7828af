/*
 * Loads one product photo and paints it cropped to fill the item, with the product fallback in its
 * place when the address is missing or a load has failed. Completion of the component, or a later
 * change of address, goes through lookUp to attempt and runAttempt, which ends in a stored picture
 * or in onError. A retry re-enters at attempt, so it skips the memory lookup. Every load carries a
 * number, and one that is no longer current is dropped.
 */
#include "core/images/product_network_image.h"

#include <QCoroTask>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtQuick/QQuickWindow>

#include <cmath>

#include "core/images/image_cache.h"
#include "core/images/image_fade.h"
#include "core/images/product_image_fallback.h"
#include "core/theme/pos_theme_controller.h"

namespace vel {

ProductNetworkImage::ProductNetworkImage(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  fade_ = new ImageFade([this] { update(); }, ImageFade::kDurationMs, this);
  retryTimer_.setSingleShot(true);
  connect(&retryTimer_, &ClockTimer::timeout, this, [this] {
    // Counted when the wait ends, not at the failure, so onError can use retryCount_ as the index
    // of the next delay.
    ++retryCount_;
    emit statusChanged();
    attempt();
  });
}

bool ProductNetworkImage::fades() const { return fade_->enabled(); }

void ProductNetworkImage::setFades(bool on) {
  if (on == fade_->enabled()) return;
  fade_->setEnabled(on);
  emit fadesChanged();
}

void ProductNetworkImage::setPhotoUrl(const QString& v) {
  if (v == url_) return;
  url_ = v;
  emit photoUrlChanged();
  // Until completion the address is only stored; componentComplete does the first lookup, with all
  // initial properties set.
  if (!isComponentComplete()) return;
  retryTimer_.stop();
  retryCount_ = 0;
  lookUp();
}

void ProductNetworkImage::setName(const QString& v) {
  if (v == name_) return;
  name_ = v;
  emit nameChanged();
  update();
}

void ProductNetworkImage::setCache(VelImageCache* cache) {
  if (cache_ == cache) return;
  cache_ = cache;
  emit cacheChanged();
}

void ProductNetworkImage::componentComplete() {
  QQuickPaintedItem::componentComplete();
  lookUp();
}

double ProductNetworkImage::ratio() const {
  const QQuickWindow* w = window();
  return w ? w->effectiveDevicePixelRatio() : 2.0;
}

void ProductNetworkImage::lookUp() {
  cached_.reset();
  failed_ = false;
  // Needed for a missing address, which starts no attempt of its own: a load still running for the
  // old address must not land.
  ++attemptId_;
  image_ = QImage();
  if (isMissingProductPhoto(url_)) {
    lookedUp_ = true;
    emit statusChanged();
    update();
    return;
  }
  if (cache_) cached_ = cache_->memory(url_);
  lookedUp_ = true;
  if (cache_ && !cached_) cache_->store(url_);
  attempt();
}

void ProductNetworkImage::attempt() {
  if (isMissingProductPhoto(url_)) return;
  // A side that is not finite or not positive gives no decode size; 48 at a ratio of 1.5 gives 72.
  auto px = [this](double logical) -> std::optional<int> {
    if (!std::isfinite(logical) || logical <= 0) return std::nullopt;
    return int(std::lround(logical * ratio()));
  };
  // Cached bytes serve the first try only.
  const bool useCache = retryCount_ == 0 && cached_.has_value();
  VelImageSource source = useCache ? VelNetworkImage::memory(*cached_, px(width()), px(height()), true)
                                   : VelNetworkImage::pixels(url_, px(width()), px(height()), true);
  lastSource_ = source;
  runAttempt(std::move(source), ++attemptId_, useCache);
}

QCoro::Task<void> ProductNetworkImage::runAttempt(VelImageSource source, quint64 id, bool usedCache) {
  QPointer<ProductNetworkImage> self(this);
  QImage image = co_await VelNetworkImage::load(std::move(source));
  // The item may be gone, or a newer attempt begun, while the load was suspended.
  if (!self || id != self->attemptId_) co_return;
  if (image.isNull()) {
    self->onError(usedCache);
    co_return;
  }
  const bool had = self->hasImage();
  self->image_ = image;
  self->failed_ = false;
  if (!had && self->fade_->enabled()) {
    self->fade_->run();
  } else {
    self->fade_->set(1.0);
  }
  emit self->statusChanged();
  self->update();
}

void ProductNetworkImage::onError(bool usedCache) {
  if (usedCache) {
    if (cache_) cache_->forget(url_);
    cached_.reset();
  }
  // The first failure waits 2000 ms, the fifth 60000 ms; at a count of 5 nothing more is
  // scheduled.
  if (!retryTimer_.isActive() && retryCount_ < kMaxRetries) retryTimer_.start(kRetryDelaysMs[retryCount_]);
  failed_ = true;
  emit statusChanged();
  update();
}

void ProductNetworkImage::paint(QPainter* p) {
  const QRectF box = boundingRect();
  if (box.width() <= 0 || box.height() <= 0) return;
  const PosThemeData& theme = PosThemeController::currentFor(this);
  const ImageViewColors colors = ImageViewColors::of(theme);
  if (isMissingProductPhoto(url_) || failed_) {
    ProductImageFallback::paintFallback(*p, box, name_, std::nullopt, false, theme);
    return;
  }
  p->fillRect(box, QColor::fromRgba(colors.placeholderFill));
  if (image_.isNull()) return;
  p->setRenderHint(QPainter::SmoothPixmapTransform, true);
  // The larger scale covers the box: 200 x 100 in 48 x 48 takes 0.48, giving 96 x 48 with 24 cut
  // off left and right.
  const double s = std::max(box.width() / image_.width(), box.height() / image_.height());
  const QSizeF size(image_.width() * s, image_.height() * s);
  const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                      size.height());
  p->setClipRect(box);
  p->setOpacity(std::clamp(fade_->value(), 0.0, 1.0));
  p->drawImage(target, image_);
  p->setOpacity(1.0);
}

}  // namespace vel
