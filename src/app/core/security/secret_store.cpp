/*
 * Keeps key/value secrets in memory and, in the file backend, mirrors them to one file that is
 * rewritten whole on a change. Loading passes the file's bytes through unseal and then the record
 * parser; saving goes the same way backwards. Reads answer from the map alone, so load() has to
 * succeed first: a write to an unloaded store would replace the file with just the new record.
 */
#include "core/security/secret_store.h"

#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QIODevice>

#ifdef _WIN32
#include <QtCore/QSaveFile>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vel {

namespace {

constexpr char kMagic[] = "VLMSECR1";
// Eight leaves out the literal's terminating zero, so it never reaches the file.
constexpr int kMagicLen = 8;

// The layout is the marker, a 32-bit record count, then key and value in turn; an empty map gives
// 8 + 4 = 12 bytes.
QByteArray serialize(const QHash<QString, QByteArray>& values) {
  QByteArray out(kMagic, kMagicLen);
  // Without Append the stream would start at offset 0 and write over the marker.
  QDataStream s(&out, QIODevice::WriteOnly | QIODevice::Append);
  // Pinned so that the encoding does not follow the Qt in use; deserialize() must set the same
  // version.
  s.setVersion(QDataStream::Qt_6_0);
  s << quint32(values.size());
  for (auto it = values.cbegin(); it != values.cend(); ++it) s << it.key() << it.value();
  return out;
}

std::optional<QHash<QString, QByteArray>> deserialize(const QByteArray& bytes) {
  if (bytes.size() < kMagicLen || !bytes.startsWith(QByteArray(kMagic, kMagicLen))) return std::nullopt;
  QDataStream s(bytes.sliced(kMagicLen));
  s.setVersion(QDataStream::Qt_6_0);
  quint32 n = 0;
  s >> n;
  QHash<QString, QByteArray> values;
  // The count comes from the file, so the status check ends the loop at the first short read: a
  // count of 5 with two records behind it stops at the third.
  for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
    QString k;
    QByteArray v;
    s >> k >> v;
    if (s.status() == QDataStream::Ok) values.insert(k, v);
  }
  // Bytes left over after the last record count as damage too, so a result stands for the whole
  // input.
  if (s.status() != QDataStream::Ok || !s.atEnd()) return std::nullopt;
  return values;
}

#ifndef _WIN32
QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Writes `bytes` to `path` so that a crash leaves either the old or the new
// file, never a torn one, and the file is never readable by anyone else —
// not even for a moment (it is created 0600, not chmod-ed afterwards).
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  const QByteArray target = QFile::encodeName(path);
  // The temporary file lies beside the target because rename() replaces atomically only within one
  // file system.
  const QByteArray tmp = target + ".tmp";
  ::unlink(tmp.constData());
  // O_EXCL after the unlink guarantees a newly created file; an existing one would keep its own
  // mode instead of taking 0600.
  const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    *error = QStringLiteral("cannot create the secret file: ") + errnoText();
    return false;
  }
  qsizetype done = 0;
  while (done < bytes.size()) {
    // write() may take only part: of 10000 bytes with 4096 taken, the next round sends the
    // remaining 5904. An interrupted call is simply repeated.
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = QStringLiteral("cannot write the secret file: ") + errnoText();
      ::close(fd);
      ::unlink(tmp.constData());
      return false;
    }
    done += n;
  }
  // The data must be on disk before the rename, or a crash could leave the new name pointing at
  // incomplete contents.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    *error = QStringLiteral("cannot flush the secret file: ") + errnoText();
    ::unlink(tmp.constData());
    return false;
  }
  if (::rename(tmp.constData(), target.constData()) != 0) {
    *error = QStringLiteral("cannot replace the secret file: ") + errnoText();
    ::unlink(tmp.constData());
    return false;
  }
  // The rename itself is recorded in the directory, which is flushed as well. This step is best
  // effort: the new file is already in place, so a failure does not change the result.
  const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
  const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}
#endif

}  // namespace

FileSecretStore::FileSecretStore(QString path, Transform seal, Transform unseal)
    : path_(std::move(path)), seal_(std::move(seal)), unseal_(std::move(unseal)) {}

bool FileSecretStore::load() {
  // Cleared up front, so a failed load leaves an empty map and not the secrets of an earlier one.
  values_.clear();
  error_.clear();
  QFile f(path_);
  if (!f.exists()) return true;
#ifndef _WIN32
  // A file left readable by others (copied in by hand, restored from a
  // backup) is narrowed back to its owner before anything is read from it.
  const QByteArray native = QFile::encodeName(path_);
  struct stat st {};
  if (::stat(native.constData(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    ::chmod(native.constData(), S_IRUSR | S_IWUSR);
#endif
  if (!f.open(QIODevice::ReadOnly)) {
    error_ = QStringLiteral("cannot open the secret file: ") + f.errorString();
    return false;
  }
  const QByteArray raw = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    error_ = QStringLiteral("cannot read the secret file: ") + f.errorString();
    return false;
  }
  // An empty Transform means the bytes are used as they are.
  const auto plain = unseal_ ? unseal_(raw) : std::optional<QByteArray>(raw);
  if (!plain) {
    error_ = QStringLiteral("the secret file cannot be unsealed");
    return false;
  }
  auto values = deserialize(*plain);
  if (!values) {
    error_ = QStringLiteral("the secret file is damaged");
    return false;
  }
  values_ = std::move(*values);
  return true;
}

std::optional<QByteArray> FileSecretStore::read(const QString& key) const {
  const auto it = values_.constFind(key);
  if (it == values_.cend()) return std::nullopt;
  return *it;
}

QList<QString> FileSecretStore::keys() const { return values_.keys(); }

bool FileSecretStore::write(const QString& key, const QByteArray& value) {
  const auto it = values_.constFind(key);
  // An unchanged value returns before any sealing or disk work.
  if (it != values_.cend() && *it == value) return true;
  // The change is made on a copy that replaces values_ only after save() succeeds, so a failed
  // save leaves reads as they were.
  QHash<QString, QByteArray> next = values_;
  next.insert(key, value);
  if (!save(next)) return false;
  values_ = std::move(next);
  return true;
}

bool FileSecretStore::remove(const QString& key) {
  // Removing an absent key is a success and leaves the file untouched.
  if (!values_.contains(key)) return true;
  QHash<QString, QByteArray> next = values_;
  next.remove(key);
  if (!save(next)) return false;
  values_ = std::move(next);
  return true;
}

bool FileSecretStore::save(const QHash<QString, QByteArray>& values) {
  error_.clear();
  const QByteArray plain = serialize(values);
  const auto sealed = seal_ ? seal_(plain) : std::optional<QByteArray>(plain);
  if (!sealed) {
    error_ = QStringLiteral("the secrets cannot be sealed");
    return false;
  }
  // The result is not needed here: a folder that could not be made shows up as a failure to open
  // the file.
  QDir().mkpath(QFileInfo(path_).absolutePath());
#ifdef _WIN32
  // QSaveFile writes to a temporary file and commit() swaps it in; on an early return its
  // destructor discards the temporary.
  QSaveFile f(path_);
  if (!f.open(QIODevice::WriteOnly) || f.write(*sealed) != sealed->size() || !f.commit()) {
    error_ = QStringLiteral("cannot write the secret file: ") + f.errorString();
    return false;
  }
  return true;
#else
  return writeFileAtomically(path_, *sealed, &error_);
#endif
}

std::optional<QByteArray> InMemorySecretStore::read(const QString& key) const {
  const auto it = values_.constFind(key);
  if (it == values_.cend()) return std::nullopt;
  return *it;
}

bool InMemorySecretStore::write(const QString& key, const QByteArray& value) {
  values_.insert(key, value);
  return true;
}

bool InMemorySecretStore::remove(const QString& key) {
  values_.remove(key);
  return true;
}

// The store comes back unloaded, so the caller runs load() before relying on it.
std::unique_ptr<SecretStore> SecretStore::createForPlatform(const QString& filePath) {
#ifdef _WIN32
  return std::make_unique<FileSecretStore>(filePath, &dpapiProtect, &dpapiUnprotect);
#else
  // No keyring on the tills: the file's owner-only mode is the protection.
  return std::make_unique<FileSecretStore>(filePath, FileSecretStore::Transform{},
                                           FileSecretStore::Transform{});
#endif
}

std::unique_ptr<SecretStore> SecretStore::createInMemory() {
  return std::make_unique<InMemorySecretStore>();
}

}  // namespace vel
