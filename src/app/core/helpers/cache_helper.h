#pragma once
// The till's key-value preference store.
//
// After init() the whole store lives in memory: reads are synchronous and
// never touch the disk. Writes change the memory copy at once (a read right
// after a write sees it) and are persisted in order by one background writer
// into SQLite (WAL, one row a key, the kind stored with the value); each write
// returns a future of its success flag.
//
// The values of the secret keys (isSecretKey) are never written to the
// database: they go to the platform's secret store behind the same keys.
//
// Call from the UI thread. The futures complete on the writer thread; await
// them with QCoro (<QCoroFuture>) or QFuture::then with a context object.
#include <QtCore/QFuture>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <optional>
#include <variant>

namespace vel {

class CacheHelper {
 public:
  using Value = std::variant<QString, bool, qint64, double, QStringList>;

  // Opens the store file (default: AppDataLocation + "/prefs.sqlite") and loads
  // it into memory; the secrets come from a file beside it. A store that cannot
  // be opened or read is moved aside with a time stamp in its name, reported
  // through onStoreError, and the till starts with an empty store. The future
  // is false only when no store could be opened at all (values then live in
  // memory for this run and every write reports false).
  //
  // The disk work runs on a thread of its own; the loaded values are in place
  // when the future completes (on that thread), and nothing should read or
  // write a preference before then. Inits run one after the other in call
  // order. A store error found meanwhile reaches onStoreError through the
  // event loop of the UI thread.
  static QFuture<bool> init(const QString& path = {});
  // A fresh, empty store that lives in memory (SQLite ":memory:" and an
  // in-memory secret store); for tests.
  static void initInMemoryForTesting();

  // Typed reads expect the kind the key was written with; another kind reads
  // as nothing.
  static std::optional<QString> getDataString(const QString& key);
  static std::optional<bool> getDataBool(const QString& key);
  static std::optional<qint64> getDataInt(const QString& key);
  static std::optional<double> getDataDouble(const QString& key);
  static std::optional<QStringList> getDataStringList(const QString& key);
  static std::optional<Value> get(const QString& key);
  static QSet<QString> getKeys();

  static QFuture<bool> putString(const QString& key, const QString& v);
  static QFuture<bool> putBool(const QString& key, bool v);
  static QFuture<bool> putInt(const QString& key, qint64 v);
  static QFuture<bool> putDouble(const QString& key, double v);
  static QFuture<bool> putStringList(const QString& key, const QStringList& v);
  // A string, boolean, integer or double is stored as that kind; any other
  // value (a list, a map, a string list too) as its text form — JSON for
  // lists and maps, QVariant's text otherwise, "null" for an empty variant.
  static QFuture<bool> put(const QString& key, const QVariant& v);
  static QFuture<bool> removeData(const QString& key);
  // Removes every key that is not kept (isKeptOnClear) in one transaction, so
  // that a crash at any moment leaves every kept key as it was. False when any
  // part of it failed.
  static QFuture<bool> clearDataExcept();

  // The keys that belong to the till rather than to the signed-in user, or
  // that have not reached the back end yet; they survive clearDataExcept.
  static const QStringList& keptKeys();
  // Prefix of the per-employee parked-cart slots, kept as well.
  static QString keptKeyPrefix();
  static bool isKeptOnClear(const QString& key);
  // Keys whose values live in the secret store.
  static bool isSecretKey(const QString& key);

  // Told (on the UI thread) when the store had to be moved aside, cannot be
  // opened, or starts failing writes; the error reporter sets it. Messages
  // never carry stored values.
  static void setOnStoreError(std::function<void(const QString& message)> fn) { onStoreErrorSlot() = std::move(fn); }
  static const std::function<void(const QString& message)>& onStoreError() { return onStoreErrorSlot(); }
  static std::function<void(const QString& message)>& onStoreErrorSlot() {
    static std::function<void(const QString& message)> fn;
    return fn;
  }
};

}  // namespace vel
