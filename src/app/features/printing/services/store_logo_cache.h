#pragma once
// The store logo printed on receipts: downloaded once per address and kept
// as a file (and in memory) so that printing never waits for the network.
// Least form: only what start-up needs; every error is swallowed.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class StoreLogoCache {
 public:
  static inline const QString kUrlKey = QStringLiteral("receipt_logo_url_v1");

  // Fire and forget.
  static void precache(const std::optional<QString>& logoUrl);
  // Trims the address; when it is non-empty and differs from the saved one
  // (or the logo file is missing), downloads the logo, writes the file, saves
  // the address and keeps the bytes in memory.
  static QCoro::Task<void> precacheAsync(std::optional<QString> logoUrl);

  static std::optional<QByteArray> bytes();
  static QString logoFilePath();
  // Points the logo file into root and forgets the bytes held in memory.
  static void resetForTesting(const QString& root);
};

}  // namespace vel
