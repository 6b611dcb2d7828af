/*
 * Draws a brand picture from a built-in SVG or from an address the branding gives. A change of the
 * branding or of an item's inputs leads to rebuild(), which shows a built-in picture at once and
 * may then start a load that replaces it. The subclasses supply slot, variant, key prefix and
 * address through virtual methods. Loads run as coroutines that can outlast both the rebuild that
 * started them and the item, so each checks for both before it touches anything.
 */
#include "core/branding/brand_logo.h"

#include <QCoroTask>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include "core/branding/platform_branding.h"
#include "core/images/vel_network_image.h"

namespace vel {

BrandImageItem::BrandImageItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

BrandImageItem::~BrandImageItem() = default;

void BrandImageItem::setBranding(BrandingRepository* branding) {
  if (branding_ == branding) return;
  // Without this the item would go on rebuilding for a repository it no longer draws.
  disconnect(brandingFollow_);
  branding_ = branding;
  if (branding_) brandingFollow_ = connect(branding_, &BrandingRepository::changed, this, &BrandImageItem::rebuild);
  emit brandingChanged();
  rebuild();
}

void BrandImageItem::componentComplete() {
  QQuickPaintedItem::componentComplete();
  rebuild();
}

void BrandImageItem::showBuiltIn(const QString& preset) {
  const QString path = BrandingData::builtInAsset(preset, slot(), variant());
  svg_ = std::make_unique<QSvgRenderer>(path);
  // paint() prefers the raster, so one left over from an earlier load would hide the new SVG.
  raster_ = QImage();
  shown_ = path;
  emit imageChanged();
  update();
}

void BrandImageItem::rebuild() {
  // Properties set while QML is still creating the item stop here; componentComplete() then does
  // one rebuild with all of them in place.
  if (!isComponentComplete()) return;
  // Raised before the built-in return below, so that changing to a built-in preset also makes a
  // load still running stale.
  const quint64 id = ++id_;
  const QString preset = branding_ ? branding_->preset() : BrandingData::kDefaultPreset;
  key_ = keyPrefix() + preset + QLatin1Char('-') + variant() + QLatin1Char('-') + brandSlotName(slot());
  if (BrandingData::isBuiltInPreset(preset)) {
    showBuiltIn(preset);
    return;
  }
  const std::optional<QString> url = remoteAddress();
  // The built-in "dovik-tick" picture stands in while loading and on failure.
  showBuiltIn(BrandingData::kDefaultPreset);
  if (!url) return;
  ++remoteLoads_;
  if (url->trimmed().toLower().endsWith(QStringLiteral(".svg"))) {
    loadRemoteSvg(*url, id);
  } else {
    loadRemoteRaster(*url, id);
  }
}

namespace {
// Counts a load as in flight for its item until the load's coroutine ends.
struct LoadInFlight {
  LoadInFlight(QPointer<BrandImageItem> owner, int& n) : item(std::move(owner)), count(&n) { ++n; }
  ~LoadInFlight() {
    // The count lives inside the item, so it may only be touched while the item exists.
    if (item) --*count;
  }
  QPointer<BrandImageItem> item;
  int* count;
};
}  // namespace

QCoro::Task<void> BrandImageItem::loadRemoteSvg(QString url, quint64 id) {
  QPointer<BrandImageItem> self(this);
  const LoadInFlight counted(self, loadsInFlight_);
  auto bytes = co_await VelNetworkImage::fetch(url);
  // The item may be gone after the wait, so self is tested before id_ is read through it. A stale
  // or failed load leaves the current picture alone.
  if (!self || id != self->id_ || !bytes) co_return;
  auto renderer = std::make_unique<QSvgRenderer>(*bytes);
  if (!renderer->isValid()) co_return;
  self->svg_ = std::move(renderer);
  self->raster_ = QImage();
  self->shown_ = url;
  emit self->imageChanged();
  self->update();
}

QCoro::Task<void> BrandImageItem::loadRemoteRaster(QString url, quint64 id) {
  QPointer<BrandImageItem> self(this);
  const LoadInFlight counted(self, loadsInFlight_);
  QImage image = co_await VelNetworkImage::load(VelNetworkImage::pixels(url));
  if (!self || id != self->id_ || image.isNull()) co_return;
  self->svg_.reset();
  self->raster_ = image;
  self->shown_ = url;
  emit self->imageChanged();
  self->update();
}

// The smaller of the two ratios keeps the whole picture visible: 200 x 100 in a 100 x 100 box
// scales by 0.5 to 100 x 50, placed 25 down. An empty size returns early, which also avoids
// dividing by zero.
QRectF BrandImageItem::containRect(const QSizeF& size, const QRectF& box) {
  if (size.isEmpty() || box.isEmpty()) return {};
  const double s = std::min(box.width() / size.width(), box.height() / size.height());
  const QSizeF fitted(size.width() * s, size.height() * s);
  return {box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2, fitted.width(),
          fitted.height()};
}

void BrandImageItem::paint(QPainter* p) {
  const QRectF box = boundingRect();
  p->setRenderHint(QPainter::Antialiasing, true);
  p->setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (!raster_.isNull()) {
    p->drawImage(containRect(raster_.size(), box), raster_);
  } else if (svg_ && svg_->isValid()) {
    svg_->render(p, containRect(svg_->viewBoxF().size(), box));
  }
}

BrandLogo::BrandLogo(QQuickItem* parent) : BrandImageItem(parent) {
  // Called here and not in the base constructor, because rebuild() uses virtual methods that the
  // base class leaves pure.
  if (isComponentComplete()) rebuild();
}

void BrandLogo::setSlot(BrandSlot s) {
  if (s == slot_) return;
  slot_ = s;
  emit inputsChanged();
  rebuild();
}
void BrandLogo::setSurface(BrandSurface s) {
  if (s == surface_) return;
  surface_ = s;
  emit inputsChanged();
  rebuild();
}
// Any text other than "mark" selects the logo.
void BrandLogo::setSlotName(const QString& v) { setSlot(v == u"mark" ? BrandSlot::mark : BrandSlot::logo); }
void BrandLogo::setSurfaceName(const QString& v) {
  setSurface(v == u"dark" ? BrandSurface::dark : BrandSurface::light);
}

std::optional<QString> BrandLogo::remoteAddress() const {
  if (!branding()) return std::nullopt;
  return branding()->current().remoteUrl(surface_, slot_);
}

PlatformBrandLogo::PlatformBrandLogo(QQuickItem* parent) : BrandImageItem(parent) {
  if (isComponentComplete()) rebuild();
}

void PlatformBrandLogo::setLogo(bool v) {
  if (v == logo_) return;
  logo_ = v;
  emit inputsChanged();
  rebuild();
}

std::optional<QString> PlatformBrandLogo::remoteAddress() const {
  if (!branding()) return std::nullopt;
  return PlatformBranding::remoteUrl(*branding(), slot());
}

}  // namespace vel
