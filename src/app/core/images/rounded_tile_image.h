#pragma once
// The product picture of the menu grid and list: painted with rounded
// corners, fading in, veiled grey for unavailable products, retried on a
// schedule, and replaced by the category placeholder when there is no photo.
//
// Sources come from the image cache (memory, then disk) or, when it has
// nothing, straight from the network while the cache stores the file in the
// background; the view never waits for the cache's download. The cache is
// given by the view that makes the tile (`cache: ImageCache`); a tile
// without one loads straight from the network and keeps nothing.
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/images/image_cache.h"
#include "core/images/texture_painted_item.h"
#include "core/images/vel_network_image.h"
#include "core/time/clock.h"

namespace vel {

class ImageFade;

class RoundedTileImage : public TexturePaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString imageUrl READ imageUrl WRITE setImageUrl NOTIFY imageUrlChanged)
  Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
  Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
  Q_PROPERTY(QString categoryKey READ categoryKey WRITE setCategoryKey NOTIFY categoryKeyChanged)
  Q_PROPERTY(bool dimmed READ dimmed WRITE setDimmed NOTIFY dimmedChanged)
  Q_PROPERTY(int pixelWidth READ pixelWidth WRITE setPixelWidth NOTIFY pixelSizeChanged)
  Q_PROPERTY(int pixelHeight READ pixelHeight WRITE setPixelHeight NOTIFY pixelSizeChanged)
  // The photo is decoded at the item's own size in its window's device
  // pixels, kept as pixelWidth x pixelHeight: a binding to the screen's
  // ratio made a screen object and its connections in every tile.
  Q_PROPERTY(bool decodesAtSize READ decodesAtSize WRITE setDecodesAtSize NOTIFY decodesAtSizeChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY statusChanged)
  Q_PROPERTY(bool hasImage READ hasImage NOTIFY statusChanged)
  Q_PROPERTY(bool showsFallback READ showsFallback NOTIFY statusChanged)
  Q_PROPERTY(int retryCount READ retryCount NOTIFY statusChanged)
  // Read when the picture is looked up; set it with the address.
  Q_PROPERTY(vel::VelImageCache* cache READ cache WRITE setCache NOTIFY cacheChanged)
  // Whether an arriving picture fades in (on unless the view says not).
  Q_PROPERTY(bool fades READ fades WRITE setFades NOTIFY fadesChanged)

 public:
  static constexpr int kMaxRetries = 5;
  static constexpr qint64 kRetryDelaysMs[kMaxRetries] = {2000, 5000, 15000, 30000, 60000};
  static constexpr qint64 kFadeGuardMs = 400;

  explicit RoundedTileImage(QQuickItem* parent = nullptr);
  ~RoundedTileImage() override;

  QString imageUrl() const { return url_; }
  void setImageUrl(const QString& v);
  QString label() const { return label_; }
  void setLabel(const QString& v);
  qreal radius() const { return radius_; }
  void setRadius(qreal v);
  QString categoryKey() const { return categoryKey_; }
  void setCategoryKey(const QString& v);
  bool dimmed() const { return dimmed_; }
  void setDimmed(bool v);
  int pixelWidth() const { return pixelWidth_; }
  void setPixelWidth(int v);
  int pixelHeight() const { return pixelHeight_; }
  void setPixelHeight(int v);
  bool decodesAtSize() const { return decodesAtSize_; }
  void setDecodesAtSize(bool on);
  VelImageCache* cache() const { return cache_; }
  void setCache(VelImageCache* cache);
  bool fades() const;
  void setFades(bool on);

  bool failed() const { return failed_; }
  bool hasImage() const { return !image_.isNull(); }
  bool showsFallback() const;
  int retryCount() const { return retryCount_; }
  bool cameFromCache() const { return cameFromCache_; }
  bool bypassesCache() const { return bypassCache_; }
  bool retryPending() const { return retryTimer_ && retryTimer_->isActive(); }
  qint64 retryRemainingMs() const { return retryTimer_ ? retryTimer_->remainingMs() : -1; }
  double fade() const;
  // Sources loaded by this tile so far (network or memory), oldest first.
  int loadsStarted() const { return loadsStarted_; }
  const std::optional<VelImageSource>& currentSource() const { return source_; }

  void paint(QPainter* painter) override;
  // The placeholder is one ground for every tile of a size and a few icons
  // over it; a photo is the tile's own.
  QString pictureKey() const override;
  QString overlayKey() const override;
  QRectF overlayRect() const override;
  void paintOverlay(QPainter* painter) override;

 signals:
  void imageUrlChanged();
  void labelChanged();
  void radiusChanged();
  void categoryKeyChanged();
  void dimmedChanged();
  void pixelSizeChanged();
  void decodesAtSizeChanged();
  void statusChanged();
  void cacheChanged();
  void fadesChanged();

 protected:
  void componentComplete() override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void inputsChanged();
  void takeSizeAsPixels();
  void resolve();
  void listen(const VelImageSource& source, bool fromCache);
  void stopListening();
  QCoro::Task<void> resolveFromDisk(QString url, quint64 generation);
  QCoro::Task<void> loadSource(VelImageSource source, quint64 listenId);
  void onFrame(const QImage& image);
  void onError();
  QString fallbackIcon() const;
  std::optional<int> px(int v) const { return v > 0 ? std::optional<int>(v) : std::nullopt; }
  // The timer, made single-shot and calling onTimeout when first asked for.
  ClockTimer& madeTimer(std::unique_ptr<ClockTimer>& timer, void (RoundedTileImage::*onTimeout)());
  ClockTimer& retryTimer();
  ClockTimer& fadeGuard();
  void retryNow();
  void endFade();

  QString url_;
  QString label_;
  qreal radius_ = 10;
  QString categoryKey_;
  bool dimmed_ = false;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  bool decodesAtSize_ = false;
  QPointer<VelImageCache> cache_;

  QString resolvedUrl_;
  int resolvedWidth_ = -1;
  int resolvedHeight_ = -1;
  bool resolvedOnce_ = false;

  std::optional<VelImageSource> source_;
  QImage image_;
  bool failed_ = false;
  bool cameFromCache_ = false;
  bool bypassCache_ = false;
  int retryCount_ = 0;
  quint64 generation_ = 0;
  quint64 listenId_ = 0;
  int loadsStarted_ = 0;
  // Made when first needed: the grid shows tiles by the dozen, and most
  // never retry, and a placeholder never fades.
  std::unique_ptr<ClockTimer> retryTimer_;
  std::unique_ptr<ClockTimer> fadeGuard_;
  ImageFade* fade_ = nullptr;
  bool fades_ = true;
  // The picture scaled for one box size; rebuilt when the image or box changes.
  QImage scaled_;
  QSizeF scaledFor_;
};

}  // namespace vel
