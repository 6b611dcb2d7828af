#pragma once
// The platform's brand images: BrandLogo (logo or mark on a light or dark
// background) and PlatformBrandLogo (always the navy variant, for the
// splash). Built-in presets draw their own SVG assets; any other preset
// loads the branding's addresses, always with a built-in image to fall back
// on. Images are fitted inside the box (contain) and centred. The branding
// they draw is the root's repository, given as a property; without one they
// draw the default preset's built-in image.
#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include <memory>
#include <optional>

#include "core/branding/branding_data.h"
#include "core/branding/branding_repository.h"

class QSvgRenderer;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class BrandImageItem : public QQuickPaintedItem {
  Q_OBJECT
  Q_PROPERTY(vel::BrandingRepository* branding READ branding WRITE setBranding NOTIFY brandingChanged)
  Q_PROPERTY(QString imageKey READ imageKey NOTIFY imageChanged)
  // The resource path or address of what is drawn now.
  Q_PROPERTY(QString shownSource READ shownSource NOTIFY imageChanged)

 public:
  explicit BrandImageItem(QQuickItem* parent = nullptr);
  ~BrandImageItem() override;

  BrandingRepository* branding() const { return branding_; }
  void setBranding(BrandingRepository* branding);

  QString imageKey() const { return key_; }
  QString shownSource() const { return shown_; }
  int remoteLoads() const { return remoteLoads_; }
  // Remote loads started and not ended yet (shown or given up).
  int loadsInFlight() const { return loadsInFlight_; }

  void paint(QPainter* painter) override;
  // The rectangle of a picture of `size` fitted inside `box` and centred.
  static QRectF containRect(const QSizeF& size, const QRectF& box);

 signals:
  void imageChanged();
  void brandingChanged();

 protected:
  virtual QString variant() const = 0;
  virtual BrandSlot slot() const = 0;
  virtual QString keyPrefix() const = 0;
  virtual std::optional<QString> remoteAddress() const = 0;
  void componentComplete() override;
  void rebuild();

 private:
  void showBuiltIn(const QString& preset);
  QCoro::Task<void> loadRemoteSvg(QString url, quint64 id);
  QCoro::Task<void> loadRemoteRaster(QString url, quint64 id);

  QPointer<BrandingRepository> branding_;
  QMetaObject::Connection brandingFollow_;
  QString key_;
  QString shown_;
  std::unique_ptr<QSvgRenderer> svg_;
  QImage raster_;
  quint64 id_ = 0;
  int remoteLoads_ = 0;
  int loadsInFlight_ = 0;
};

class BrandLogo : public BrandImageItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString slot READ slotName WRITE setSlotName NOTIFY inputsChanged)
  Q_PROPERTY(QString surface READ surfaceName WRITE setSurfaceName NOTIFY inputsChanged)

 public:
  explicit BrandLogo(QQuickItem* parent = nullptr);
  QString slotName() const { return brandSlotName(slot_); }
  void setSlotName(const QString& v);
  QString surfaceName() const { return brandSurfaceName(surface_); }
  void setSurfaceName(const QString& v);
  void setSlot(BrandSlot s);
  void setSurface(BrandSurface s);

 signals:
  void inputsChanged();

 protected:
  QString variant() const override { return brandSurfaceName(surface_); }
  BrandSlot slot() const override { return slot_; }
  QString keyPrefix() const override { return QStringLiteral("brand-"); }
  std::optional<QString> remoteAddress() const override;

 private:
  BrandSlot slot_ = BrandSlot::logo;
  BrandSurface surface_ = BrandSurface::light;
};

class PlatformBrandLogo : public BrandImageItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool logo READ logo WRITE setLogo NOTIFY inputsChanged)

 public:
  explicit PlatformBrandLogo(QQuickItem* parent = nullptr);
  bool logo() const { return logo_; }
  void setLogo(bool v);

 signals:
  void inputsChanged();

 protected:
  QString variant() const override { return QStringLiteral("navy"); }
  BrandSlot slot() const override { return logo_ ? BrandSlot::logo : BrandSlot::mark; }
  QString keyPrefix() const override { return QStringLiteral("platform-brand-"); }
  std::optional<QString> remoteAddress() const override;

 private:
  bool logo_ = true;
};

}  // namespace vel
