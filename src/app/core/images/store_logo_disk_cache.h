#pragma once
// The store logo's bytes, kept in memory for the process and on disk in
// "store_logo_cache" (application data folder) across runs. Each address is
// fetched from the network at most once per run after a success; after a
// failure it is not asked again for 60 s.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class StoreLogoDiskCache {
 public:
  static constexpr qint64 kFailureBackoffMs = 60000;
  static constexpr qint64 kReceiveTimeoutMs = 10000;
  static inline const QString kFolderName = QStringLiteral("store_logo_cache");

  static std::optional<QByteArray> peek(const QString& url);
  static QCoro::Task<std::optional<QByteArray>> load(QString url);

  static QString folder();
  static QString filePathFor(const QString& url);
  // Points the folder at root/"store_logo_cache" and forgets all memory.
  static void resetForTesting(const QString& root);
  static int pendingCount();
};

}  // namespace vel
