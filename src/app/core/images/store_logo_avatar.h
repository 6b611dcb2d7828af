#pragma once
// The store's logo in a 32-pixel disc with a thin ring; the given fallback
// item (the signed-in user's avatar) shows while the logo is missing,
// loading or broken. The logo's bytes come from the cache the view gives
// (`cache: StoreLogoDiskCache`); a disc without one loads straight from the
// network and keeps nothing.
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include "core/images/store_logo_disk_cache.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ImageFade;

class StoreLogoAvatar : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString logoUrl READ logoUrl WRITE setLogoUrl NOTIFY logoUrlChanged)
  Q_PROPERTY(QQuickItem* fallback READ fallback WRITE setFallback NOTIFY fallbackChanged)
  Q_PROPERTY(QColor ringColor READ ringColor WRITE setRingColor NOTIFY ringColorChanged)
  Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
  Q_PROPERTY(bool showsLogo READ showsLogo NOTIFY showsLogoChanged)
  Q_PROPERTY(QString logoSource READ logoSource NOTIFY showsLogoChanged)
  // Read when the logo is looked up; set it with the address.
  Q_PROPERTY(vel::StoreLogoDiskCache* cache READ cache WRITE setCache NOTIFY cacheChanged)
  // Whether an arriving picture fades in (on unless the view says not).
  Q_PROPERTY(bool fades READ fades WRITE setFades NOTIFY fadesChanged)

 public:
  static constexpr int kSide = 32;
  static constexpr int kFadeMs = 220;
  static constexpr double kRingWidth = 1.5;

  explicit StoreLogoAvatar(QQuickItem* parent = nullptr);

  QString logoUrl() const { return logoUrl_; }
  void setLogoUrl(const QString& v);
  QQuickItem* fallback() const { return fallback_; }
  void setFallback(QQuickItem* item);
  QColor ringColor() const { return ring_; }
  void setRingColor(const QColor& c);
  QString label() const { return label_; }
  void setLabel(const QString& v);
  StoreLogoDiskCache* cache() const { return cache_; }
  void setCache(StoreLogoDiskCache* cache);
  bool fades() const;
  void setFades(bool on);

  bool showsLogo() const { return !logo_.isNull(); }
  // "memory", "network" or "" (fallback).
  QString logoSource() const { return source_; }

  void paint(QPainter* painter) override;

 signals:
  void logoUrlChanged();
  void fallbackChanged();
  void ringColorChanged();
  void labelChanged();
  void showsLogoChanged();
  void cacheChanged();
  void fadesChanged();

 protected:
  void componentComplete() override;

 private:
  void refresh();
  void showMemoryLogo(const QByteArray& bytes);
  void setLogo(const QImage& image, const QString& source, bool fade);
  QCoro::Task<void> loadFromCache(QString url, quint64 id);
  QCoro::Task<void> loadFromNetwork(QString url, quint64 id);
  int pixelWidth() const;

  QString logoUrl_;
  QPointer<QQuickItem> fallback_;
  QColor ring_ = QColor(0xFF, 0xFF, 0xFF);
  QString label_;
  QPointer<StoreLogoDiskCache> cache_;
  QImage logo_;
  QString source_;
  quint64 id_ = 0;
  ImageFade* fade_ = nullptr;
};

}  // namespace vel
