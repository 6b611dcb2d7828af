#include "core/images/vel_network_image.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrent>
#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QUrl>
#include <QtGui/QImageReader>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <cmath>

#include "core/async/async_notifier.h"
#include "core/time/clock.h"

namespace vel {

namespace {
int clampSide(int v) { return std::clamp(v, 1, VelNetworkImage::kMaxSide); }
}  // namespace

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
  if (!claimed.isValid() || claimed.isEmpty()) return refuse("no size");
  if (qint64(claimed.width()) * qint64(claimed.height()) > kMaxSourcePixels) return refuse("too many pixels");
  double scale = 1.0;
  if (box.width() > 0) scale = std::min(scale, double(box.width()) / claimed.width());
  if (box.height() > 0) scale = std::min(scale, double(box.height()) / claimed.height());
  if (scale < 1.0) {
    reader.setScaledSize(QSize(std::max(1, int(std::lround(claimed.width() * scale))),
                               std::max(1, int(std::lround(claimed.height() * scale)))));
  }
  QImage image = reader.read();
  if (image.isNull()) return refuse("undecodable");
  return image;
}

QNetworkAccessManager* VelNetworkImage::network() {
  static QPointer<QNetworkAccessManager> nam;
  if (!nam) {
    nam = new QNetworkAccessManager(QCoreApplication::instance());
    nam->setCookieJar(nullptr);
    nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  }
  return nam;
}

namespace {
struct Fetch {
  QByteArray buffer;
  std::optional<QByteArray> result;
  bool done = false;
  AsyncNotifier notifier;
  ClockTimer timeout;
  QPointer<QNetworkReply> reply;
  void finish(std::optional<QByteArray> r) {
    if (done) return;
    done = true;
    result = std::move(r);
    timeout.stop();
    // Aborted from the event loop, not from inside the reply's own signal.
    if (reply && reply->isRunning()) {
      QPointer<QNetworkReply> r = reply;
      QTimer::singleShot(0, r, [r] {
        if (r && r->isRunning()) r->abort();
      });
    }
    emit notifier.fired();
  }
};
}  // namespace

QCoro::Task<std::optional<QByteArray>> VelNetworkImage::fetch(QString url) {
  const QUrl parsed(url.trimmed(), QUrl::StrictMode);
  const QString scheme = parsed.scheme().toLower();
  if (!parsed.isValid() || parsed.host().isEmpty() || (scheme != u"http" && scheme != u"https")) co_return std::nullopt;
  QNetworkRequest request(parsed);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  auto f = std::make_shared<Fetch>();
  QNetworkReply* reply = network()->get(request);
  f->reply = reply;
  QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
  std::weak_ptr<Fetch> w = f;
  QObject::connect(reply, &QNetworkReply::readyRead, &f->notifier, [w, reply] {
    auto s = w.lock();
    if (!s || s->done) return;
    s->buffer += reply->readAll();
    if (s->buffer.size() > kMaxBytes) s->finish(std::nullopt);
  });
  QObject::connect(reply, &QNetworkReply::finished, &f->notifier, [w, reply] {
    auto s = w.lock();
    if (!s || s->done) return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
      s->finish(std::nullopt);
      return;
    }
    s->buffer += reply->readAll();
    if (s->buffer.isEmpty() || s->buffer.size() > kMaxBytes) {
      s->finish(std::nullopt);
      return;
    }
    s->finish(std::move(s->buffer));
  });
  f->timeout.setSingleShot(true);
  QObject::connect(&f->timeout, &ClockTimer::timeout, &f->notifier, [w] {
    if (auto s = w.lock()) s->finish(std::nullopt);
  });
  f->timeout.start(kFetchTimeoutMs);
  if (!f->done) co_await qCoro(&f->notifier, &AsyncNotifier::fired);
  co_return std::move(f->result);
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
  QFuture<QImage> decoded = QtConcurrent::run([bytes, box] { return decodeBounded(bytes, box); });
  co_return co_await decoded;
}

}  // namespace vel
