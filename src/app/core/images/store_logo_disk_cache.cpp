/*
 * Keeps logo bytes by address in memory, backed by one file per address. A load that misses memory
 * joins the one already pending for that address or starts it; that one reads the file, then asks
 * the network unless a recent failure forbids it, and wakes those waiting. The tables live in a
 * shared state that each running load also holds, so they outlast the cache object.
 */
#include "core/images/store_logo_disk_cache.h"

#include <QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>

#include "core/async/async.h"
#include "core/images/image_cache.h"
#include "core/images/vel_network_image.h"
#include "core/time/clock.h"
#include "core/observability/report_caught.h"

namespace vel {

struct StoreLogoPending {
  detail::SharedOutcome<std::optional<QByteArray>> outcome;
};

struct StoreLogoDiskState {
  QString root;
  QHash<QString, QByteArray> bytes;
  QHash<QString, std::shared_ptr<StoreLogoPending>> pending;
  QHash<QString, qint64> lastFailure;
  // The cache went: a load still out keeps nothing.
  bool closed = false;

  QString folder() const {
    const QString base = root.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : root;
    return base + QLatin1Char('/') + StoreLogoDiskCache::kFolderName;
  }
  QString filePathFor(const QString& url) const { return folder() + QLatin1Char('/') + VelImageCache::fileNameFor(url); }
  // Both places that insert bytes refuse empty ones, so a hit here has content.
  std::optional<QByteArray> kept(const QString& url) const {
    auto it = bytes.constFind(url);
    if (it == bytes.constEnd()) return std::nullopt;
    return *it;
  }
};

namespace {

QCoro::Task<std::optional<QByteArray>> fetchWithTimeout(QString url) {
  auto r = co_await withTimeout(VelNetworkImage::fetch(url), StoreLogoDiskCache::kReceiveTimeoutMs);
  if (!r) co_return std::nullopt;
  co_return *r;
}

QCoro::Task<std::optional<QByteArray>> runLoad(QString url, std::shared_ptr<StoreLogoDiskState> s) {
  const QString path = s->filePathFor(url);
  {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray data = file.readAll();
      // Put in memory before the fetch, so peek() finds the stored logo while the network is still
      // being asked, and a failed fetch falls back to it.
      if (!data.isEmpty()) s->bytes.insert(url, data);
    }
  }
  auto failed = s->lastFailure.constFind(url);
  // A failure noted at 0 ms blocks fetches up to 59999 ms; at 60000 ms the next one goes out.
  if (failed != s->lastFailure.constEnd() && Clock::nowMs() - *failed < StoreLogoDiskCache::kFailureBackoffMs) {
    co_return s->kept(url);
  }
  std::optional<QByteArray> fetched;
  try {
    fetched = co_await fetchWithTimeout(url);
  } catch (...) {
    reportCaught(u"fetching the store logo");
  }
  if (s->closed) co_return std::nullopt;
  if (fetched && !fetched->isEmpty()) {
    s->bytes.insert(url, *fetched);
    QDir().mkpath(s->folder());
    QSaveFile out(path);
    // QSaveFile replaces the old file only on commit, so a short write leaves it as it was. The
    // new bytes stay in memory either way.
    bool ok = out.open(QIODevice::WriteOnly) && out.write(*fetched) == fetched->size() && out.commit();
    if (!ok) s->lastFailure.insert(url, Clock::nowMs());
  } else {
    s->lastFailure.insert(url, Clock::nowMs());
  }
  co_return s->kept(url);
}

QCoro::Task<void> settle(QString url, std::shared_ptr<StoreLogoPending> p, std::shared_ptr<StoreLogoDiskState> s) {
  std::optional<QByteArray> r;
  try {
    r = co_await runLoad(url, s);
  } catch (...) {
    reportCaught(u"loading the store logo");
  }
  // Removed before the waiters wake, so a load() made from then on can start a new attempt after a
  // failure instead of joining this finished one.
  if (s->pending.value(url) == p) s->pending.remove(url);
  p->outcome.value = std::move(r);
  p->outcome.finish();
}

}  // namespace

StoreLogoDiskCache::StoreLogoDiskCache(QString root, QObject* parent)
    : QObject(parent), state_(std::make_shared<StoreLogoDiskState>()) {
  state_->root = std::move(root);
}

StoreLogoDiskCache::~StoreLogoDiskCache() { state_->closed = true; }

QString StoreLogoDiskCache::folder() const { return state_->folder(); }

QString StoreLogoDiskCache::filePathFor(const QString& url) const { return state_->filePathFor(url); }

std::optional<QByteArray> StoreLogoDiskCache::peek(const QString& url) const { return state_->kept(url); }

QCoro::Task<std::optional<QByteArray>> StoreLogoDiskCache::load(QString url) {
  // Nothing of the cache is read once this waits: it may go meanwhile.
  const std::shared_ptr<StoreLogoDiskState> s = state_;
  if (auto hit = s->kept(url)) co_return hit;
  std::shared_ptr<StoreLogoPending> p = s->pending.value(url);
  if (!p) {
    p = std::make_shared<StoreLogoPending>();
    // Entered before settle() starts, since settle() can run to its end without waiting, as during
    // the failure pause, and must find the entry to remove it.
    s->pending.insert(url, p);
    settle(url, p, s);
  }
  co_await p->outcome.wait();
  // A load that threw or found nothing gives an empty result here, not an exception.
  co_return p->outcome.value.value_or(std::nullopt);
}

int StoreLogoDiskCache::pendingCount() const { return int(state_->pending.size()); }

}  // namespace vel
