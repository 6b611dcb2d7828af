#pragma once
// The store logo's bytes, kept in memory for the cache's life and on disk in
// "store_logo_cache" (application data folder) across runs. Each address is
// fetched from the network at most once per cache after a success; after a
// failure it is not asked again for 60 s. The composition root makes the
// till's one (QML: StoreLogoDiskCache), which the logo discs are given.
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct StoreLogoDiskState;

class StoreLogoDiskCache : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kFailureBackoffMs = 60000;
  static constexpr qint64 kReceiveTimeoutMs = 10000;
  static inline const QString kFolderName = QStringLiteral("store_logo_cache");

  // root: the folder "store_logo_cache" goes in; empty means
  // QStandardPaths::AppDataLocation. Tests give each cache its own folder.
  explicit StoreLogoDiskCache(QString root = {}, QObject* parent = nullptr);
  // A fetch still out when the cache goes keeps nothing.
  ~StoreLogoDiskCache() override;

  std::optional<QByteArray> peek(const QString& url) const;
  QCoro::Task<std::optional<QByteArray>> load(QString url);

  QString folder() const;
  QString filePathFor(const QString& url) const;
  int pendingCount() const;

 private:
  // Shared with the loads under way, which may outlive the cache.
  std::shared_ptr<StoreLogoDiskState> state_;
};

}  // namespace vel
