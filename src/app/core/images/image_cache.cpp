/*
 * Fetches images by address from a cache folder or over HTTP and keeps recently used bytes in
 * memory. Callers of bytes share one load per address: load tries the file, then waits for a
 * download slot, downloads, and hands the result to a background save. disk looks only in memory
 * and in the folder. An address that failed is held back for a time chosen by the kind of failure.
 * File reads, writes and deletions run on worker threads, while the maps and counters have no lock
 * and belong to the object's thread.
 */
#include "core/images/image_cache.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrent>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtGui/QGuiApplication>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtQuick/QQuickWindow>

#include <algorithm>

#include "core/async/async.h"
#include "core/async/async_notifier.h"
#include "core/time/clock.h"
#include "core/observability/report_caught.h"

namespace vel {

// One running load, shared by every caller that asks for the same address meanwhile. Waiters hold
// it by shared pointer, so it outlives its entry in inFlight_.
struct VelImageCache::Inflight {
  detail::SharedOutcome<std::optional<QByteArray>> outcome;
};

// A place in the queue for a download slot, owned by both the queue and the waiting coroutine.
struct VelImageCache::Grant {
  std::unique_ptr<AsyncNotifier> notifier = std::make_unique<AsyncNotifier>();
  bool granted = false;
};

namespace {

QCoro::Task<std::optional<QByteArray>> readWholeFile(QString path) {
  QFuture<std::optional<QByteArray>> future = QtConcurrent::run([path]() -> std::optional<QByteArray> {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
  });
  co_return co_await future;
}

// A file read bounded by the cache's read time-out; nothing when it failed
// or took too long.
QCoro::Task<std::optional<QByteArray>> readFileBounded(QString path) {
  try {
    auto result = co_await withTimeout(readWholeFile(std::move(path)), VelImageCache::kFileReadTimeoutMs);
    if (!result) co_return std::nullopt;
    co_return *result;
  } catch (...) {
    co_return std::nullopt;
  }
}

// One transfer, driven by the reply's signals (they can come in bursts, so
// nothing awaits them directly); the coroutine awaits the one-shot notifier.
struct Transfer {
  QByteArray buffer;
  std::optional<QByteArray> result;
  qint64 retryMs = 0;  // 0: no retry-after to set
  bool done = false;
  // Also the context object of the timer and reply connections in download, so they are cut when
  // the Transfer goes.
  AsyncNotifier notifier;
  ClockTimer budget;
  ClockTimer inactivity;
  QPointer<QNetworkReply> reply;

  void finish(std::optional<QByteArray> bytes, qint64 retry) {
    // The first outcome wins. Time-outs, size limits and the reply's own end can all arrive for
    // one transfer, and later ones must not replace the result or wake the waiter again.
    if (done) return;
    done = true;
    result = std::move(bytes);
    retryMs = retry;
    budget.stop();
    inactivity.stop();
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

int statusOf(QNetworkReply* reply) {
  const QVariant v = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // 0 means that no HTTP status arrived, as when the connection failed.
  return v.isValid() ? v.toInt() : 0;
}

// A 503 gets the server wait and a 404 the long one.
qint64 retryForStatus(int status) {
  return status >= 500 ? VelImageCache::kRetryServerMs : VelImageCache::kRetryLongMs;
}

}  // namespace

VelImageCache::VelImageCache(QString cacheRoot, QObject* parent) : QObject(parent), cacheRoot_(std::move(cacheRoot)) {}

VelImageCache::~VelImageCache() { *alive_ = false; }

// The SHA-1 in hex gives each address a 40-character name without separators or other special
// characters. The address is trimmed first, so padding does not lead to a second file.
QString VelImageCache::fileNameFor(const QString& url) {
  return QString::fromLatin1(
      QCryptographicHash::hash(url.trimmed().toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Judges by the leading bytes, so an HTML error page sent with status 200 is refused. The minimum
// of 12 bytes covers the longest check, which reads bytes 8 to 11 for "WEBP"; "RIFF" alone also
// begins other formats, such as WAV.
bool VelImageCache::looksLikeImage(const QByteArray& b) {
  if (b.size() < 12) return false;
  const auto* u = reinterpret_cast<const unsigned char*>(b.constData());
  if (u[0] == 0xFF && u[1] == 0xD8) return true;
  if (u[0] == 0x89 && b.mid(1, 3) == "PNG") return true;
  if (b.startsWith("GIF")) return true;
  if (b.startsWith("RIFF") && b.mid(8, 4) == "WEBP") return true;
  if (b.startsWith("BM")) return true;
  if (u[0] == 0 && u[1] == 0 && u[2] == 1 && u[3] == 0) return true;
  return false;
}

std::optional<QString> VelImageCache::folderPath() {
  if (folderOpened_) return folder_;
  // Set before the attempt, so a failure is final for this object: later calls return nothing
  // without trying again, and the prune is scheduled at most once.
  folderOpened_ = true;
  QString root = cacheRoot_.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) : cacheRoot_;
  QString error;
  if (root.isEmpty()) {
    error = QStringLiteral("no per-application cache folder");
  } else {
    const QString dir = QDir(root).filePath(kFolderName);
    if (QDir().mkpath(dir)) {
      folder_ = dir;
    } else {
      error = QStringLiteral("cannot create ") + dir;
    }
  }
  if (!folder_) {
    qDebug().noquote() << "VelImageCache: no cache dir (" + error + ") - network only";
    return folder_;
  }
  Clock::singleShot(kPruneDelayMs, this, [this] { startPrune(); });
  return folder_;
}

// Only says where the file would be, not that it exists; empty when there is no cache folder.
QString VelImageCache::filePathFor(const QString& url) {
  auto dir = folderPath();
  return dir ? QDir(*dir).filePath(fileNameFor(url)) : QString();
}

// Gives a moment on Clock's scale, not a remaining duration. It is also returned once that moment
// has passed, because entries leave the map on a successful download, not on expiry.
std::optional<qint64> VelImageCache::retryAfterMs(const QString& url) const {
  auto it = retryAfter_.constFind(url.trimmed());
  if (it == retryAfter_.constEnd()) return std::nullopt;
  return *it;
}

void VelImageCache::blockFor(const QString& url, qint64 ms) { retryAfter_.insert(url, Clock::nowMs() + ms); }

bool VelImageCache::isBlocked(const QString& url) const {
  auto it = retryAfter_.constFind(url);
  return it != retryAfter_.constEnd() && *it > Clock::nowMs();
}

std::optional<QByteArray> VelImageCache::memory(const QString& rawUrl) {
  const QString url = rawUrl.trimmed();
  auto it = memory_.find(url);
  if (it == memory_.end()) return std::nullopt;
  // Moves the entry to the recently used end. splice keeps list iterators valid, so the stored
  // position still holds.
  memoryOrder_.splice(memoryOrder_.end(), memoryOrder_, it->pos);
  return it->bytes;
}

// Replaces any older entry first, so its size is not counted twice, then evicts from the least
// recently used end. With a cap of 10 and entries of 4 and 4, adding 5 makes 13, and dropping the
// oldest leaves 9. An image larger than the whole cap pushes out everything, itself included.
void VelImageCache::remember(const QString& rawUrl, const QByteArray& bytes) {
  const QString url = rawUrl.trimmed();
  auto it = memory_.find(url);
  if (it != memory_.end()) {
    memoryTotal_ -= it->bytes.size();
    memoryOrder_.erase(it->pos);
    memory_.erase(it);
  }
  memoryOrder_.push_back(url);
  memory_.insert(url, MemoryEntry{bytes, std::prev(memoryOrder_.end())});
  memoryTotal_ += bytes.size();
  while (memoryTotal_ > kMemoryCapBytes && !memoryOrder_.empty()) {
    const QString oldest = memoryOrder_.front();
    memoryOrder_.pop_front();
    memoryTotal_ -= memory_.value(oldest).bytes.size();
    memory_.remove(oldest);
  }
}

QCoro::Task<std::optional<QByteArray>> VelImageCache::disk(QString url) {
  url = url.trimmed();
  if (url.isEmpty()) co_return std::nullopt;
  if (auto hit = memory(url)) co_return hit;
  try {
    auto dir = folderPath();
    if (!dir) co_return std::nullopt;
    const QString path = QDir(*dir).filePath(fileNameFor(url));
    if (!QFileInfo::exists(path)) co_return std::nullopt;
    // Expires together with the cache, which may be destroyed during the read; members may be
    // touched after the wait only if it has not.
    std::weak_ptr<bool> alive = alive_;
    auto data = co_await readFileBounded(path);
    if (alive.expired() || !data) co_return std::nullopt;
    if (!looksLikeImage(*data)) {
      deleteInBackground(path);
      co_return std::nullopt;
    }
    onDisk_.insert(url);
    remember(url, *data);
    co_return data;
  } catch (...) {
    co_return std::nullopt;
  }
}

QCoro::Task<std::optional<QByteArray>> VelImageCache::bytes(QString url) {
  url = url.trimmed();
  if (url.isEmpty()) co_return std::nullopt;
  std::shared_ptr<Inflight> entry = inFlight_.value(url);
  if (!entry) {
    entry = std::make_shared<Inflight>();
    // Entered before the run starts, because load can end without waiting, for example for a
    // blocked address, and runAndSettle then removes the entry at once.
    inFlight_.insert(url, entry);
    runAndSettle(url, entry);
  }
  co_await entry->outcome.wait();
  co_return entry->outcome.value.value_or(std::nullopt);
}

QCoro::Task<void> VelImageCache::runAndSettle(QString url, std::shared_ptr<Inflight> entry) {
  std::weak_ptr<bool> alive = alive_;
  std::optional<QByteArray> result;
  try {
    result = co_await load(url);
  } catch (...) {
    result = std::nullopt;
  }
  // Leaves the map before the waiters wake, so one that asks again starts a new load instead of
  // joining the finished one. The comparison protects a newer entry under the same address.
  if (!alive.expired() && inFlight_.value(url) == entry) inFlight_.remove(url);
  entry->outcome.value = std::move(result);
  entry->outcome.finish();
}

void VelImageCache::store(const QString& rawUrl) {
  const QString url = rawUrl.trimmed();
  // onDisk_ knows only files this object has read or saved. A file from an earlier run passes this
  // check, but load then finds it and does not download.
  if (url.isEmpty() || onDisk_.contains(url) || inFlight_.contains(url)) return;
  // A coroutine lambda takes what it needs as parameters, which are copied into its frame;
  // captures would die with the lambda when store returns.
  auto ignore = [](VelImageCache* self, QString u) -> QCoro::Task<void> {
    try {
      co_await self->bytes(std::move(u));
    } catch (...) {
      reportCaught(u"prefetching an image");
    }
  };
  ignore(this, url);
}

void VelImageCache::forget(const QString& rawUrl) {
  const QString url = rawUrl.trimmed();
  onDisk_.remove(url);
  auto it = memory_.find(url);
  if (it != memory_.end()) {
    memoryTotal_ -= it->bytes.size();
    memoryOrder_.erase(it->pos);
    memory_.erase(it);
  }
  // The memory entry is gone at once, the file later on a worker thread. The signal follows that
  // removal, and is not sent when there is no folder.
  auto dir = folderPath();
  if (!dir) return;
  const QString path = QDir(*dir).filePath(fileNameFor(url));
  QPointer<VelImageCache> self(this);
  QtConcurrent::run([path] { QFile::remove(path); }).then(this, [self, url] {
    if (self) emit self->forgotten(url);
  });
}

void VelImageCache::deleteInBackground(const QString& path) {
  (void)QtConcurrent::run([path] { QFile::remove(path); });
}

// The file comes before the block check, so an address that is held back is still served from
// disk.
QCoro::Task<std::optional<QByteArray>> VelImageCache::load(QString url) {
  std::weak_ptr<bool> alive = alive_;
  std::optional<QString> dir;
  try {
    dir = folderPath();
    if (dir) {
      const QString path = QDir(*dir).filePath(fileNameFor(url));
      if (QFileInfo::exists(path)) {
        auto data = co_await readFileBounded(path);
        if (alive.expired()) co_return std::nullopt;
        if (data && looksLikeImage(*data)) {
          onDisk_.insert(url);
          co_return data;
        }
        // Content that is no image is deleted and downloaded anew. A read that failed or timed out
        // leaves the file in place, since it may be intact.
        if (data) deleteInBackground(path);
      }
    }
  } catch (...) {
    reportCaught(u"reading a cached image");
  }
  if (isBlocked(url)) co_return std::nullopt;

  co_await acquireSlot();
  if (alive.expired()) co_return std::nullopt;
  std::optional<QByteArray> result;
  try {
    result = co_await download(url);
  } catch (...) {
    result = std::nullopt;
  }
  if (alive.expired()) co_return std::nullopt;
  // Reached after success and failure alike, because exceptions are caught above; a path that
  // skipped it would lose one download slot for good. The save happens outside the slot.
  releaseSlot();
  if (result) {
    retryAfter_.remove(url);
    if (dir) saveInBackground(*dir, url, *result);
  }
  co_return result;
}

QCoro::Task<void> VelImageCache::acquireSlot() {
  if (active_ < kDownloadSlots) {
    ++active_;
    co_return;
  }
  auto grant = std::make_shared<Grant>();
  waiters_.push_back(grant);
  co_await qCoro(grant->notifier.get(), &AsyncNotifier::fired);
}

void VelImageCache::releaseSlot() {
  if (!waiters_.empty()) {
    // Newest first: the image asked for last is usually the one just
    // scrolled into view.
    auto next = waiters_.back();
    waiters_.pop_back();
    // The slot passes straight to the waiter, so active_ stays unchanged; lowering it here would
    // let another caller in beyond the limit.
    next->granted = true;
    emit next->notifier->fired();
    return;
  }
  if (active_ > 0) --active_;
}

QNetworkAccessManager* VelImageCache::client() {
  if (!client_) {
    client_ = new QNetworkAccessManager(this);
    client_->setCookieJar(nullptr);
    // Follows redirects, but not from https to http.
    client_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  }
  return client_;
}

QCoro::Task<std::optional<QByteArray>> VelImageCache::download(QString url) {
  const QUrl parsed(url, QUrl::StrictMode);
  const QString scheme = parsed.scheme().toLower();
  if (!parsed.isValid() || parsed.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
    blockFor(url, kRetryLongMs);
    co_return std::nullopt;
  }

  QNetworkRequest request(parsed);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

  auto t = std::make_shared<Transfer>();
  QNetworkReply* reply = client()->get(request);
  t->reply = reply;
  QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);

  t->budget.setSingleShot(true);
  // The Transfer owns the timers and the notifier, so a strong pointer in these handlers would
  // make it keep itself alive. The waiting coroutine holds the strong one.
  QObject::connect(&t->budget, &ClockTimer::timeout, &t->notifier, [w = std::weak_ptr<Transfer>(t)] {
    if (auto s = w.lock()) s->finish(std::nullopt, kRetryShortMs);
  });
  t->inactivity.setSingleShot(true);
  QObject::connect(&t->inactivity, &ClockTimer::timeout, &t->notifier, [w = std::weak_ptr<Transfer>(t)] {
    if (auto s = w.lock()) s->finish(std::nullopt, kRetryShortMs);
  });

  QObject::connect(reply, &QNetworkReply::metaDataChanged, &t->notifier, [w = std::weak_ptr<Transfer>(t), reply] {
    auto s = w.lock();
    if (!s || s->done) return;
    const int status = statusOf(reply);
    if (status >= 300 && status < 400) return;  // the redirect is followed
    if (status != 200) {
      s->finish(std::nullopt, retryForStatus(status));
      return;
    }
    // Refuses a declared oversize before the body is read. The header may be missing, so readyRead
    // checks the real size as well.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > kMaxDownloadBytes) s->finish(std::nullopt, kRetryLongMs);
  });
  QObject::connect(reply, &QNetworkReply::readyRead, &t->notifier, [w = std::weak_ptr<Transfer>(t), reply] {
    auto s = w.lock();
    if (!s || s->done) return;
    s->buffer += reply->readAll();
    // Starts with the first body bytes and again with each further batch; until then only the
    // overall budget limits the wait.
    s->inactivity.start(kBodyInactivityMs);
    if (s->buffer.size() > kMaxDownloadBytes) s->finish(std::nullopt, kRetryLongMs);
  });
  QObject::connect(reply, &QNetworkReply::finished, &t->notifier, [w = std::weak_ptr<Transfer>(t), reply] {
    auto s = w.lock();
    if (!s || s->done) return;
    const int status = statusOf(reply);
    if (reply->error() != QNetworkReply::NoError) {
      // An error with status 200 or none means a broken or missing connection, which earns the
      // short wait; any other status decides the wait itself.
      if (status != 0 && status != 200) {
        s->finish(std::nullopt, retryForStatus(status));
      } else {
        s->finish(std::nullopt, kRetryShortMs);
      }
      return;
    }
    if (status != 200) {
      s->finish(std::nullopt, retryForStatus(status));
      return;
    }
    s->buffer += reply->readAll();
    if (s->buffer.size() > kMaxDownloadBytes || !looksLikeImage(s->buffer)) {
      s->finish(std::nullopt, kRetryLongMs);
      return;
    }
    s->finish(std::move(s->buffer), 0);
  });

  t->budget.start(kDownloadBudgetMs);
  // fired comes only once, so waiting after the transfer has already ended would never resume.
  if (!t->done) co_await qCoro(&t->notifier, &AsyncNotifier::fired);
  if (t->retryMs > 0) blockFor(url, t->retryMs);
  co_return std::move(t->result);
}

void VelImageCache::saveInBackground(const QString& dir, const QString& url, const QByteArray& data) {
  const QString path = QDir(dir).filePath(fileNameFor(url));
  QPointer<VelImageCache> self(this);
  QtConcurrent::run([path, data]() -> bool {
    // Written under another name and renamed when complete, so a reader never meets a half-written
    // image. QFile::rename does not overwrite, hence the removal of the old file before it.
    const QString part = path + QStringLiteral(".part");
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    if (file.write(data) != data.size() || !file.flush()) {
      file.close();
      QFile::remove(part);
      return false;
    }
    file.close();
    QFile::remove(path);
    return QFile::rename(part, path);
  }).then(this, [self, url](bool ok) {
    if (!self) return;
    if (ok) self->onDisk_.insert(url);
    emit self->saved(url, ok);
  });
}

void VelImageCache::prefetchWhenIdle(const QVariantList& urls) {
  QStringList list;
  for (const QVariant& v : urls) list.append(v.isNull() ? QString() : v.toString());
  prefetchWhenIdle(list);
}

void VelImageCache::prefetchWhenIdle(const QStringList& urls) {
  QStringList clean;
  for (const QString& raw : urls) {
    if (raw.isNull()) continue;
    const QString url = raw.trimmed();
    if (url.isEmpty() || url == u"null") continue;
    clean.append(url);
  }
  if (clean.isEmpty()) return;
  const size_t hash = qHash(clean);
  // The same list in the same order as last time is ignored, so a view may pass it on every
  // refresh. Another order counts as new.
  if (hash == lastPrefetchHash_) return;
  lastPrefetchHash_ = hash;
  // Replaces what is left of the old list. A drain already running takes its next address from the
  // new one.
  prefetchQueue_ = clean;
  if (draining_) return;
  draining_ = true;
  scheduleDrain();
}

QStringList VelImageCache::prefetchQueue() const { return prefetchQueue_; }

void VelImageCache::scheduleDrain() {
  QPointer<VelImageCache> self(this);
  auto afterPause = [self] {
    if (!self) return;
    Clock::singleShot(kPrefetchPauseMs, self, [self] {
      if (self) self->drain();
    });
  };
  // After the next drawn frame, so the prefetch never races what the screen
  // is about to show; with no window on screen, at once.
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    auto* qw = qobject_cast<QQuickWindow*>(w);
    if (qw && qw->isExposed()) {
      QObject::connect(qw, &QQuickWindow::frameSwapped, this, afterPause, Qt::SingleShotConnection);
      // Asks for a frame, since an idle window might not swap one and the drain would not start.
      qw->update();
      return;
    }
  }
  afterPause();
}

QCoro::Task<void> VelImageCache::drain() {
  std::weak_ptr<bool> alive = alive_;
  try {
    while (!prefetchQueue_.isEmpty()) {
      const QString url = prefetchQueue_.takeFirst();
      if (onDisk_.contains(url) || inFlight_.contains(url) || isBlocked(url)) continue;
      // One address at a time, so the prefetch takes at most one download slot.
      co_await bytes(url);
      if (alive.expired()) co_return;
    }
  } catch (...) {
    reportCaught(u"the image prefetch queue");
  }
  if (alive.expired()) co_return;
  // No wait lies between the loop's empty check and this reset, so a list set during the drain is
  // either taken by the loop or schedules a new one.
  draining_ = false;
  emit prefetchDrained();
}

// Deletes ".part" leftovers whatever the total, then the files with the oldest modification time
// until the target is met. With trigger 100, target 80 and files of 30, 40 and 50, oldest first,
// the total falls from 120 to 90 to 50 and the last file stays. A file that cannot be removed
// still counts.
VelImageCache::PruneStats VelImageCache::pruneFolder(const QString& dirPath, qint64 triggerBytes,
                                                     qint64 targetBytes) {
  PruneStats stats;
  QDir dir(dirPath);
  if (!dir.exists()) return stats;
  struct Entry {
    QString path;
    qint64 size;
    QDateTime modified;
  };
  std::vector<Entry> files;
  const auto infos = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
  for (const QFileInfo& info : infos) {
    if (info.fileName().endsWith(QStringLiteral(".part"))) {
      if (QFile::remove(info.filePath())) ++stats.deletedPartFiles;
      continue;
    }
    files.push_back({info.filePath(), info.size(), info.lastModified()});
    stats.totalBefore += info.size();
  }
  stats.totalAfter = stats.totalBefore;
  if (stats.totalBefore <= triggerBytes) return stats;
  std::stable_sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.modified < b.modified; });
  for (const Entry& f : files) {
    if (stats.totalAfter <= targetBytes) break;
    if (QFile::remove(f.path)) {
      stats.totalAfter -= f.size;
      ++stats.deletedFiles;
    }
  }
  return stats;
}

void VelImageCache::startPrune() {
  if (!folder_) return;
  const QString dir = *folder_;
  QPointer<VelImageCache> self(this);
  // Runs on a worker thread with just a copy of the path, so the folder scan does not hold up the
  // interface.
  QtConcurrent::run([dir] { return pruneFolder(dir); }).then(this, [self](PruneStats stats) {
    if (self) emit self->pruned(stats.totalBefore, stats.totalAfter);
  });
}

}  // namespace vel
