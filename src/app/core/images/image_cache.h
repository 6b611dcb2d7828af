#pragma once
// The cache of remote images (product photos above all). The composition
// root makes the till's one (QML: ImageCache), which the picture views are
// given.
//
// It keeps encoded bytes only, at two levels: a small least-recently-used map
// in memory and a folder of files ("vel_img" under the per-application cache
// folder) that survives restarts. Downloads go through six slots handed out
// newest-first, a failing address is not asked again before its retry-after
// time, and the folder is trimmed by a background worker shortly after start.
//
// Image requests are plain GETs on the cache's own network manager: none of
// the till's headers, cookies or token go with them.
//
// All state lives on the UI thread; nothing here throws to its caller.
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <list>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class AsyncNotifier;

class VelImageCache : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kMemoryCapBytes = 24LL * 1024 * 1024;
  static constexpr int kDownloadSlots = 6;
  static constexpr qint64 kFileReadTimeoutMs = 2000;
  static constexpr qint64 kDownloadBudgetMs = 20000;
  static constexpr qint64 kBodyInactivityMs = 20000;
  static constexpr qint64 kMaxDownloadBytes = 8LL * 1024 * 1024;
  static constexpr qint64 kPruneDelayMs = 45000;
  static constexpr qint64 kPruneTriggerBytes = 256LL * 1024 * 1024;
  static constexpr qint64 kPruneTargetBytes = 192LL * 1024 * 1024;
  static constexpr qint64 kPrefetchPauseMs = 400;
  static constexpr qint64 kRetryLongMs = 600000;
  static constexpr qint64 kRetryServerMs = 15000;
  static constexpr qint64 kRetryShortMs = 3000;
  static inline const QString kFolderName = QStringLiteral("vel_img");

  // cacheRoot: the per-application cache folder; empty means
  // QStandardPaths::CacheLocation. Tests give each cache its own folder.
  explicit VelImageCache(QString cacheRoot = {}, QObject* parent = nullptr);
  ~VelImageCache() override;

  // Memory only; a hit becomes the most recent entry.
  std::optional<QByteArray> memory(const QString& url);
  // Memory, else the file on disk (checked, then remembered in memory).
  QCoro::Task<std::optional<QByteArray>> disk(QString url);
  // The loader: the file on disk, else a download (saved to disk, not kept
  // in memory). Concurrent calls for one address share one run.
  QCoro::Task<std::optional<QByteArray>> bytes(QString url);
  // Fire and forget: makes sure the file will be on disk next time.
  void store(const QString& url);
  // Drops the address from memory and the on-disk set and deletes its file.
  void forget(const QString& url);
  // Queues addresses for background download once the screen has settled.
  // Null strings stand for absent entries.
  void prefetchWhenIdle(const QStringList& urls);
  Q_INVOKABLE void prefetchWhenIdle(const QVariantList& urls);

  // The file name of an address: the lower-case hex SHA-1 of the trimmed
  // address's UTF-8 bytes.
  static QString fileNameFor(const QString& url);
  // At least 12 bytes starting with a JPEG, PNG, GIF, WebP, BMP or ICO
  // signature; nothing is decoded.
  static bool looksLikeImage(const QByteArray& bytes);

  struct PruneStats {
    qint64 totalBefore = 0;
    qint64 totalAfter = 0;
    int deletedFiles = 0;
    int deletedPartFiles = 0;
  };
  // Trims a folder: ".part" files go; when the rest exceeds trigger bytes the
  // oldest files are deleted until at most target bytes remain. Touches only
  // the files of `dir` (runs in a worker).
  static PruneStats pruneFolder(const QString& dir, qint64 triggerBytes = kPruneTriggerBytes,
                                qint64 targetBytes = kPruneTargetBytes);

  // What the cache holds, for views and tests.
  std::optional<QString> folderPath();
  QString filePathFor(const QString& url);
  bool isOnDisk(const QString& url) const { return onDisk_.contains(url.trimmed()); }
  bool isInFlight(const QString& url) const { return inFlight_.contains(url.trimmed()); }
  int inFlightCount() const { return int(inFlight_.size()); }
  // Epoch milliseconds before which no download of the address starts.
  std::optional<qint64> retryAfterMs(const QString& url) const;
  qint64 memoryTotal() const { return memoryTotal_; }
  int memoryCount() const { return int(memory_.size()); }
  int activeDownloads() const { return active_; }
  int waitingDownloads() const { return int(waiters_.size()); }
  int prefetchQueueLength() const { return int(prefetchQueue_.size()); }
  QStringList prefetchQueue() const;
  bool isDraining() const { return draining_; }
  // Remembers bytes in memory as `disk` does after a read.
  void remember(const QString& url, const QByteArray& bytes);

 signals:
  // A background save finished (ok: the file is in place).
  void saved(const QString& url, bool ok);
  void forgotten(const QString& url);
  void pruned(qint64 totalBefore, qint64 totalAfter);
  void prefetchDrained();

 private:
  struct Inflight;
  struct Grant;

  QCoro::Task<std::optional<QByteArray>> load(QString url);
  QCoro::Task<std::optional<QByteArray>> download(QString url);
  QCoro::Task<void> acquireSlot();
  void releaseSlot();
  QCoro::Task<void> runAndSettle(QString url, std::shared_ptr<Inflight> entry);
  QCoro::Task<void> drain();
  void scheduleDrain();
  void saveInBackground(const QString& dir, const QString& url, const QByteArray& bytes);
  void deleteInBackground(const QString& path);
  void blockFor(const QString& url, qint64 ms);
  bool isBlocked(const QString& url) const;
  QNetworkAccessManager* client();
  void startPrune();

  QString cacheRoot_;
  bool folderOpened_ = false;
  std::optional<QString> folder_;
  QNetworkAccessManager* client_ = nullptr;
  QHash<QString, std::shared_ptr<Inflight>> inFlight_;
  QHash<QString, qint64> retryAfter_;
  QSet<QString> onDisk_;
  std::vector<std::shared_ptr<Grant>> waiters_;
  int active_ = 0;
  // Oldest first; the hash points into the list.
  std::list<QString> memoryOrder_;
  struct MemoryEntry {
    QByteArray bytes;
    std::list<QString>::iterator pos;
  };
  QHash<QString, MemoryEntry> memory_;
  qint64 memoryTotal_ = 0;
  QList<QString> prefetchQueue_;
  bool draining_ = false;
  size_t lastPrefetchHash_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel
