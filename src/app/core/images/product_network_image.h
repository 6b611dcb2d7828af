#pragma once
// The small product photo of cart lines and order details (callers size it,
// 48 x 48 as a rule), with the tile's retry schedule and placeholder. The
// view that makes it gives it the image cache (`cache: ImageCache`);
// without one it loads straight from the network.
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include <optional>

#include "core/images/image_cache.h"
#include "core/images/vel_network_image.h"
#include "core/time/clock.h"

namespace vel {

class ImageFade;

class ProductNetworkImage : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString photoUrl READ photoUrl WRITE setPhotoUrl NOTIFY photoUrlChanged)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
  Q_PROPERTY(int retryCount READ retryCount NOTIFY statusChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY statusChanged)
  Q_PROPERTY(bool hasImage READ hasImage NOTIFY statusChanged)
  // Read when the photo is looked up; set it with the address.
  Q_PROPERTY(vel::VelImageCache* cache READ cache WRITE setCache NOTIFY cacheChanged)
  // Whether an arriving picture fades in (on unless the view says not).
  Q_PROPERTY(bool fades READ fades WRITE setFades NOTIFY fadesChanged)

 public:
  static constexpr int kMaxRetries = 5;
  static constexpr qint64 kRetryDelaysMs[kMaxRetries] = {2000, 5000, 15000, 30000, 60000};

  explicit ProductNetworkImage(QQuickItem* parent = nullptr);

  QString photoUrl() const { return url_; }
  void setPhotoUrl(const QString& v);
  QString name() const { return name_; }
  void setName(const QString& v);
  VelImageCache* cache() const { return cache_; }
  void setCache(VelImageCache* cache);
  bool fades() const;
  void setFades(bool on);

  int retryCount() const { return retryCount_; }
  bool failed() const { return failed_; }
  bool hasImage() const { return !image_.isNull(); }
  bool lookedUp() const { return lookedUp_; }
  bool hasCachedBytes() const { return cached_.has_value(); }
  bool retryPending() const { return retryTimer_.isActive(); }
  qint64 retryRemainingMs() const { return retryTimer_.remainingMs(); }
  // The source of the latest attempt.
  const std::optional<VelImageSource>& lastSource() const { return lastSource_; }

  void paint(QPainter* painter) override;

 signals:
  void photoUrlChanged();
  void nameChanged();
  void statusChanged();
  void cacheChanged();
  void fadesChanged();

 protected:
  void componentComplete() override;

 private:
  void lookUp();
  void attempt();
  QCoro::Task<void> runAttempt(VelImageSource source, quint64 id, bool usedCache);
  void onError(bool usedCache);
  double ratio() const;

  QString url_;
  QString name_;
  QPointer<VelImageCache> cache_;
  int retryCount_ = 0;
  std::optional<QByteArray> cached_;
  bool lookedUp_ = false;
  bool failed_ = false;
  QImage image_;
  quint64 attemptId_ = 0;
  std::optional<VelImageSource> lastSource_;
  ClockTimer retryTimer_;
  ImageFade* fade_ = nullptr;
};

}  // namespace vel
