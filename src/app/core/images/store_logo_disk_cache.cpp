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

namespace {
struct Pending {
  detail::SharedOutcome<std::optional<QByteArray>> outcome;
};
struct StoreLogoDiskCacheState {
  QString root;
  QHash<QString, QByteArray> bytes;
  QHash<QString, std::shared_ptr<Pending>> pending;
  QHash<QString, qint64> lastFailure;
  quint64 epoch = 0;
};
StoreLogoDiskCacheState& storeLogoDiskCacheState() {
  static StoreLogoDiskCacheState s;
  return s;
}

QCoro::Task<std::optional<QByteArray>> fetchWithTimeout(QString url) {
  auto r = co_await withTimeout(VelNetworkImage::fetch(url), StoreLogoDiskCache::kReceiveTimeoutMs);
  if (!r) co_return std::nullopt;
  co_return *r;
}

QCoro::Task<std::optional<QByteArray>> runLoad(QString url, quint64 epoch) {
  StoreLogoDiskCacheState& s = storeLogoDiskCacheState();
  const QString path = StoreLogoDiskCache::filePathFor(url);
  {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray data = file.readAll();
      if (!data.isEmpty()) s.bytes.insert(url, data);
    }
  }
  auto failed = s.lastFailure.constFind(url);
  if (failed != s.lastFailure.constEnd() && Clock::nowMs() - *failed < StoreLogoDiskCache::kFailureBackoffMs) {
    co_return s.bytes.contains(url) ? std::optional<QByteArray>(s.bytes.value(url)) : std::nullopt;
  }
  std::optional<QByteArray> fetched;
  try {
    fetched = co_await fetchWithTimeout(url);
  } catch (...) {
    reportCaught(u"fetching the store logo");
  }
  if (epoch != s.epoch) co_return std::nullopt;
  if (fetched && !fetched->isEmpty()) {
    s.bytes.insert(url, *fetched);
    QDir().mkpath(StoreLogoDiskCache::folder());
    QSaveFile out(path);
    bool ok = out.open(QIODevice::WriteOnly) && out.write(*fetched) == fetched->size() && out.commit();
    if (!ok) s.lastFailure.insert(url, Clock::nowMs());
  } else {
    s.lastFailure.insert(url, Clock::nowMs());
  }
  co_return s.bytes.contains(url) ? std::optional<QByteArray>(s.bytes.value(url)) : std::nullopt;
}

QCoro::Task<void> settle(QString url, std::shared_ptr<Pending> p, quint64 epoch) {
  std::optional<QByteArray> r;
  try {
    r = co_await runLoad(url, epoch);
  } catch (...) {
    reportCaught(u"loading the store logo");
  }
  StoreLogoDiskCacheState& s = storeLogoDiskCacheState();
  if (s.pending.value(url) == p) s.pending.remove(url);
  p->outcome.value = std::move(r);
  p->outcome.finish();
}
}  // namespace

QString StoreLogoDiskCache::folder() {
  StoreLogoDiskCacheState& s = storeLogoDiskCacheState();
  const QString root =
      s.root.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : s.root;
  return root + QLatin1Char('/') + kFolderName;
}

QString StoreLogoDiskCache::filePathFor(const QString& url) {
  return folder() + QLatin1Char('/') + VelImageCache::fileNameFor(url);
}

std::optional<QByteArray> StoreLogoDiskCache::peek(const QString& url) {
  auto it = storeLogoDiskCacheState().bytes.constFind(url);
  if (it == storeLogoDiskCacheState().bytes.constEnd()) return std::nullopt;
  return *it;
}

QCoro::Task<std::optional<QByteArray>> StoreLogoDiskCache::load(QString url) {
  if (auto hit = peek(url)) co_return hit;
  StoreLogoDiskCacheState& s = storeLogoDiskCacheState();
  std::shared_ptr<Pending> p = s.pending.value(url);
  if (!p) {
    p = std::make_shared<Pending>();
    s.pending.insert(url, p);
    settle(url, p, s.epoch);
  }
  co_await p->outcome.wait();
  co_return p->outcome.value.value_or(std::nullopt);
}

void StoreLogoDiskCache::resetForTesting(const QString& root) {
  StoreLogoDiskCacheState& s = storeLogoDiskCacheState();
  s.root = root;
  s.bytes.clear();
  s.pending.clear();
  s.lastFailure.clear();
  ++s.epoch;
}

int StoreLogoDiskCache::pendingCount() { return int(storeLogoDiskCacheState().pending.size()); }

}  // namespace vel
