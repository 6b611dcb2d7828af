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
// One store is one object: the till's is made by its root and handed to the
// parts that keep preferences; a test makes its own. Call from the UI thread.
// The futures complete on the writer thread; await them with QCoro
// (<QCoroFuture>) or QFuture::then with a context object. A store that goes
// writes out what is queued first.
#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QThreadPool;

namespace vel {

struct CacheHelperState;

// A weak way to one store, for a writer on another thread or one that may
// outlive the store's owner (the error reporter): it reads and writes while
// the store lives; once it is gone, reads find nothing and writes report
// false.
class CacheHelperHandle {
 public:
  CacheHelperHandle() = default;
  std::optional<QString> getDataString(const QString& key) const;
  QFuture<bool> putString(const QString& key, const QString& v) const;
  bool isSet() const { return !state_.expired(); }

 private:
  friend class CacheHelper;
  explicit CacheHelperHandle(std::weak_ptr<CacheHelperState> state) : state_(std::move(state)) {}
  std::weak_ptr<CacheHelperState> state_;
};

class CacheHelper : public QObject {
  Q_OBJECT
 public:
  using Value = std::variant<QString, bool, qint64, double, QStringList>;

  // Empty until init or initInMemory. A write made before the store is
  // open is kept in memory and written once it has opened, over what it
  // loads (its future completes then); one made after a failed open
  // reports false.
  explicit CacheHelper(QObject* parent = nullptr);
  ~CacheHelper() override;
  // A store has been opened (or found unopenable): what it holds is read.
  bool isOpen() const;
  CacheHelper(const CacheHelper&) = delete;
  CacheHelper& operator=(const CacheHelper&) = delete;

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
  QFuture<bool> init(const QString& path = {});
  // Starts this store afresh and empty in memory (SQLite ":memory:" and an
  // in-memory secret store), after any init on its way has landed.
  void initInMemory();

  // Typed reads expect the kind the key was written with; another kind reads
  // as nothing.
  std::optional<QString> getDataString(const QString& key) const;
  std::optional<bool> getDataBool(const QString& key) const;
  std::optional<qint64> getDataInt(const QString& key) const;
  std::optional<double> getDataDouble(const QString& key) const;
  std::optional<QStringList> getDataStringList(const QString& key) const;
  std::optional<Value> get(const QString& key) const;
  QSet<QString> getKeys() const;

  QFuture<bool> putString(const QString& key, const QString& v);
  QFuture<bool> putBool(const QString& key, bool v);
  QFuture<bool> putInt(const QString& key, qint64 v);
  QFuture<bool> putDouble(const QString& key, double v);
  QFuture<bool> putStringList(const QString& key, const QStringList& v);
  // A string, boolean, integer or double is stored as that kind; any other
  // value (a list, a map, a string list too) as its text form — JSON for
  // lists and maps, QVariant's text otherwise, "null" for an empty variant.
  QFuture<bool> put(const QString& key, const QVariant& v);
  QFuture<bool> removeData(const QString& key);
  // Removes every key that is not kept (isKeptOnClear) in one transaction, so
  // that a crash at any moment leaves every kept key as it was. False when any
  // part of it failed.
  QFuture<bool> clearDataExcept();

  // The keys that belong to the till rather than to the signed-in user, or
  // that have not reached the back end yet; they survive clearDataExcept.
  static const QStringList& keptKeys();
  // Prefixes of key families kept as well (the per-employee parked-cart
  // slots, the order feed's cursors).
  static const QStringList& keptKeyPrefixes();
  static bool isKeptOnClear(const QString& key);
  // Keys whose values live in the secret store.
  static bool isSecretKey(const QString& key);

  // Told (on the UI thread) when the store had to be moved aside, cannot be
  // opened, or starts failing writes; the root hands it to the error
  // reporter. Messages never carry stored values. Nothing is told once the
  // store is gone.
  void setOnStoreError(std::function<void(const QString& message)> fn);
  CacheHelperHandle handle() const;
  bool hasStoreErrorListener() const;

 private:
  std::shared_ptr<CacheHelperState> state_;
  std::unique_ptr<QThreadPool> opener_;
};

}  // namespace vel
