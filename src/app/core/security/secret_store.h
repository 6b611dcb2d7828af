#pragma once
// Where the till keeps secrets (access tokens, change tokens). CacheHelper
// routes the secret preference keys here so that their values never reach the
// preference database.
//
// Backends:
// - Windows: the values are sealed with DPAPI for the signed-in Windows user
//   before they touch the disk.
// - Elsewhere (no Secret Service on the tills): a file in the app data folder
//   that only its owner may read or write (mode 0600). That is the whole of the
//   protection: anyone who can act as that user can read it. Encrypting it with
//   a key kept next to it would add nothing, so it is not done.
// - Tests: memory only.
//
// Used from one thread at a time (CacheHelper's writer).
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <optional>

namespace vel {

class SecretStore {
 public:
  virtual ~SecretStore() = default;

  // Reads every secret into memory. False when the store exists but cannot be
  // read (damaged or unreadable); error() then says why. A store that does not
  // exist yet loads as empty.
  virtual bool load() = 0;
  virtual std::optional<QByteArray> read(const QString& key) const = 0;
  virtual QList<QString> keys() const = 0;
  // Each write is durable when it returns true.
  virtual bool write(const QString& key, const QByteArray& value) = 0;
  virtual bool remove(const QString& key) = 0;
  virtual QString error() const = 0;

  // The backend for this platform, keeping its data at `filePath` (the file
  // backends) — a path inside the app data folder.
  static std::unique_ptr<SecretStore> createForPlatform(const QString& filePath);
  static std::unique_ptr<SecretStore> createInMemory();
};

// A file of key/value records written whole and atomically (temporary file,
// flush to disk, rename). `seal`/`unseal` transform the file's bytes; on
// Windows they are DPAPI, elsewhere the identity.
class FileSecretStore : public SecretStore {
 public:
  using Transform = std::function<std::optional<QByteArray>(const QByteArray&)>;
  FileSecretStore(QString path, Transform seal, Transform unseal);

  bool load() override;
  std::optional<QByteArray> read(const QString& key) const override;
  QList<QString> keys() const override;
  bool write(const QString& key, const QByteArray& value) override;
  bool remove(const QString& key) override;
  QString error() const override { return error_; }

  const QString& path() const { return path_; }

 private:
  bool save(const QHash<QString, QByteArray>& values);

  QString path_;
  Transform seal_;
  Transform unseal_;
  QHash<QString, QByteArray> values_;
  QString error_;
};

class InMemorySecretStore : public SecretStore {
 public:
  bool load() override { return true; }
  std::optional<QByteArray> read(const QString& key) const override;
  QList<QString> keys() const override { return values_.keys(); }
  bool write(const QString& key, const QByteArray& value) override;
  bool remove(const QString& key) override;
  QString error() const override { return {}; }

 private:
  QHash<QString, QByteArray> values_;
};

#ifdef _WIN32
// DPAPI for the current Windows user (secret_store_win.cpp).
std::optional<QByteArray> dpapiProtect(const QByteArray& plain);
std::optional<QByteArray> dpapiUnprotect(const QByteArray& sealed);
#endif

}  // namespace vel
