#include "features/printing/services/store_logo_cache.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include "core/async/async_notifier.h"
#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"

namespace vel {

namespace {

struct LogoFetch {
  QByteArray buffer;
  std::optional<QByteArray> result;
  bool done = false;
  AsyncNotifier notifier;
  ClockTimer connectTimer;
  ClockTimer responseTimer;
  QPointer<QNetworkReply> reply;

  void finish(std::optional<QByteArray> r) {
    if (done) return;
    done = true;
    result = std::move(r);
    connectTimer.stop();
    responseTimer.stop();
    // Closed in every case; aborted from the event loop, not from inside the
    // reply's own signal.
    if (reply) {
      QPointer<QNetworkReply> open = reply;
      QTimer::singleShot(0, open, [open] {
        if (!open) return;
        if (open->isRunning()) open->abort();
        open->deleteLater();
      });
    }
    emit notifier.fired();
  }
};

}  // namespace

PlainLogoDownloader::PlainLogoDownloader() = default;
PlainLogoDownloader::~PlainLogoDownloader() = default;

bool PlainLogoDownloader::isFetchable(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

QCoro::Task<std::optional<QByteArray>> PlainLogoDownloader::download(QString address) {
  if (!isFetchable(address)) co_return std::nullopt;
  if (!network_) {
    network_ = std::make_unique<QNetworkAccessManager>();
    // A redirect may not lead to a weaker scheme (nor away from http/https).
    network_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  }
  QNetworkRequest request{QUrl(address.trimmed(), QUrl::StrictMode)};
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  auto f = std::make_shared<LogoFetch>();
  QNetworkReply* reply = network_->get(request);
  f->reply = reply;
  std::weak_ptr<LogoFetch> w = f;
  QObject::connect(reply, &QNetworkReply::requestSent, &f->notifier, [w] {
    if (auto s = w.lock()) s->connectTimer.stop();
  });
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
    if (s->buffer.size() > kMaxBytes) {
      s->finish(std::nullopt);
      return;
    }
    s->finish(std::move(s->buffer));
  });
  for (ClockTimer* t : {&f->connectTimer, &f->responseTimer}) {
    t->setSingleShot(true);
    QObject::connect(t, &ClockTimer::timeout, &f->notifier, [w] {
      if (auto s = w.lock()) s->finish(std::nullopt);
    });
  }
  f->connectTimer.start(kConnectTimeoutMs);
  f->responseTimer.start(kResponseTimeoutMs);
  if (!f->done) co_await qCoro(&f->notifier, &AsyncNotifier::fired);
  co_return std::optional<QByteArray>(f->result);
}

struct StoreLogoCache::State {
  QString documentsDir;
  std::shared_ptr<LogoDownloader> downloader;
  std::optional<QByteArray> bytes;
  // Raised by every precache and forget: only the latest may write.
  quint64 generation = 0;

  QString filePath() const { return QDir(documentsDir).filePath(kFileName); }
};

StoreLogoCache::StoreLogoCache(QString documentsDir, std::shared_ptr<LogoDownloader> downloader)
    : state_(std::make_shared<State>()) {
  state_->documentsDir = std::move(documentsDir);
  state_->downloader = downloader ? std::move(downloader) : std::make_shared<PlainLogoDownloader>();
}

StoreLogoCache::~StoreLogoCache() = default;

QString StoreLogoCache::defaultDocumentsDir() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString StoreLogoCache::filePath() const { return state_->filePath(); }

std::optional<QByteArray> StoreLogoCache::bytesInMemory() const { return state_->bytes; }

QCoro::Task<void> StoreLogoCache::precacheInto(std::shared_ptr<State> s, QString address) {
  try {
    const quint64 generation = ++s->generation;
    const QString path = s->filePath();
    if (CacheHelper::getDataString(StoreLogoCache::kUrlKey) == address && QFileInfo::exists(path)) co_return;
    const std::shared_ptr<LogoDownloader> downloader = s->downloader;
    const auto fetched = co_await downloader->download(address);
    if (!fetched || fetched->isEmpty()) co_return;
    // A later address, or the store losing its logo, came in meanwhile.
    if (generation != s->generation) co_return;
    QDir().mkpath(s->documentsDir);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*fetched) != fetched->size() || !file.commit()) co_return;
    CacheHelper::putString(StoreLogoCache::kUrlKey, address);
    s->bytes = *fetched;
  } catch (...) {
    reportCaught(u"caching the store logo for receipts");
  }
}

QCoro::Task<void> StoreLogoCache::precache(std::optional<QString> address) {
  if (!address) co_return;
  const QString trimmed = address->trimmed();
  if (trimmed.isEmpty()) co_return;
  co_await precacheInto(state_, trimmed);
}

QCoro::Task<void> StoreLogoCache::applyStoreProfileLogo(std::optional<QString> address) {
  if (!address || address->trimmed().isEmpty()) {
    forget();
    co_return;
  }
  co_await precacheInto(state_, address->trimmed());
}

void StoreLogoCache::forget() {
  ++state_->generation;
  state_->bytes.reset();
  QFile::remove(state_->filePath());
  CacheHelper::removeData(kUrlKey);
}

QCoro::Task<std::optional<QByteArray>> StoreLogoCache::load() {
  if (state_->bytes) co_return std::optional<QByteArray>(state_->bytes);
  QFile file(state_->filePath());
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) co_return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) co_return std::nullopt;
  state_->bytes = bytes;
  co_return std::optional<QByteArray>(bytes);
}

}  // namespace vel
