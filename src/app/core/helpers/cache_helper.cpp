#include "core/helpers/cache_helper.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QIODevice>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QPromise>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "core/security/secret_store.h"
#include "core/time/clock.h"

namespace vel {

namespace {

using Value = CacheHelper::Value;

// The kind column; the numbers are on disk, never renumber them.
enum Kind : int { kString = 0, kBool = 1, kInt = 2, kDouble = 3, kStringList = 4 };

// Function-local so that it is ready whenever it is first used.
const QStringList& secretKeys() {
  static const QStringList keys = {QStringLiteral("token"), QStringLiteral("pending_password_change_token"),
                                    // The till secret that keys the offline PIN record.
                                    QStringLiteral("offline_pin_secret_v1"),
                                    // The LAN link's pairing code, which the kitchen
                                    // screens' signing key is made from.
                                    QStringLiteral("lan_link_code_v1")};
  return keys;
}

}  // namespace

// Where a store's errors go. Shared with the store's threads, and closed when
// the store goes, so that a message still on its way is dropped rather than
// told to a listener that may be gone.
struct CacheHelperSink {
  std::function<void(const QString&)> fn;
  std::atomic<bool> closed{false};
};

// Named rather than anonymous: the store state below holds these types.
namespace prefs_store {

void reportStoreError(const std::shared_ptr<CacheHelperSink>& sink, const QString& message) {
  if (!sink || sink->closed.load()) return;
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() != app->thread()) {
    QMetaObject::invokeMethod(
        app, [sink, message] { if (!sink->closed.load() && sink->fn) sink->fn(message); },
        Qt::QueuedConnection);
    return;
  }
  if (sink->fn) sink->fn(message);
}

QByteArray listToJson(const QStringList& list) {
  nlohmann::ordered_json arr = nlohmann::ordered_json::array();
  for (const QString& s : list) arr.push_back(s.toStdString());
  return QByteArray::fromStdString(arr.dump());
}

std::optional<QStringList> listFromJson(const char* data, int size) {
  const auto j = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
  if (!j.is_array()) return std::nullopt;
  QStringList out;
  out.reserve(qsizetype(j.size()));
  for (const auto& e : j) {
    if (!e.is_string()) return std::nullopt;
    out.push_back(QString::fromStdString(e.get_ref<const std::string&>()));
  }
  return out;
}

// Secrets are handed to the secret store as bytes carrying their kind, so a
// secret key reads back with the kind it was written with.
QByteArray encodeSecret(const Value& v) {
  QByteArray out;
  QDataStream s(&out, QIODevice::WriteOnly);
  s.setVersion(QDataStream::Qt_6_0);
  s << quint8(v.index());
  std::visit([&s](const auto& x) {
    using T = std::decay_t<decltype(x)>;
    if constexpr (std::is_same_v<T, qint64>) s << qint64(x);
    else s << x;
  }, v);
  return out;
}

std::optional<Value> decodeSecret(const QByteArray& bytes) {
  QDataStream s(bytes);
  s.setVersion(QDataStream::Qt_6_0);
  quint8 kind = 0xff;
  s >> kind;
  Value v;
  switch (kind) {
    case kString: { QString x; s >> x; v = x; break; }
    case kBool: { bool x = false; s >> x; v = x; break; }
    case kInt: { qint64 x = 0; s >> x; v = x; break; }
    case kDouble: { double x = 0; s >> x; v = x; break; }
    case kStringList: { QStringList x; s >> x; v = x; break; }
    default: return std::nullopt;
  }
  if (s.status() != QDataStream::Ok) return std::nullopt;
  return v;
}

QFuture<bool> ready(bool ok) { return QtFuture::makeReadyFuture(ok); }

// Where the secrets of a store file live: beside it, same base name.
QString secretPathFor(const QString& storePath) {
  const QFileInfo fi(storePath);
  return fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".secrets");
}

// Moves a damaged file (and, for the database, its WAL and shared-memory
// files) out of the way under a time-stamped name, so that it can still be
// looked at while the till goes on with a fresh one.
bool moveAside(const QString& path, const QStringList& companions = {}) {
  const QString stamp = Clock::now().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString suffix = QStringLiteral(".corrupt-") + stamp;
  for (int n = 2; QFile::exists(path + suffix); ++n)
    suffix = QStringLiteral(".corrupt-%1-%2").arg(stamp).arg(n);
  bool ok = !QFile::exists(path) || QFile::rename(path, path + suffix);
  for (const QString& c : companions) {
    if (QFile::exists(path + c) && !QFile::rename(path + c, path + suffix + c)) QFile::remove(path + c);
  }
  return ok;
}

// ---------------------------------------------------------------------------

class Db {
 public:
  enum class Open { Ok, Damaged, Busy };

  ~Db() { close(); }

  // Opens (creating when missing) and loads every row. Rows that cannot be
  // decoded are skipped and counted.
  Open open(const QString& path, bool inMemory, QHash<QString, Value>* rows, int* skipped, QString* why) {
    close();
    const QByteArray name = inMemory ? QByteArray(":memory:") : QFile::encodeName(path);
    int rc = sqlite3_open_v2(name.constData(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db_, 5000);
      sqlite3_extended_result_codes(db_, 1);
      rc = inMemory ? SQLITE_OK : execRc("PRAGMA journal_mode=WAL");
    }
    if (rc == SQLITE_OK && !inMemory) rc = execRc("PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK && !inMemory) rc = execRc("PRAGMA journal_size_limit=16777216");
    if (rc == SQLITE_OK)
      rc = execRc("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    if (rc == SQLITE_OK && !inMemory) rc = quickCheck();
    if (rc == SQLITE_OK) rc = loadRows(rows, skipped);
    if (rc == SQLITE_OK) rc = prepareStatements();
    if (rc == SQLITE_OK) return Open::Ok;

    *why = checkFailed_ ? QStringLiteral("integrity check failed")
                        : db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
    const int primary = rc & 0xff;
    close();
    return (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) ? Open::Busy : Open::Damaged;
  }

  void close() {
    for (sqlite3_stmt** st : {&put_, &remove_, &clear_}) {
      sqlite3_finalize(*st);
      *st = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

  bool exec(const char* sql) { return execRc(sql) == SQLITE_OK; }
  bool inTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }
  QString lastError() const { return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString(); }

  bool put(const QString& key, const Value& v) {
    const QByteArray k = key.toUtf8();
    sqlite3_bind_text(put_, 1, k.constData(), int(k.size()), SQLITE_STATIC);
    sqlite3_bind_int(put_, 2, int(v.index()));
    QByteArray text;
    switch (v.index()) {
      case kString:
        text = std::get<QString>(v).toUtf8();
        sqlite3_bind_text(put_, 3, text.constData(), int(text.size()), SQLITE_STATIC);
        break;
      case kBool: sqlite3_bind_int(put_, 3, std::get<bool>(v) ? 1 : 0); break;
      case kInt: sqlite3_bind_int64(put_, 3, std::get<qint64>(v)); break;
      case kDouble: sqlite3_bind_double(put_, 3, std::get<double>(v)); break;
      case kStringList:
        text = listToJson(std::get<QStringList>(v));
        sqlite3_bind_text(put_, 3, text.constData(), int(text.size()), SQLITE_STATIC);
        break;
    }
    return stepOnce(put_);
  }

  bool remove(const QString& key) {
    const QByteArray k = key.toUtf8();
    sqlite3_bind_text(remove_, 1, k.constData(), int(k.size()), SQLITE_STATIC);
    return stepOnce(remove_);
  }

  // The kept keys are bound once, when the statement is prepared, so the
  // bindings stay: cleared, the next session end would keep every row.
  bool clearExceptKept() {
    const int rc = sqlite3_step(clear_);
    sqlite3_reset(clear_);
    return rc == SQLITE_DONE;
  }

  bool removeSecretRows() {
    bool ok = true;
    for (const QString& k : secretKeys()) ok = remove(k) && ok;
    return ok;
  }

 private:
  int execRc(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  bool stepOnce(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
  }

  int quickCheck() {
    checkFailed_ = false;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    bool ok = rc == SQLITE_ROW &&
              QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
      checkFailed_ = !ok;
      rc = ok ? SQLITE_OK : SQLITE_CORRUPT;
    }
    sqlite3_finalize(st);
    return rc;
  }

  int loadRows(QHash<QString, Value>* rows, int* skipped) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const auto text = [st](int col) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                 sqlite3_column_bytes(st, col));
      };
      const QString key = text(0);
      const int kind = sqlite3_column_int(st, 1);
      const int type = sqlite3_column_type(st, 2);
      std::optional<Value> v;
      if (kind == kString && type == SQLITE_TEXT) v = text(2);
      else if (kind == kBool && type == SQLITE_INTEGER) v = sqlite3_column_int64(st, 2) != 0;
      else if (kind == kInt && type == SQLITE_INTEGER) v = qint64(sqlite3_column_int64(st, 2));
      else if (kind == kDouble && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) v = sqlite3_column_double(st, 2);
      else if (kind == kStringList && type == SQLITE_TEXT) {
        if (auto l = listFromJson(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                  sqlite3_column_bytes(st, 2)))
          v = std::move(*l);
      }
      if (v && !key.isEmpty()) rows->insert(key, std::move(*v));
      else ++*skipped;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int prepareStatements() {
    int rc = sqlite3_prepare_v2(db_,
        "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
        -1, &put_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr);
    if (rc != SQLITE_OK) return rc;

    const QStringList& kept = CacheHelper::keptKeys();
    QByteArray sql = "DELETE FROM prefs WHERE key NOT IN (";
    for (int i = 0; i < kept.size(); ++i) sql += (i ? ",?" : "?") + QByteArray::number(i + 1);
    const int lenParam = int(kept.size()) + 1;
    sql += ")";
    const QStringList& prefixes = CacheHelper::keptKeyPrefixes();
    for (int i = 0; i < prefixes.size(); ++i) {
      const int at = lenParam + 2 * i;
      sql += " AND substr(key, 1, ?" + QByteArray::number(at) + ") <> ?" + QByteArray::number(at + 1);
    }
    rc = sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &clear_, nullptr);
    if (rc != SQLITE_OK) return rc;
    keptUtf8_.clear();
    for (const QString& k : kept) keptUtf8_.push_back(k.toUtf8());
    prefixUtf8_.clear();
    for (const QString& p : prefixes) prefixUtf8_.push_back(p.toUtf8());
    for (int i = 0; i < int(keptUtf8_.size()); ++i)
      sqlite3_bind_text(clear_, i + 1, keptUtf8_[i].constData(), int(keptUtf8_[i].size()), SQLITE_STATIC);
    for (int i = 0; i < int(prefixUtf8_.size()); ++i) {
      const int at = lenParam + 2 * i;
      sqlite3_bind_int(clear_, at, int(prefixes[i].size()));
      sqlite3_bind_text(clear_, at + 1, prefixUtf8_[i].constData(), int(prefixUtf8_[i].size()), SQLITE_STATIC);
    }
    return SQLITE_OK;
  }

  sqlite3* db_ = nullptr;
  bool checkFailed_ = false;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  std::vector<QByteArray> keptUtf8_;
  std::vector<QByteArray> prefixUtf8_;
};

// ---------------------------------------------------------------------------

// One thread persists every write, in the order they were made. Jobs that
// pile up while a commit is on its way go into the next transaction together,
// so a burst of writes costs one flush to disk instead of one each.
class Writer {
 public:
  enum class Op { Put, Remove, Clear };

  Writer(std::unique_ptr<Db> db, std::unique_ptr<SecretStore> secrets, std::shared_ptr<CacheHelperSink> sink)
      : db_(std::move(db)), secrets_(std::move(secrets)), sink_(std::move(sink)), thread_([this] { loop(); }) {}

  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }

  QFuture<bool> submit(Op op, const QString& key, Value value = {}) {
    QPromise<bool> promise;
    promise.start();
    QFuture<bool> f = promise.future();
    submitWith(op, key, std::move(value), std::move(promise));
    return f;
  }
  // A write asked for before the store was open, whose future its caller
  // already holds.
  void submitWith(Op op, const QString& key, Value value, QPromise<bool> started) {
    Job job{op, key, std::move(value), std::move(started)};
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
    }
    cv_.notify_one();
  }

 private:
  struct Job {
    Op op;
    QString key;
    Value value;
    QPromise<bool> promise;
  };

  void loop() {
    for (;;) {
      std::deque<Job> batch;
      {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything is written
        batch.swap(queue_);
      }
      run(batch);
    }
  }

  bool apply(Job& job) {
    switch (job.op) {
      case Op::Put:
        if (CacheHelper::isSecretKey(job.key)) return secrets_->write(job.key, encodeSecret(job.value));
        return db_->put(job.key, job.value);
      case Op::Remove:
        if (CacheHelper::isSecretKey(job.key)) return secrets_->remove(job.key);
        return db_->remove(job.key);
      case Op::Clear: {
        // Secrets first: a crash between the two steps then leaves a till
        // with user data but no token, never a token without its session end.
        bool ok = true;
        for (const QString& k : secrets_->keys())
          if (!CacheHelper::isKeptOnClear(k)) ok = secrets_->remove(k) && ok;
        return db_->clearExceptKept() && ok;
      }
    }
    return false;
  }

  bool runOne(Job& job) {
    if (!db_->exec("BEGIN IMMEDIATE")) return false;
    bool ok = apply(job) && db_->exec("COMMIT");
    if (!ok && db_->inTransaction()) db_->exec("ROLLBACK");
    return ok;
  }

  void run(std::deque<Job>& batch) {
    std::vector<char> results(batch.size(), 0);
    bool allOk = db_->exec("BEGIN IMMEDIATE");
    for (size_t i = 0; allOk && i < batch.size(); ++i) allOk = apply(batch[i]);
    if (allOk) allOk = db_->exec("COMMIT");
    if (allOk) {
      std::fill(results.begin(), results.end(), 1);
    } else {
      QString why = db_->lastError();
      if (db_->inTransaction()) db_->exec("ROLLBACK");
      // Something in the batch failed: redo each job alone, so that every
      // future reports its own outcome. Puts, removes and the clear can be
      // applied twice without harm.
      for (size_t i = 0; i < batch.size(); ++i) results[i] = runOne(batch[i]);
      if (secrets_->error().size()) why = secrets_->error();
      lastError_ = why;
    }
    bool failed = false;
    for (size_t i = 0; i < batch.size(); ++i) {
      failed = failed || !results[i];
      batch[i].promise.addResult(results[i] != 0);
      batch[i].promise.finish();
    }
    // Told once when writes start failing, not for every write after: the
    // error reporter itself writes its queue here.
    if (failed && healthy_) reportStoreError(sink_, QStringLiteral("preference writes are failing: ") + lastError_);
    healthy_ = !failed;
  }

  std::unique_ptr<Db> db_;
  std::unique_ptr<SecretStore> secrets_;
  std::shared_ptr<CacheHelperSink> sink_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Job> queue_;
  bool stop_ = false;
  bool healthy_ = true;
  QString lastError_;
  std::thread thread_;  // last: starts once everything above is built
};

}  // namespace prefs_store

// ---------------------------------------------------------------------------

// Everything a store holds. The opener and writer threads keep it alive
// while they work, so a store that goes while its file is opening ends
// cleanly.
struct CacheHelperState {
  std::shared_mutex lock;  // guards values, writer and pending against other threads
  QHash<QString, Value> values;
  std::unique_ptr<prefs_store::Writer> writer;
  std::shared_ptr<CacheHelperSink> sink = std::make_shared<CacheHelperSink>();
  // A store was installed (or none could be) since the last shut-down.
  bool opened = false;
  // Writes asked for before the store was open: kept in order, laid over
  // what the store loads and written once it is there, so a write made at
  // start-up is never lost to the opening.
  struct Pending {
    prefs_store::Writer::Op op;
    QString key;
    Value value;
    QPromise<bool> done;
  };
  std::vector<Pending> pending;

  // With the lock held: the writer's future, or a kept write's before the
  // store is open, or false when the store could not be opened.
  QFuture<bool> submitLocked(prefs_store::Writer::Op op, const QString& key, Value v = {}) {
    if (writer) return writer->submit(op, key, std::move(v));
    if (opened) return prefs_store::ready(false);
    Pending p{op, key, std::move(v), QPromise<bool>()};
    p.done.start();
    QFuture<bool> f = p.done.future();
    pending.push_back(std::move(p));
    return f;
  }

  QFuture<bool> store(const QString& key, Value v) {
    std::unique_lock guard(lock);
    values.insert(key, v);
    return submitLocked(prefs_store::Writer::Op::Put, key, std::move(v));
  }

  template <typename T>
  std::optional<T> read(const QString& key) {
    std::shared_lock guard(lock);
    const auto it = values.constFind(key);
    if (it == values.cend()) return std::nullopt;
    if (const T* p = std::get_if<T>(&*it)) return *p;
    return std::nullopt;
  }

  void install(QHash<QString, Value> loaded, std::unique_ptr<prefs_store::Writer> w) {
    std::unique_lock guard(lock);
    values = std::move(loaded);
    writer = std::move(w);
    opened = true;
    // The writes made meanwhile are newer than what was on disk.
    std::vector<Pending> kept = std::move(pending);
    pending.clear();
    for (Pending& p : kept) {
      switch (p.op) {
        case prefs_store::Writer::Op::Put: values.insert(p.key, p.value); break;
        case prefs_store::Writer::Op::Remove: values.remove(p.key); break;
        case prefs_store::Writer::Op::Clear:
          values.removeIf([](const std::pair<const QString&, Value&>& e) { return !CacheHelper::isKeptOnClear(e.first); });
          break;
      }
      if (writer) {
        writer->submitWith(p.op, p.key, std::move(p.value), std::move(p.done));
      } else {
        p.done.addResult(false);
        p.done.finish();
      }
    }
  }

  // The store goes for good: a write still waiting for it never lands.
  void dropPending() {
    std::vector<Pending> kept;
    {
      std::unique_lock guard(lock);
      kept = std::move(pending);
      pending.clear();
      opened = true;
    }
    for (Pending& p : kept) {
      p.done.addResult(false);
      p.done.finish();
    }
  }

  void shutDownWriter() {
    std::unique_ptr<prefs_store::Writer> old;
    {
      std::unique_lock guard(lock);
      old = std::move(writer);
      values.clear();
      // Reopening: writes from here wait for the next store.
      opened = false;
    }
    old.reset();  // drains the queue into the old store, outside the lock
  }
};

namespace {

// Opens the store at `path` into `rows`, moving it aside when it is damaged.
std::unique_ptr<prefs_store::Db> openStore(const std::shared_ptr<CacheHelperSink>& sink, const QString& path,
                              QHash<QString, Value>* rows) {
  auto db = std::make_unique<prefs_store::Db>();
  int skipped = 0;
  QString why;
  prefs_store::Db::Open r = db->open(path, false, rows, &skipped, &why);
  if (r == prefs_store::Db::Open::Damaged) {
    rows->clear();
    skipped = 0;
    const bool moved = prefs_store::moveAside(path, {QStringLiteral("-wal"), QStringLiteral("-shm")});
    prefs_store::reportStoreError(sink, QStringLiteral("the preference store could not be read (%1); %2")
                               .arg(why, moved ? QStringLiteral("it was moved aside and an empty store started")
                                               : QStringLiteral("it could not be moved aside")));
    if (moved) r = db->open(path, false, rows, &skipped, &why);
  }
  if (r != prefs_store::Db::Open::Ok) {
    prefs_store::reportStoreError(sink, QStringLiteral("the preference store cannot be opened (%1); preferences last only until the till closes").arg(why));
    rows->clear();
    return nullptr;
  }
  if (skipped > 0)
    prefs_store::reportStoreError(sink, QStringLiteral("%1 unreadable preference entries were skipped").arg(skipped));
  return db;
}

std::unique_ptr<SecretStore> openSecrets(const std::shared_ptr<CacheHelperSink>& sink, const QString& path) {
  auto secrets = SecretStore::createForPlatform(path);
  if (secrets->load()) return secrets;
  const QString why = secrets->error();
  prefs_store::moveAside(path);
  prefs_store::reportStoreError(sink, QStringLiteral("the secret store could not be read (%1); it was moved aside, sign in again").arg(why));
  secrets = SecretStore::createForPlatform(path);
  secrets->load();
  return secrets;
}

// Everything init does on disk: close the previous store, open, check and
// load this one and its secrets, then put the loaded map in place (under the
// state's lock, so a reader on any thread sees the old map or the new one).
bool openAndInstall(CacheHelperState& st, const QString& path) {
  st.shutDownWriter();
  QDir().mkpath(QFileInfo(path).absolutePath());

  QHash<QString, Value> values;
  std::unique_ptr<prefs_store::Db> db = openStore(st.sink, path, &values);
  if (!db) {
    st.install(std::move(values), nullptr);
    return false;
  }
  // Secret keys never have rows of their own; drop any that an outside hand
  // put there rather than let their values sit in the database.
  bool hadClearSecret = false;
  for (const QString& k : secretKeys()) hadClearSecret = values.remove(k) > 0 || hadClearSecret;
  if (hadClearSecret) db->removeSecretRows();

  std::unique_ptr<SecretStore> secrets = openSecrets(st.sink, prefs_store::secretPathFor(path));
  for (const QString& k : secrets->keys()) {
    if (!CacheHelper::isSecretKey(k)) continue;
    if (auto v = prefs_store::decodeSecret(*secrets->read(k))) values.insert(k, std::move(*v));
  }
  st.install(std::move(values), std::make_unique<prefs_store::Writer>(std::move(db), std::move(secrets), st.sink));
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------

CacheHelper::CacheHelper(QObject* parent)
    : QObject(parent), state_(std::make_shared<CacheHelperState>()), opener_(std::make_unique<QThreadPool>()) {
  // One thread opens this store, so that two inits run one after the other
  // in the order they were asked for.
  opener_->setMaxThreadCount(1);
  opener_->setExpiryTimeout(-1);
}

CacheHelper::~CacheHelper() {
  opener_->waitForDone();  // a store still opening lands before the end
  state_->sink->closed = true;
  state_->shutDownWriter();  // writes out what is queued
  state_->dropPending();
}

void CacheHelper::setOnStoreError(std::function<void(const QString& message)> fn) {
  state_->sink->fn = std::move(fn);
}

bool CacheHelper::isOpen() const {
  std::shared_lock guard(state_->lock);
  return state_->opened;
}

CacheHelperHandle CacheHelper::handle() const { return CacheHelperHandle(state_); }

std::optional<QString> CacheHelperHandle::getDataString(const QString& key) const {
  const std::shared_ptr<CacheHelperState> st = state_.lock();
  return st ? st->read<QString>(key) : std::nullopt;
}

QFuture<bool> CacheHelperHandle::putString(const QString& key, const QString& v) const {
  const std::shared_ptr<CacheHelperState> st = state_.lock();
  return st ? st->store(key, v) : prefs_store::ready(false);
}

bool CacheHelper::hasStoreErrorListener() const { return bool(state_->sink->fn); }

QFuture<bool> CacheHelper::init(const QString& pathIn) {
  const QString path = pathIn.isEmpty()
      ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/prefs.sqlite")
      : pathIn;
  // The disk work (open, quick check, load, secrets file) stays off the
  // caller's thread; the caller gets the store once the future completes.
  return QtConcurrent::run(opener_.get(), [st = state_, path] { return openAndInstall(*st, path); });
}

void CacheHelper::initInMemory() {
  opener_->waitForDone();  // an init on its way lands first, then this replaces it
  state_->shutDownWriter();
  auto db = std::make_unique<prefs_store::Db>();
  QHash<QString, Value> values;
  int skipped = 0;
  QString why;
  if (db->open(QString(), true, &values, &skipped, &why) != prefs_store::Db::Open::Ok) {
    state_->install({}, nullptr);
    return;
  }
  state_->install({}, std::make_unique<prefs_store::Writer>(std::move(db), SecretStore::createInMemory(), state_->sink));
}

std::optional<QString> CacheHelper::getDataString(const QString& key) const { return state_->read<QString>(key); }
std::optional<bool> CacheHelper::getDataBool(const QString& key) const { return state_->read<bool>(key); }
std::optional<qint64> CacheHelper::getDataInt(const QString& key) const { return state_->read<qint64>(key); }
std::optional<double> CacheHelper::getDataDouble(const QString& key) const { return state_->read<double>(key); }
std::optional<QStringList> CacheHelper::getDataStringList(const QString& key) const {
  return state_->read<QStringList>(key);
}

std::optional<CacheHelper::Value> CacheHelper::get(const QString& key) const {
  std::shared_lock lock(state_->lock);
  const auto it = state_->values.constFind(key);
  if (it == state_->values.cend()) return std::nullopt;
  return *it;
}

QSet<QString> CacheHelper::getKeys() const {
  std::shared_lock lock(state_->lock);
  QSet<QString> keys;
  keys.reserve(state_->values.size());
  for (auto it = state_->values.cbegin(); it != state_->values.cend(); ++it) keys.insert(it.key());
  return keys;
}

QFuture<bool> CacheHelper::putString(const QString& key, const QString& v) { return state_->store(key, v); }
QFuture<bool> CacheHelper::putBool(const QString& key, bool v) { return state_->store(key, v); }
QFuture<bool> CacheHelper::putInt(const QString& key, qint64 v) { return state_->store(key, v); }
QFuture<bool> CacheHelper::putDouble(const QString& key, double v) { return state_->store(key, v); }
QFuture<bool> CacheHelper::putStringList(const QString& key, const QStringList& v) { return state_->store(key, v); }

QFuture<bool> CacheHelper::put(const QString& key, const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QString: return state_->store(key, v.toString());
    case QMetaType::Bool: return state_->store(key, v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return state_->store(key, qint64(v.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      if (v.toULongLong() <= quint64(std::numeric_limits<qint64>::max())) return state_->store(key, qint64(v.toLongLong()));
      return state_->store(key, v.toString());
    case QMetaType::Double:
    case QMetaType::Float: return state_->store(key, v.toDouble());
    case QMetaType::UnknownType: return state_->store(key, QStringLiteral("null"));
    default: break;
  }
  const QJsonValue j = QJsonValue::fromVariant(v);
  if (j.isArray()) return state_->store(key, QString::fromUtf8(QJsonDocument(j.toArray()).toJson(QJsonDocument::Compact)));
  if (j.isObject()) return state_->store(key, QString::fromUtf8(QJsonDocument(j.toObject()).toJson(QJsonDocument::Compact)));
  return state_->store(key, v.toString());
}

QFuture<bool> CacheHelper::removeData(const QString& key) {
  CacheHelperState& st = *state_;
  std::unique_lock lock(st.lock);
  st.values.remove(key);
  return st.submitLocked(prefs_store::Writer::Op::Remove, key);
}

QFuture<bool> CacheHelper::clearDataExcept() {
  CacheHelperState& st = *state_;
  std::unique_lock lock(st.lock);
  st.values.removeIf([](const std::pair<const QString&, Value&>& e) { return !isKeptOnClear(e.first); });
  return st.submitLocked(prefs_store::Writer::Op::Clear, QString());
}

const QStringList& CacheHelper::keptKeys() {
  static const QStringList kept = {
      QStringLiteral("offline_orders_queue_v1"),
      QStringLiteral("offline_orders_legacy_backfill_done_v1"),
      QStringLiteral("pos_risk_events_queue_v1"),
      QStringLiteral("pending_print_queue_v1"),
      QStringLiteral("checkout_offline_queue"),
      QStringLiteral("vlm_error_queue_v1"),
      QStringLiteral("card_terminal_ledger_v1"),
      QStringLiteral("card_terminal_sim_host_v1"),
      QStringLiteral("card_terminal_settings_v1"),
      QStringLiteral("card_terminal_recon_v1"),
      QStringLiteral("pos_parked_carts_v1"),
      QStringLiteral("device_identity_v1"),
      // A parked employee switch must outlive the session end that the
      // switch itself causes, and PIN-pad feedback is a setting of the till.
      QStringLiteral("pos_switch_from_v1"),
      QStringLiteral("pin_pad_feedback_v1"),
      // Recent customers are kept per store and outlive sign-ins.
      QStringLiteral("recent_customers_v1"),
  };
  return kept;
}

const QStringList& CacheHelper::keptKeyPrefixes() {
  // The per-employee parked-cart slots, and the order feed's cursors per
  // branch (a sign-in that follows resumes where the till left off).
  static const QStringList prefixes = {QStringLiteral("pos_switch_cart_v1_"), QStringLiteral("rt_v2_cursor_")};
  return prefixes;
}

bool CacheHelper::isKeptOnClear(const QString& key) {
  if (keptKeys().contains(key)) return true;
  for (const QString& p : keptKeyPrefixes())
    if (key.startsWith(p)) return true;
  return false;
}

bool CacheHelper::isSecretKey(const QString& key) { return secretKeys().contains(key); }

}  // namespace vel
