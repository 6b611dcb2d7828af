#include "features/offline_sync/data/offline_order_store.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QScopeGuard>
#include <QtCore/QStandardPaths>
#include <QtCore/QThreadPool>

#include <QCoroFuture>
#include <QCoroTask>
#include <sqlite3.h>

#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"

namespace vel {

struct OfflineOrderStore::Worker {
  explicit Worker(QString file) : path(std::move(file)) { pool.setMaxThreadCount(1); }
  ~Worker()
  {
    pool.waitForDone();
    for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
    if (db) sqlite3_close(db);
  }

  // Each statement is prepared once per file and kept: an upload runs the
  // same few for every chunk.
  int prepare(const char* sql, sqlite3_stmt** st)
  {
    const std::string key(sql);
    if (const auto it = statements.constFind(key); it != statements.cend()) {
      *st = *it;
      return SQLITE_OK;
    }
    const int rc = sqlite3_prepare_v2(db, sql, -1, st, nullptr);
    if (rc == SQLITE_OK) statements.insert(key, *st);
    return rc;
  }
  static void done(sqlite3_stmt* st)
  {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }

  void fail(const char* what, sqlite3* handle)
  {
    const QString text = QString::fromLatin1(what) + QStringLiteral(": ") +
                         (handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("cannot open"));
    QMutexLocker lock(&errorLock);
    error = text;
  }

  // Opens the file once; a failed open is tried again on the next call. A
  // file that is not a queue (or that another process holds) fails here
  // before anything is written to it.
  bool open()
  {
    if (db) return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = path.toUtf8();
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(name.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      fail("opening the offline queue", handle);
      if (handle) sqlite3_close(handle);
      return false;
    }
    sqlite3_busy_timeout(handle, kBusyMs);
    // A queued sale is the only copy of it: every commit reaches the disk.
    const char* setup =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS queued_orders ("
        " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
        " client_order_id TEXT NOT NULL UNIQUE,"
        " payload TEXT NOT NULL,"
        " created_at TEXT NOT NULL,"
        " status TEXT NOT NULL,"
        " store_id TEXT,"
        " local_total TEXT);";
    if (sqlite3_exec(handle, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
      fail("opening the offline queue", handle);
      sqlite3_close(handle);
      return false;
    }
    // Files written before the upload kept errors, or before sales kept
    // their branch, lack the column; adding it to a file that has it fails
    // harmlessly.
    sqlite3_exec(handle, "ALTER TABLE queued_orders ADD COLUMN error TEXT", nullptr, nullptr, nullptr);
    sqlite3_exec(handle, "ALTER TABLE queued_orders ADD COLUMN branch_id TEXT", nullptr, nullptr, nullptr);
    // A chunk on its way when the till stopped never got its answer.
    if (sqlite3_exec(handle, "UPDATE queued_orders SET status = 'pending' WHERE status = 'syncing'", nullptr,
                     nullptr, nullptr) != SQLITE_OK) {
      fail("opening the offline queue", handle);
      sqlite3_close(handle);
      return false;
    }
    db = handle;
    return true;
  }

  std::optional<int> waiting()
  {
    sqlite3_stmt* st = nullptr;
    if (prepare("SELECT COUNT(*) FROM queued_orders WHERE status <> 'synced'", &st) !=
        SQLITE_OK)
      return std::nullopt;
    std::optional<int> n;
    if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int(st, 0);
    done(st);
    return n;
  }

  std::optional<bool> holds(const QByteArray& clientId)
  {
    sqlite3_stmt* st = nullptr;
    if (prepare("SELECT 1 FROM queued_orders WHERE client_order_id = ?", &st) != SQLITE_OK)
      return std::nullopt;
    sqlite3_bind_text(st, 1, clientId.constData(), int(clientId.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(st);
    done(st);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    return std::nullopt;
  }

  enum class Stored { absent, readable, unreadable };
  // Whether a row of that id is there, and whether its payload reads.
  std::optional<Stored> stored(const QByteArray& clientId)
  {
    sqlite3_stmt* st = nullptr;
    if (prepare("SELECT payload FROM queued_orders WHERE client_order_id = ?", &st) !=
        SQLITE_OK)
      return std::nullopt;
    sqlite3_bind_text(st, 1, clientId.constData(), int(clientId.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(st);
    std::optional<Stored> out;
    if (rc == SQLITE_ROW) {
      const QByteArray raw(reinterpret_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
      const auto payload =
          nlohmann::ordered_json::parse(raw.constData(), raw.constData() + raw.size(), nullptr, false);
      out = payload.is_object() ? Stored::readable : Stored::unreadable;
    } else if (rc == SQLITE_DONE) {
      out = Stored::absent;
    }
    done(st);
    return out;
  }

  // The texts of one row as bound, kept alive until the statement ran.
  struct RowTexts {
    explicit RowTexts(const QueuedOrder& o)
        : id(o.clientOrderId.toUtf8()),
          payload(o.payload.dump()),
          created(o.createdAt.toUTC().toString(Qt::ISODateWithMs).toUtf8()),
          status(QueuedOrderStatus::normalized(o.status).toUtf8()),
          store(o.storeId.value_or(QString()).toUtf8()),
          total(o.localTotal ? o.localTotal->toStdString() : std::string()),
          error(o.error.value_or(QString()).toUtf8()),
          branch(o.branchId.value_or(QString()).toUtf8())
    {
    }
    QByteArray id;
    std::string payload;
    QByteArray created;
    QByteArray status;
    QByteArray store;
    std::string total;
    QByteArray error;
    QByteArray branch;
  };

  static void bindText(sqlite3_stmt* st, int at, const char* data, size_t size, bool present)
  {
    if (present) sqlite3_bind_text(st, at, data, int(size), SQLITE_STATIC);
    else sqlite3_bind_null(st, at);
  }

  // Binds payload, created_at, status, store_id, local_total, error and
  // branch_id from `first` on.
  static void bindRow(sqlite3_stmt* st, int first, const QueuedOrder& o, const RowTexts& t)
  {
    bindText(st, first, t.payload.data(), t.payload.size(), true);
    bindText(st, first + 1, t.created.constData(), size_t(t.created.size()), true);
    bindText(st, first + 2, t.status.constData(), size_t(t.status.size()), true);
    bindText(st, first + 3, t.store.constData(), size_t(t.store.size()), bool(o.storeId));
    bindText(st, first + 4, t.total.data(), t.total.size(), bool(o.localTotal));
    bindText(st, first + 5, t.error.constData(), size_t(t.error.size()), bool(o.error));
    bindText(st, first + 6, t.branch.constData(), size_t(t.branch.size()), bool(o.branchId));
  }

  bool insert(const QueuedOrder& o)
  {
    sqlite3_stmt* st = nullptr;
    if (prepare("INSERT INTO queued_orders (client_order_id, payload, created_at, status, store_id, "
                           "local_total, error, branch_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?)", &st) != SQLITE_OK)
      return false;
    const RowTexts t(o);
    sqlite3_bind_text(st, 1, t.id.constData(), int(t.id.size()), SQLITE_STATIC);
    bindRow(st, 2, o, t);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    done(st);
    return ok;
  }

  // The row keeps its place in the queue (its seq); everything else is the
  // caller's copy. A row whose payload is not an object is never touched.
  bool update(const QueuedOrder& o)
  {
    sqlite3_stmt* st = nullptr;
    if (prepare("UPDATE queued_orders SET payload = ?, created_at = ?, status = ?, store_id = ?, "
                           "local_total = ?, error = ?, branch_id = ? WHERE client_order_id = ?", &st) != SQLITE_OK)
      return false;
    const RowTexts t(o);
    bindRow(st, 1, o, t);
    sqlite3_bind_text(st, 8, t.id.constData(), int(t.id.size()), SQLITE_STATIC);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    done(st);
    return ok;
  }

  // The upload's changes (status, error, store, branch) of a row whose sale
  // is the one on disk: the payload is not written again.
  bool updateProgress(const QueuedOrder& o)
  {
    sqlite3_stmt* st = nullptr;
    if (prepare("UPDATE queued_orders SET status = ?, store_id = ?, error = ?, branch_id = ? "
                           "WHERE client_order_id = ?", &st) != SQLITE_OK)
      return false;
    const QByteArray status = QueuedOrderStatus::normalized(o.status).toUtf8();
    const QByteArray store = o.storeId.value_or(QString()).toUtf8();
    const QByteArray error = o.error.value_or(QString()).toUtf8();
    const QByteArray branch = o.branchId.value_or(QString()).toUtf8();
    const QByteArray id = o.clientOrderId.toUtf8();
    bindText(st, 1, status.constData(), size_t(status.size()), true);
    bindText(st, 2, store.constData(), size_t(store.size()), bool(o.storeId));
    bindText(st, 3, error.constData(), size_t(error.size()), bool(o.error));
    bindText(st, 4, branch.constData(), size_t(branch.size()), bool(o.branchId));
    bindText(st, 5, id.constData(), size_t(id.size()), true);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    done(st);
    return ok;
  }

  bool erase(const QString& clientId)
  {
    sqlite3_stmt* st = nullptr;
    if (prepare("DELETE FROM queued_orders WHERE client_order_id = ?", &st) != SQLITE_OK)
      return false;
    const QByteArray id = clientId.toUtf8();
    sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_STATIC);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    done(st);
    return ok;
  }

  // One transaction: the queue on disk is the old one or the new one. Rows
  // whose stored form is the caller's already are not written again, so a
  // status change of one chunk costs that chunk, not the whole queue.
  //
  // It commits without waiting for the disk (the WAL keeps it through a
  // killed process; the next sale's enqueue, which waits, takes it to the
  // disk too). What a power cut may undo is a status or a removal, and a
  // sale that comes back so is sent again under its client order id, which
  // the back end answers as a duplicate: never a sale lost or taken twice.
  bool writeAll(const std::vector<QueuedOrder>& orders, const QSet<QString>& remove)
  {
    if (!open()) return false;
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    const auto restore = qScopeGuard([this] { sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); });
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      fail("writing the offline queue", db);
      return false;
    }
    bool ok = true;
    for (const QString& id : remove) ok = ok && erase(id);
    // A later copy of the same id wins, at the place of the first.
    std::vector<const QueuedOrder*> latest;
    QHash<QString, size_t> at;
    for (const auto& o : orders) {
      if (remove.contains(o.clientOrderId) || o.unreadable) continue;
      if (const auto it = at.constFind(o.clientOrderId); it != at.cend()) {
        latest[*it] = &o;
        continue;
      }
      at.insert(o.clientOrderId, latest.size());
      latest.push_back(&o);
    }
    std::vector<const QueuedOrder*> changed;
    for (const QueuedOrder* o : latest) {
      if (!ok) break;
      if (unreadableIds.contains(o->clientOrderId)) continue;
      if (const auto known = onDisk.constFind(o->clientOrderId); known != onDisk.cend()) {
        if (*known == *o) continue;
        const bool sameSale = known->payload == o->payload && known->createdAt == o->createdAt &&
                              known->localTotal == o->localTotal;
        ok = sameSale ? updateProgress(*o) : update(*o);
      } else {
        const auto there = stored(o->clientOrderId.toUtf8());
        if (!there) ok = false;
        else if (*there == Stored::unreadable) continue;
        else if (*there == Stored::readable) ok = update(*o);
        else ok = insert(*o);
      }
      changed.push_back(o);
    }
    if (!ok || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      fail("writing the offline queue", db);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      // What is on disk is no longer known row by row.
      onDisk.clear();
      return false;
    }
    for (const QString& id : remove) {
      onDisk.remove(id);
      unreadableIds.remove(id);
    }
    for (const QueuedOrder* o : changed) {
      QueuedOrder stored = *o;
      stored.status = QueuedOrderStatus::normalized(stored.status);
      onDisk.insert(o->clientOrderId, std::move(stored));
    }
    return true;
  }

  EnqueueResult enqueue(const QueuedOrder& order)
  {
    EnqueueResult out;
    out.storageFailed = true;
    if (!open()) return out;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      fail("queuing a sale", db);
      return out;
    }
    const auto rollback = [this] { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); };
    const auto known = holds(order.clientOrderId.toUtf8());
    const auto before = waiting();
    if (!known || !before) {
      fail("queuing a sale", db);
      rollback();
      return out;
    }
    out.storageFailed = false;
    if (*known) {
      rollback();
      out.accepted = true;
      out.queued = *before;
      out.warn = *before >= kWarnSize;
      return out;
    }
    if (*before >= kLimit) {
      rollback();
      out.queued = *before;
      out.warn = true;
      return out;
    }
    if (!insert(order) || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      fail("queuing a sale", db);
      rollback();
      out.storageFailed = true;
      out.queued = *before;
      return out;
    }
    onDisk.insert(order.clientOrderId, order);
    onDisk[order.clientOrderId].status = QueuedOrderStatus::normalized(order.status);
    out.accepted = true;
    out.added = true;
    out.queued = *before + 1;
    out.warn = out.queued >= kWarnSize;
    return out;
  }

  std::optional<std::vector<QueuedOrder>> all()
  {
    if (!open()) return std::nullopt;
    sqlite3_stmt* st = nullptr;
    if (prepare("SELECT client_order_id, payload, created_at, status, store_id, local_total, error, "
                           "branch_id FROM queued_orders ORDER BY seq", &st) != SQLITE_OK) {
      fail("reading the offline queue", db);
      return std::nullopt;
    }
    const auto text = [st](int col) {
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                               sqlite3_column_bytes(st, col));
    };
    // A blank id names nothing: such a value reads as absent.
    const auto optionalText = [&](int col) -> std::optional<QString> {
      if (sqlite3_column_type(st, col) == SQLITE_NULL) return std::nullopt;
      QString v = text(col);
      if (v.trimmed().isEmpty()) return std::nullopt;
      return v;
    };
    std::vector<QueuedOrder> out;
    QHash<QString, QueuedOrder> seen;
    QSet<QString> unreadable;
    const QDateTime readAt = QDateTime::currentDateTime();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      QueuedOrder o;
      o.clientOrderId = text(0);
      const QByteArray raw(reinterpret_cast<const char*>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
      nlohmann::ordered_json payload =
          nlohmann::ordered_json::parse(raw.constData(), raw.constData() + raw.size(), nullptr, false);
      o.createdAt = QDateTime::fromString(text(2), Qt::ISODateWithMs);
      if (!o.createdAt.isValid()) o.createdAt = QDateTime::fromString(text(2), Qt::ISODate);
      // An unreadable time is the time of reading, as a sale with no time.
      if (!o.createdAt.isValid()) o.createdAt = readAt;
      o.status = QueuedOrderStatus::normalized(text(3));
      o.storeId = optionalText(4);
      if (sqlite3_column_type(st, 5) != SQLITE_NULL) o.localTotal = Decimal::parse(text(5));
      if (sqlite3_column_type(st, 6) != SQLITE_NULL) o.error = text(6);
      o.branchId = optionalText(7);
      if (payload.is_object()) {
        o.payload = std::move(payload);
        seen.insert(o.clientOrderId, o);
      } else {
        // Kept as it is on disk and counted among the refused.
        o.unreadable = true;
        o.status = QueuedOrderStatus::failed;
        o.error = QueuedOrderStatus::unreadableError;
        unreadable.insert(o.clientOrderId);
      }
      out.push_back(std::move(o));
    }
    done(st);
    if (rc != SQLITE_DONE) {
      fail("reading the offline queue", db);
      return std::nullopt;
    }
    onDisk = std::move(seen);
    unreadableIds = std::move(unreadable);
    return out;
  }

  QString lastError()
  {
    QMutexLocker lock(&errorLock);
    return error;
  }

  static constexpr int kBusyMs = 5000;
  QString path;
  QThreadPool pool;
  sqlite3* db = nullptr;  // used on the pool's thread only
  // The rows as the last read or commit left them (pool thread only).
  QHash<QString, QueuedOrder> onDisk;
  QSet<QString> unreadableIds;
  QHash<std::string, sqlite3_stmt*> statements;
  QMutex errorLock;
  QString error;
};

QueuedPayload::QueuedPayload()
{
  static const std::shared_ptr<const Json> none = std::make_shared<const Json>();
  json_ = none;
}

QueuedPayload::QueuedPayload(Json json) : json_(std::make_shared<const Json>(std::move(json))) {}

QString QueuedOrderStatus::normalized(const QString& text)
{
  if (text == syncing || text == synced || text == failed) return text;
  return pending;
}

nlohmann::ordered_json QueuedOrder::toSyncBody() const
{
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["client_order_id"] = clientOrderId.toStdString();
  const QDateTime utc = createdAt.toUTC();
  QString captured = utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  captured += QLatin1Char('Z');
  body["captured_at"] = captured.toStdString();
  if (payload.is_object())
    for (auto it = payload.begin(); it != payload.end(); ++it) {
      // The till's own id and instant win; the key keeps its first place.
      if (it.key() == "client_order_id" || it.key() == "captured_at") continue;
      body[it.key()] = it.value();
    }
  return body;
}

QueuedOrder QueuedOrder::withStatus(const QString& newStatus, std::optional<QString> newError) const
{
  QueuedOrder o = *this;
  o.status = newStatus;
  o.error = std::move(newError);
  return o;
}

OfflineOrderStore::OfflineOrderStore(QString path) : path_(std::move(path)), worker_(std::make_shared<Worker>(path_)) {}

OfflineOrderStore::~OfflineOrderStore() = default;

QString OfflineOrderStore::defaultPath()
{
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QString::fromLatin1(kFileName));
}

QCoro::Task<EnqueueResult> OfflineOrderStore::enqueue(QueuedOrder order)
{
  // The frame keeps the worker alive until the write is done.
  std::shared_ptr<Worker> worker = worker_;
  Worker* w = worker.get();
  try {
    // Named first: g++ 12 destroys a capturing lambda written inside the
    // awaited call twice.
    const auto write = [w, order = std::move(order)] { return w->enqueue(order); };
    QFuture<EnqueueResult> done = QtConcurrent::run(&w->pool, write);
    EnqueueResult result = co_await done;
    // Only a sale added now moves the revision (not one already queued).
    if (result.accepted && !result.storageFailed && result.added) {
      bump();
      emit orderAdded();
    }
    co_return result;
  } catch (...) {
    reportCaught(u"queuing a sale offline");
  }
  EnqueueResult failed;
  failed.storageFailed = true;
  co_return failed;
}

QCoro::Task<std::optional<std::vector<QueuedOrder>>> OfflineOrderStore::orders()
{
  std::shared_ptr<Worker> worker = worker_;
  Worker* w = worker.get();
  const auto read = [w] { return w->all(); };
  QFuture<std::optional<std::vector<QueuedOrder>>> done = QtConcurrent::run(&w->pool, read);
  co_return co_await done;
}

QCoro::Task<std::vector<QueuedOrder>> OfflineOrderStore::readAll()
{
  auto all = co_await orders();
  if (!all) co_return std::vector<QueuedOrder>{};
  co_return std::vector<QueuedOrder>(std::move(*all));
}

QCoro::Task<bool> OfflineOrderStore::writeAll(std::vector<QueuedOrder> list, QSet<QString> remove)
{
  std::shared_ptr<Worker> worker = worker_;
  Worker* w = worker.get();
  bool ok = false;
  try {
    const auto write = [w, list = std::move(list), remove = std::move(remove)] { return w->writeAll(list, remove); };
    QFuture<bool> done = QtConcurrent::run(&w->pool, write);
    ok = co_await done;
  } catch (...) {
    reportCaught(u"rewriting the offline queue");
  }
  bump();
  co_return ok;
}

QString OfflineOrderStore::lastError() const { return worker_->lastError(); }

void OfflineOrderStore::bump()
{
  ++revision_;
  emit revisionChanged();
}

bool OfflineOrderStore::legacyBackfillDone(const CacheHelper& prefs)
{
  return prefs.getDataBool(QString::fromLatin1(kBackfillPreference)).value_or(false);
}

void OfflineOrderStore::markLegacyBackfillDone(CacheHelper& prefs)
{
  prefs.putBool(QString::fromLatin1(kBackfillPreference), true);
}

QCoro::Task<int> OfflineOrderStore::keptOrderCount()
{
  std::shared_ptr<Worker> worker = worker_;
  Worker* w = worker.get();
  // A file that cannot be read holds an unknown number of sales: one at
  // least. One that is not there (its folder cannot be made) holds none.
  const auto count = [w] {
    if (!w->open()) return QFileInfo::exists(w->path) ? 1 : 0;
    const std::optional<int> n = w->waiting();
    return n ? *n : 1;
  };
  QFuture<int> done = QtConcurrent::run(&w->pool, count);
  co_return co_await done;
}

}  // namespace vel
