/*
 * Builds image sources with a pixel box and loads them into images that fit it. pixels(), sized()
 * and memory() all pass through decodeBox(), so a source carries its final limits from the start.
 * load() fetches the bytes if they are not there yet and hands them to decodeBounded() on a worker
 * thread. Failures on this path end as a null image.
 */
#include "core/images/vel_network_image.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrent>
#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QPointer>
#include <QtGui/QImageReader>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkRequest>

#include <cmath>

#include "core/network/bounded_download.h"

namespace vel {

namespace {
int clampSide(int v) { return std::clamp(v, 1, VelNetworkImage::kMaxSide); }
}  // namespace

// The prefix keeps an address and bytes apart, and bytes go in as a hash so the text stays short.
// The box is part of it: a 64x64 cover request ends in "@128x128", an unconstrained side reads -1.
QString VelImageSource::identity() const {
  const QString where = kind == Kind::network
                            ? QStringLiteral("n:") + url
                            : QStringLiteral("m:") + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
  return where + QStringLiteral("@%1x%2").arg(box.width()).arg(box.height());
}

QSize VelNetworkImage::decodeBox(std::optional<int> width, std::optional<int> height, bool cover) {
  const bool w = width && *width > 0;
  const bool h = height && *height > 0;
  int bw = w ? clampSide(*width) : -1;
  int bh = h ? clampSide(*height) : -1;
  // The box is fitted inside, yet cover needs the shorter side to fill. Doubling leaves room for
  // that: 64x64 becomes 128x128, where a 2:1 photo decodes to 128x64. A side of 1500 becomes 3000
  // and is cut to 2048.
  if (cover && w && h) {
    bw = clampSide(bw * 2);
    bh = clampSide(bh * 2);
  }
  return {bw, bh};
}

VelImageSource VelNetworkImage::pixels(const QString& url, std::optional<int> width, std::optional<int> height,
                                       bool cover) {
  VelImageSource s;
  s.kind = VelImageSource::Kind::network;
  s.url = url.trimmed();
  s.box = decodeBox(width, height, cover);
  return s;
}

std::optional<VelImageSource> VelNetworkImage::sized(const std::optional<QString>& url, double ratio,
                                                     double logicalHeight, std::optional<double> logicalWidth,
                                                     bool cover) {
  if (!url) return std::nullopt;
  const QString trimmed = url->trimmed();
  if (trimmed.isEmpty() || trimmed == u"null") return std::nullopt;
  // Drops a side that is zero, negative, infinite or not a number; 40 at ratio 1.5 gives 60.
  auto px = [ratio](double logical) -> std::optional<int> {
    if (!std::isfinite(logical) || logical <= 0) return std::nullopt;
    return int(std::lround(logical * ratio));
  };
  return pixels(trimmed, logicalWidth ? px(*logicalWidth) : std::nullopt, px(logicalHeight), cover);
}

VelImageSource VelNetworkImage::memory(const QByteArray& bytes, std::optional<int> width, std::optional<int> height,
                                       bool cover) {
  VelImageSource s;
  s.kind = VelImageSource::Kind::memory;
  s.bytes = bytes;
  s.box = decodeBox(width, height, cover);
  return s;
}

// The cheap checks on bytes and header come before read(), which is where memory for the pixels is
// taken. A caller that passes `why` gets the reason for a refusal.
QImage VelNetworkImage::decodeBounded(const QByteArray& bytes, QSize box, QString* why) {
  auto refuse = [why](const char* reason) {
    if (why) *why = QString::fromLatin1(reason);
    return QImage();
  };
  if (bytes.isEmpty()) return refuse("empty");
  if (bytes.size() > kMaxBytes) return refuse("too many bytes");
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  reader.setDecideFormatFromContent(true);
  const QSize claimed = reader.size();
  // An image that does not state its size up front is refused, because the pixel limit could not
  // be tested.
  if (!claimed.isValid() || claimed.isEmpty()) return refuse("no size");
  // Multiplied in 64 bits: 50000 x 50000 is 2.5 billion, more than a 32-bit int holds.
  if (qint64(claimed.width()) * qint64(claimed.height()) > kMaxSourcePixels) return refuse("too many pixels");
  // Starting at 1 rules out enlarging, and the tighter side decides: 4000x3000 in 128x128 has
  // 0.032 and 0.043, and becomes 128x96.
  double scale = 1.0;
  if (box.width() > 0) scale = std::min(scale, double(box.width()) / claimed.width());
  if (box.height() > 0) scale = std::min(scale, double(box.height()) / claimed.height());
  if (scale < 1.0) {
    // A very flat image keeps at least one pixel: a height of 10 at 0.032 would round to 0.
    reader.setScaledSize(QSize(std::max(1, int(std::lround(claimed.width() * scale))),
                               std::max(1, int(std::lround(claimed.height() * scale)))));
  }
  QImage image = reader.read();
  if (image.isNull()) return refuse("undecodable");
  return image;
}

// The application object owns the manager. The QPointer turns null when it is deleted, so no
// dangling pointer is returned.
QNetworkAccessManager* VelNetworkImage::network() {
  static QPointer<QNetworkAccessManager> nam;
  if (!nam) {
    nam = new QNetworkAccessManager(QCoreApplication::instance());
    nam->setCookieJar(nullptr);
    // Follows redirects, but not from https to http.
    nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  }
  return nam;
}

QCoro::Task<std::optional<QByteArray>> VelNetworkImage::fetch(QString url) {
  auto body = co_await boundedDownload(network(), std::move(url), DownloadBounds{kMaxBytes, 0, kFetchTimeoutMs});
  // An empty body counts as a failure, the same as no answer.
  if (body && body->isEmpty()) co_return std::nullopt;
  co_return body;
}

QCoro::Task<QImage> VelNetworkImage::load(VelImageSource source) {
  QByteArray bytes;
  if (source.kind == VelImageSource::Kind::memory) {
    bytes = source.bytes;
  } else {
    auto fetched = co_await fetch(source.url);
    if (!fetched) co_return QImage();
    bytes = std::move(*fetched);
  }
  const QSize box = source.box;
  // Bytes and box are captured by value, so the worker does not depend on this coroutine's frame.
  QFuture<QImage> decoded = QtConcurrent::run([bytes, box] { return decodeBounded(bytes, box); });
  co_return co_await decoded;
}

}  // namespace vel
