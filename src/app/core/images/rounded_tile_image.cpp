/*
 * Resolves a tile's address to a picture and paints it under rounded corners, or paints the
 * fallback as a ground and a separate icon overlay. A change of address or pixel size passes
 * through inputsChanged to resolve, which tries the memory cache, then the disk, then the network,
 * and hands the source it finds to listen. The load ends in onFrame or onError. Two counters
 * discard late answers: generation_ for disk lookups and listenId_ for image loads, so whatever
 * replaces a source must go through stopListening.
 */
#include "core/images/rounded_tile_image.h"

#include <QCoroTask>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtQuick/QQuickWindow>

#include <cmath>

#include "core/images/image_cache.h"
#include "core/images/image_fade.h"
#include "core/images/product_image_fallback.h"
#include "core/theme/color_manager.h"
#include "core/theme/pos_theme_controller.h"

namespace vel {

RoundedTileImage::RoundedTileImage(QQuickItem* parent) : TexturePaintedItem(parent) {
  setAntialiasing(true);
}

RoundedTileImage::~RoundedTileImage() = default;

// Makes the timer on first use and connects it once, so a tile that never fails or fades carries
// none. The pointer stays null until then, which is why inputsChanged tests retryTimer_ before
// stopping it.
ClockTimer& RoundedTileImage::madeTimer(std::unique_ptr<ClockTimer>& timer, void (RoundedTileImage::*onTimeout)()) {
  if (!timer) {
    timer = std::make_unique<ClockTimer>();
    timer->setSingleShot(true);
    connect(timer.get(), &ClockTimer::timeout, this, onTimeout);
  }
  return *timer;
}

ClockTimer& RoundedTileImage::retryTimer() { return madeTimer(retryTimer_, &RoundedTileImage::retryNow); }

ClockTimer& RoundedTileImage::fadeGuard() { return madeTimer(fadeGuard_, &RoundedTileImage::endFade); }

// Clears the source and picture but leaves failed_ set, so the fallback stays up until listen
// starts the next load. bypassCache_ is kept too: after a bad cached file, retries go on using the
// network.
void RoundedTileImage::retryNow() {
  stopListening();
  resolve();
}

// Completes a fade that has not reached 1.0 when the guard runs out, so the photo cannot stay half
// transparent.
void RoundedTileImage::endFade() {
  if (fade_ && fade_->value() < 1.0) fade_->set(1.0);
}

// Body of the plain setters: an equal value does nothing, a new one is announced and repainted.
// Only the address and the pixel sizes pass true for resolves, since the other properties change
// the painting and not the source.
#define VEL_TILE_SETTER(name, member, signal, resolves) \
  if (member == v) return;                               \
  member = v;                                            \
  emit signal();                                         \
  if (resolves) inputsChanged();                         \
  update();

void RoundedTileImage::setImageUrl(const QString& v) { VEL_TILE_SETTER(url, url_, imageUrlChanged, true) }
void RoundedTileImage::setLabel(const QString& v) { VEL_TILE_SETTER(label, label_, labelChanged, false) }
void RoundedTileImage::setRadius(qreal v) { VEL_TILE_SETTER(radius, radius_, radiusChanged, false) }
void RoundedTileImage::setCategoryKey(const QString& v) {
  VEL_TILE_SETTER(categoryKey, categoryKey_, categoryKeyChanged, false)
}
void RoundedTileImage::setDimmed(bool v) { VEL_TILE_SETTER(dimmed, dimmed_, dimmedChanged, false) }
void RoundedTileImage::setPixelWidth(int v) { VEL_TILE_SETTER(pixelWidth, pixelWidth_, pixelSizeChanged, true) }
void RoundedTileImage::setPixelHeight(int v) { VEL_TILE_SETTER(pixelHeight, pixelHeight_, pixelSizeChanged, true) }
#undef VEL_TILE_SETTER

// Turning this off keeps the last pixel size, as takeSizeAsPixels then returns at once.
void RoundedTileImage::setDecodesAtSize(bool on) {
  if (on == decodesAtSize_) return;
  decodesAtSize_ = on;
  emit decodesAtSizeChanged();
  takeSizeAsPixels();
}

// Sets both sides before the single inputsChanged call; going through the two setters would
// resolve once with a new width and an old height. A width of 120.5 at a ratio of 1.5 is 180.75,
// so 181 pixels.
void RoundedTileImage::takeSizeAsPixels() {
  if (!decodesAtSize_) return;
  const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  const int w = int(std::lround(width() * ratio));
  const int h = int(std::lround(height() * ratio));
  if (w == pixelWidth_ && h == pixelHeight_) return;
  pixelWidth_ = w;
  pixelHeight_ = h;
  emit pixelSizeChanged();
  inputsChanged();
  update();
}

void RoundedTileImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  TexturePaintedItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) takeSizeAsPixels();
}

void RoundedTileImage::itemChange(ItemChange change, const ItemChangeData& value) {
  TexturePaintedItem::itemChange(change, value);
  // Taken out of its window (as it goes), a picture keeps the pixels it has
  // rather than start a decode for a ratio of one.
  if ((change == ItemSceneChange && value.window) || change == ItemDevicePixelRatioHasChanged) takeSizeAsPixels();
}

// Starts no lookup by itself; the cache is consulted at the next resolve.
void RoundedTileImage::setCache(VelImageCache* cache) {
  if (cache_ == cache) return;
  cache_ = cache;
  emit cacheChanged();
}

double RoundedTileImage::fade() const { return fade_ ? fade_->value() : 1.0; }

bool RoundedTileImage::fades() const { return fades_; }

// Read when a picture arrives, so a fade already running goes on.
void RoundedTileImage::setFades(bool on) {
  if (on == fades_) return;
  fades_ = on;
  emit fadesChanged();
}

bool RoundedTileImage::showsFallback() const { return failed_ || isMissingProductPhoto(url_); }

void RoundedTileImage::componentComplete() {
  TexturePaintedItem::componentComplete();
  inputsChanged();
}

void RoundedTileImage::inputsChanged() {
  if (!isComponentComplete()) return;
  // Setting a value and then completing, or a resize that rounds to the same pixels, must not
  // restart a load or reset its retries.
  if (resolvedOnce_ && url_ == resolvedUrl_ && pixelWidth_ == resolvedWidth_ && pixelHeight_ == resolvedHeight_) return;
  resolvedOnce_ = true;
  resolvedUrl_ = url_;
  resolvedWidth_ = pixelWidth_;
  resolvedHeight_ = pixelHeight_;
  retryCount_ = 0;
  if (retryTimer_) retryTimer_->stop();
  bypassCache_ = false;
  resolve();
}

// Picks the source for the current inputs. The new generation_ makes a disk lookup still under way
// return without effect.
void RoundedTileImage::resolve() {
  ++generation_;
  const QString url = url_.trimmed();
  if (isMissingProductPhoto(url)) {
    stopListening();
    emit statusChanged();
    update();
    return;
  }
  if (bypassCache_ || !cache_) {
    listen(VelNetworkImage::pixels(url, px(pixelWidth_), px(pixelHeight_), true), false);
    return;
  }
  if (auto bytes = cache_->memory(url)) {
    listen(VelNetworkImage::memory(*bytes, px(pixelWidth_), px(pixelHeight_), true), true);
    return;
  }
  resolveFromDisk(url, generation_);
}

QCoro::Task<void> RoundedTileImage::resolveFromDisk(QString url, quint64 generation) {
  QPointer<RoundedTileImage> self(this);
  auto bytes = co_await cache_->disk(url);
  // After the wait the tile may be gone, or a later resolve may have taken over; self is checked
  // before any member is touched.
  if (!self || generation != self->generation_) co_return;
  if (bytes) {
    self->listen(VelNetworkImage::memory(*bytes, self->px(self->pixelWidth_), self->px(self->pixelHeight_), true), true);
  } else {
    self->listen(VelNetworkImage::pixels(url, self->px(self->pixelWidth_), self->px(self->pixelHeight_), true), false);
    if (self->cache_) self->cache_->store(url);
  }
}

// Starts a load unless the same source is already shown or still loading; the same source is
// loaded again only after it failed without a picture. stopListening must run before listenId_ is
// passed on, because it changes the number that loadSource compares.
void RoundedTileImage::listen(const VelImageSource& source, bool fromCache) {
  if (source_ && source_->identity() == source.identity() && (hasImage() || !failed_)) return;
  stopListening();
  failed_ = false;
  cameFromCache_ = fromCache;
  source_ = source;
  ++loadsStarted_;
  emit statusChanged();
  update();
  loadSource(source, listenId_);
}

// Disowns the running load, whose result is ignored when it arrives, and drops both the picture
// and its scaled copy. failed_ is left for the caller.
void RoundedTileImage::stopListening() {
  ++listenId_;
  source_.reset();
  image_ = QImage();
  scaled_ = QImage();
}

QCoro::Task<void> RoundedTileImage::loadSource(VelImageSource source, quint64 listenId) {
  QPointer<RoundedTileImage> self(this);
  QImage image = co_await VelNetworkImage::load(std::move(source));
  if (!self || listenId != self->listenId_) co_return;
  if (image.isNull()) {
    self->onError();
  } else {
    self->onFrame(image);
  }
}

void RoundedTileImage::onFrame(const QImage& image) {
  // Taken before image_ is replaced: only a picture that follows an empty tile fades in.
  const bool hadImage = hasImage();
  // The scaled copy belongs to the previous picture; paint makes a new one when it finds none.
  scaled_ = QImage();
  image_ = image;
  failed_ = false;
  // A success gives later failures the full set of retries again.
  retryCount_ = 0;
  if (!hadImage && fades_) {
    if (!fade_) fade_ = new ImageFade([this] { update(); }, ImageFade::kDurationMs, this);
    fade_->run();
    fadeGuard().start(kFadeGuardMs);
  } else if (fade_) {
    fade_->set(1.0);
  }
  emit statusChanged();
  update();
}

void RoundedTileImage::onError() {
  if (cameFromCache_) {
    // A cached file that does not decode: drop it and go to the network at
    // once, without counting a retry.
    if (cache_) cache_->forget(url_);
    // Stays set until the inputs change. The next load is then not from the cache, so a second
    // failure takes the retry path below and cannot come back here in a loop.
    bypassCache_ = true;
    stopListening();
    resolve();
    return;
  }
  failed_ = true;
  if (retryCount_ < kMaxRetries) {
    // The count is raised as the retry is scheduled, so it indexes the delay first; once it
    // reaches kMaxRetries the fallback stays until an input changes.
    const qint64 delay = kRetryDelaysMs[retryCount_];
    ++retryCount_;
    retryTimer().start(delay);
  }
  emit statusChanged();
  update();
}

// Names what the ground depends on, and neither label nor category, so that all products with one
// look have the same key. It is empty while a photo is shown or loading. Seventeen digits keep two
// different radii from giving the same text.
QString RoundedTileImage::pictureKey() const {
  if (!showsFallback()) return {};
  const ImageViewColors colors = ImageViewColors::of(PosThemeController::currentFor(this));
  return QStringLiteral("tile-fallback|%1|%2|%3|%4")
      .arg(QString::number(radius_, 'g', 17))
      .arg(colors.tileBackground)
      .arg(colors.placeholderFill)
      .arg(colors.fallbackRule);
}

// Adds to the look what differs between products: the icon and whether it is dimmed. The radius
// counts because paintOverlay clips to the rounded corners.
QString RoundedTileImage::overlayKey() const {
  if (!showsFallback()) return {};
  const ImageViewColors colors = ImageViewColors::of(PosThemeController::currentFor(this));
  return QStringLiteral("tile-icon|%1|%2|%3|%4")
      .arg(fallbackIcon(), QString::number(radius_, 'g', 17), dimmed_ ? QStringLiteral("1") : QStringLiteral("0"))
      .arg(colors.fallbackIcon);
}

QRectF RoundedTileImage::overlayRect() const {
  return showsFallback() ? ProductImageFallback::iconRect(boundingRect()) : QRectF();
}

// Works in the coordinates of the whole tile, not of overlayRect, and intersects its clip so that
// one already set on the painter still holds.
void RoundedTileImage::paintOverlay(QPainter* p) {
  const QRectF box = boundingRect();
  if (box.width() <= 0 || box.height() <= 0) return;
  QPainterPath clip;
  clip.addRoundedRect(box, radius_, radius_);
  p->setClipPath(clip, Qt::IntersectClip);
  ProductImageFallback::paintIcon(*p, box, fallbackIcon(), dimmed_, PosThemeController::currentFor(this));
}

// An empty category is passed as absent, which leaves the label to decide the icon.
QString RoundedTileImage::fallbackIcon() const {
  return productFallbackIcon(
      guessProductFallback(categoryKey_.isEmpty() ? std::nullopt : std::optional<QString>(categoryKey_), label_));
}

void RoundedTileImage::paint(QPainter* p) {
  const QRectF box = boundingRect();
  if (box.width() <= 0 || box.height() <= 0) return;
  const PosThemeData& theme = PosThemeController::currentFor(this);
  const ImageViewColors colors = ImageViewColors::of(theme);
  p->setRenderHint(QPainter::Antialiasing, true);
  p->setRenderHint(QPainter::SmoothPixmapTransform, true);
  QPainterPath clip;
  clip.addRoundedRect(box, radius_, radius_);
  p->setClipPath(clip);

  // The icon is the overlay's.
  if (showsFallback()) {
    p->fillPath(clip, QColor::fromRgba(colors.tileBackground));
    ProductImageFallback::paintGround(*p, box, theme);
    return;
  }
  if (image_.isNull()) {
    p->fillPath(clip, QColor::fromRgba(colors.placeholderFill));
    return;
  }
  const double t = std::clamp(fade(), 0.0, 1.0);
  // During a fade the placeholder lies beneath and the background and photo come in together: at t
  // = 0.25 the background has a quarter of its alpha and the photo a quarter of its opacity. At
  // 1.0 the placeholder is not needed.
  if (t < 1.0) p->fillPath(clip, QColor::fromRgba(colors.placeholderFill));
  QColor bg = QColor::fromRgba(colors.tileBackground);
  bg.setAlphaF(bg.alphaF() * t);
  p->fillPath(clip, bg);

  // The smooth scaling is done once per picture and box size, so the repaints of a fade only draw
  // the copy.
  if (scaled_.isNull() || scaledFor_ != box.size()) {
    const double s = std::max(box.width() / image_.width(), box.height() / image_.height());
    // Rounded up so the copy never falls short of the box: 401 x 200 in 100 x 100 scales by 0.5 to
    // 201 x 100, drawn from 50.5 left of the edge. A very thin picture keeps at least one pixel.
    const QSize target(std::max(1, int(std::ceil(image_.width() * s))), std::max(1, int(std::ceil(image_.height() * s))));
    scaled_ = image_.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaledFor_ = box.size();
  }
  const QPointF offset(box.left() + (box.width() - scaled_.width()) / 2.0,
                       box.top() + (box.height() - scaled_.height()) / 2.0);
  p->setOpacity(t);
  p->drawImage(offset, scaled_);
  // Drawn while the opacity is still t, so the veil comes in with the photo; the fallback is muted
  // through its icon instead.
  if (dimmed_) p->fillPath(clip, QColor::fromRgba(ImageViewColors::kDimVeil));
  p->setOpacity(1.0);
}

}  // namespace vel
