#pragma once
// The store logo printed on receipts, kept as the file "receipt_logo.img" in
// the documents folder (and in memory) so that printing never waits for the
// network, also offline. The address it came from is the preference
// "receipt_logo_url_v1". Every failure is silent: the receipt then prints
// without a logo, or with the logo kept before.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>
#include <optional>

class QNetworkAccessManager;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

// A plain download: no back-end headers, no token.
class LogoDownloader {
 public:
  virtual ~LogoDownloader() = default;
  // The body of a 200 answer; none for any other status or any failure.
  virtual QCoro::Task<std::optional<QByteArray>> download(QString address) = 0;
};

// Over its own network manager, http and https only (any other scheme, such
// as file:, would read something that is not the store's logo). The
// connection must be made within 8 s and the answer in within 12 s of clock
// time; bodies past 8 MiB (more than any logo the receipt can draw) give none.
class PlainLogoDownloader final : public LogoDownloader {
 public:
  static constexpr qint64 kConnectTimeoutMs = 8000;
  static constexpr qint64 kResponseTimeoutMs = 12000;
  static constexpr qint64 kMaxBytes = 8LL * 1024 * 1024;

  PlainLogoDownloader();
  ~PlainLogoDownloader() override;
  QCoro::Task<std::optional<QByteArray>> download(QString address) override;

  static bool isFetchable(const QString& address);

 private:
  std::unique_ptr<QNetworkAccessManager> network_;
};

class StoreLogoCache {
 public:
  static inline const QString kUrlKey = QStringLiteral("receipt_logo_url_v1");
  static inline const QString kFileName = QStringLiteral("receipt_logo.img");

  // The address is kept in `prefs`.
  StoreLogoCache(CacheHelper& prefs, QString documentsDir, std::shared_ptr<LogoDownloader> downloader);
  ~StoreLogoCache();
  // The platform's documents folder.
  static QString defaultDocumentsDir();

  // Makes sure the file holds the logo of the address: nothing for a blank
  // address, nothing when that address is kept and the file exists; a new
  // logo replaces the old only after a successful, non-empty download.
  // Of overlapping calls only the latest writes.
  QCoro::Task<void> precache(std::optional<QString> address);
  // The logo address of a store profile just fetched: a store without one
  // loses the kept logo (file, address and memory), so it never prints the
  // previous store's; any other address is precached.
  QCoro::Task<void> applyStoreProfileLogo(std::optional<QString> address);
  // Drops the file, the kept address and the bytes in memory.
  void forget();

  // The bytes in memory, else the file's (then kept in memory); none when
  // there is neither.
  QCoro::Task<std::optional<QByteArray>> load();
  std::optional<QByteArray> bytesInMemory() const;
  QString filePath() const;

 private:
  struct State;
  // Runs on the shared state, so a call outliving the cache stays sound.
  static QCoro::Task<void> precacheInto(std::shared_ptr<State> s, QString address);
  std::shared_ptr<State> state_;
};

}  // namespace vel
