/*
 * Keeps the store's logo for receipts in three places that belong together: a file, the address it
 * came from in the preferences, and the bytes in memory. precacheInto downloads and fills all
 * three, forget clears them, and load reads memory first and then the file. They work on one
 * shared State, whose generation counter lets a newer request overrule a download still under way.
 */
#include "features/printing/services/store_logo_cache.h"

#include <QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkRequest>

#include "core/helpers/cache_helper.h"
#include "core/network/bounded_download.h"
#include "core/observability/report_caught.h"

namespace vel {

PlainLogoDownloader::PlainLogoDownloader() = default;
PlainLogoDownloader::~PlainLogoDownloader() = default;

bool PlainLogoDownloader::isFetchable(const QString& address) { return isPlainHttpAddress(address); }

QCoro::Task<std::optional<QByteArray>> PlainLogoDownloader::download(QString address) {
  if (!isFetchable(address)) co_return std::nullopt;
  // Made at the first download and kept for later ones.
  if (!network_) {
    network_ = std::make_unique<QNetworkAccessManager>();
    // A redirect may not lead to a weaker scheme (nor away from http/https).
    network_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  }
  co_return co_await boundedDownload(network_.get(), std::move(address),
                                     DownloadBounds{kMaxBytes, kConnectTimeoutMs, kResponseTimeoutMs});
}

// Held by shared pointer, so a download under way can finish after the cache object itself is
// gone.
struct StoreLogoCache::State {
  // The till's; a precache that outlives it keeps nothing.
  QPointer<CacheHelper> prefs;
  QString documentsDir;
  std::shared_ptr<LogoDownloader> downloader;
  std::optional<QByteArray> bytes;
  // Raised by every precache and forget: only the latest may write.
  quint64 generation = 0;

  QString filePath() const { return QDir(documentsDir).filePath(kFileName); }
};

StoreLogoCache::StoreLogoCache(CacheHelper& prefs, QString documentsDir, std::shared_ptr<LogoDownloader> downloader)
    : state_(std::make_shared<State>()) {
  state_->prefs = &prefs;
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
    // Raised before the early returns, so even a call that downloads nothing outdates an older
    // download. If A runs as 1 and B raises it to 2, A finds 1 != 2 and drops its bytes.
    const quint64 generation = ++s->generation;
    const QString path = s->filePath();
    const QPointer<CacheHelper> prefs = s->prefs;
    if (!prefs) co_return;
    // The file is checked as well, so a logo deleted from disk is fetched again although its
    // address is unchanged.
    if (prefs->getDataString(StoreLogoCache::kUrlKey) == address && QFileInfo::exists(path)) co_return;
    const std::shared_ptr<LogoDownloader> downloader = s->downloader;
    const auto fetched = co_await downloader->download(address);
    // A failed or empty download leaves the previous logo and address in place.
    if (!fetched || fetched->isEmpty()) co_return;
    // A later address, or the store losing its logo, came in meanwhile.
    if (generation != s->generation || !prefs) co_return;
    QDir().mkpath(s->documentsDir);
    QSaveFile file(path);
    // QSaveFile replaces the old file only on commit, so a write that fails midway leaves the old
    // logo whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(*fetched) != fetched->size() || !file.commit()) co_return;
    // Saved after the commit. Stored earlier, a failed write would leave the new address beside
    // the old file, and the check above would skip the download from then on.
    prefs->putString(StoreLogoCache::kUrlKey, address);
    s->bytes = *fetched;
  } catch (...) {
    reportCaught(u"caching the store logo for receipts");
  }
}

QCoro::Task<void> StoreLogoCache::precache(std::optional<QString> address) {
  // No address means nothing to do here, and the cached logo stays; in applyStoreProfileLogo it
  // means the store has no logo.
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
  // Keeps a download still under way from bringing the logo back.
  ++state_->generation;
  state_->bytes.reset();
  QFile::remove(state_->filePath());
  if (state_->prefs) state_->prefs->removeData(kUrlKey);
}

QCoro::Task<std::optional<QByteArray>> StoreLogoCache::load() {
  if (state_->bytes) co_return std::optional<QByteArray>(state_->bytes);
  QFile file(state_->filePath());
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) co_return std::nullopt;
  const QByteArray bytes = file.readAll();
  // readAll gives no failure of its own, so the error is checked before the bytes are kept. After
  // a failed read, the next call tries the file again.
  if (file.error() != QFileDevice::NoError) co_return std::nullopt;
  state_->bytes = bytes;
  co_return std::optional<QByteArray>(bytes);
}

}  // namespace vel
