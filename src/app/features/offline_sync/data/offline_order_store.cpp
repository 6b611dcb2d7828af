#include "features/offline_sync/data/offline_order_store.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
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
    if (db) sqlite3_close(db);
  }

  // Opens the file once; a failed open is tried again on the next call.
  bool open()
  {
    if (db) return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = path.toUtf8();
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(name.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      if (handle) sqlite3_close(handle);
      return false;
    }
    sqlite3_busy_timeout(handle, 5000);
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
      sqlite3_close(handle);
      return false;
    }
    // Files written before the upload kept errors lack the column; adding it
    // to a file that has it fails harmlessly.
    sqlite3_exec(handle, "ALTER TABLE queued_orders ADD COLUMN error TEXT", nullptr, nullptr, nullptr);
    // A chunk on its way when the till stopped never got its answer.
    if (sqlite3_exec(handle, "UPDATE queued_orders SET status = 'pending' WHERE status = 'syncing'", nullptr,
                     nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close(handle);
      return false;
    }
    db = handle;
    return true;
  }

  std::optional<int> waiting()
  {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM queued_orders WHERE status <> 'synced'", -1, &st, nullptr) !=
        SQLITE_OK)
      return std::nullopt;
    std::optional<int> n;
    if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
  }

  std::optional<bool> holds(const QByteArray& clientId)
  {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM queued_orders WHERE client_order_id = ?", -1, &st, nullptr) != SQLITE_OK)
      return std::nullopt;
    sqlite3_bind_text(st, 1, clientId.constData(), int(clientId.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    return std::nullopt;
  }

  bool insert(const QueuedOrder& o)
  {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO queued_orders (client_order_id, payload, created_at, status, store_id, "
                           "local_total, error) VALUES (?, ?, ?, ?, ?, ?, ?)",
                           -1, &st, nullptr) != SQLITE_OK)
      return false;
    const QByteArray id = o.clientOrderId.toUtf8();
    const std::string payload = o.payload.dump();
    const QByteArray created = o.createdAt.toUTC().toString(Qt::ISODateWithMs).toUtf8();
    const QByteArray status = o.status.toUtf8();
    const QByteArray store = o.storeId.value_or(QString()).toUtf8();
    const std::string total = o.localTotal ? o.localTotal->toStdString() : std::string();
    sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, payload.data(), int(payload.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 3, created.constData(), int(created.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 4, status.constData(), int(status.size()), SQLITE_STATIC);
    if (o.storeId) sqlite3_bind_text(st, 5, store.constData(), int(store.size()), SQLITE_STATIC);
    else sqlite3_bind_null(st, 5);
    if (o.localTotal) sqlite3_bind_text(st, 6, total.data(), int(total.size()), SQLITE_STATIC);
    else sqlite3_bind_null(st, 6);
    const QByteArray error = o.error.value_or(QString()).toUtf8();
    if (o.error) sqlite3_bind_text(st, 7, error.constData(), int(error.size()), SQLITE_STATIC);
    else sqlite3_bind_null(st, 7);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
  }

  // The row keeps its place in the queue (its seq); everything else is the
  // caller's copy.
  bool update(const QueuedOrder& o)
  {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "UPDATE queued_orders SET payload = ?, created_at = ?, status = ?, store_id = ?, "
                           "local_total = ?, error = ? WHERE client_order_id = ?",
                           -1, &st, nullptr) != SQLITE_OK)
      return false;
    const std::string payload = o.payload.dump();
    const QByteArray created = o.createdAt.toUTC().toString(Qt::ISODateWithMs).toUtf8();
    const QByteArray status = QueuedOrderStatus::normalized(o.status).toUtf8();
    const QByteArray store = o.storeId.value_or(QString()).toUtf8();
    const std::string total = o.localTotal ? o.localTotal->toStdString() : std::string();
    const QByteArray error = o.error.value_or(QString()).toUtf8();
    const QByteArray id = o.clientOrderId.toUtf8();
    sqlite3_bind_text(st, 1, payload.data(), int(payload.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, created.constData(), int(created.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 3, status.constData(), int(status.size()), SQLITE_STATIC);
    if (o.storeId) sqlite3_bind_text(st, 4, store.constData(), int(store.size()), SQLITE_STATIC);
    else sqlite3_bind_null(st, 4);
    if (o.localTotal) sqlite3_bind_text(st, 5, total.data(), int(total.size()), SQLITE_STATIC);
    else sqlite3_bind_null(st, 5);
    if (o.error) sqlite3_bind_text(st, 6, error.constData(), int(error.size()), SQLITE_STATIC);
    else sqlite3_bind_null(st, 6);
    sqlite3_bind_text(st, 7, id.constData(), int(id.size()), SQLITE_STATIC);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
  }

  bool erase(const QString& clientId)
  {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "DELETE FROM queued_orders WHERE client_order_id = ?", -1, &st, nullptr) != SQLITE_OK)
      return false;
    const QByteArray id = clientId.toUtf8();
    sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_STATIC);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
  }

  // One transaction: the queue on disk is the old one or the new one.
  bool writeAll(const std::vector<QueuedOrder>& orders, const QSet<QString>& remove)
  {
    if (!open()) return false;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    for (const QString& id : remove) ok = ok && erase(id);
    // A later copy of the same id wins, at the place of the first.
    std::vector<const QueuedOrder*> latest;
    QHash<QString, size_t> at;
    for (const auto& o : orders) {
      if (remove.contains(o.clientOrderId)) continue;
      if (const auto it = at.constFind(o.clientOrderId); it != at.cend()) {
        latest[*it] = &o;
        continue;
      }
      at.insert(o.clientOrderId, latest.size());
      latest.push_back(&o);
    }
    for (const QueuedOrder* o : latest) {
      if (!ok) break;
      const auto known = holds(o->clientOrderId.toUtf8());
      if (!known) ok = false;
      else if (*known) ok = update(*o);
      else {
        QueuedOrder fresh = *o;
        fresh.status = QueuedOrderStatus::normalized(fresh.status);
        ok = insert(fresh);
      }
    }
    if (!ok || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    return true;
  }

  EnqueueResult enqueue(const QueuedOrder& order)
  {
    EnqueueResult out;
    out.storageFailed = true;
    if (!open()) return out;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return out;
    const auto rollback = [this] { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); };
    const auto known = holds(order.clientOrderId.toUtf8());
    const auto before = waiting();
    if (!known || !before) {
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
      rollback();
      out.storageFailed = true;
      out.queued = *before;
      return out;
    }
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
    if (sqlite3_prepare_v2(db,
                           "SELECT client_order_id, payload, created_at, status, store_id, local_total, error "
                           "FROM queued_orders ORDER BY seq",
                           -1, &st, nullptr) != SQLITE_OK)
      return std::nullopt;
    const auto text = [st](int col) {
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                               sqlite3_column_bytes(st, col));
    };
    std::vector<QueuedOrder> out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      QueuedOrder o;
      o.clientOrderId = text(0);
      o.payload = nlohmann::ordered_json::parse(text(1).toStdString(), nullptr, false);
      o.createdAt = QDateTime::fromString(text(2), Qt::ISODateWithMs);
      o.status = QueuedOrderStatus::normalized(text(3));
      if (sqlite3_column_type(st, 4) != SQLITE_NULL) o.storeId = text(4);
      if (sqlite3_column_type(st, 5) != SQLITE_NULL) o.localTotal = Decimal::parse(text(5));
      if (sqlite3_column_type(st, 6) != SQLITE_NULL) o.error = text(6);
      out.push_back(std::move(o));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return std::nullopt;
    return out;
  }

  QString path;
  QThreadPool pool;
  sqlite3* db = nullptr;  // used on the pool's thread only
};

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
    if (result.accepted && !result.storageFailed && result.added) bump();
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
  const auto count = [w] { return w->open() ? w->waiting().value_or(0) : 0; };
  QFuture<int> done = QtConcurrent::run(&w->pool, count);
  co_return co_await done;
}

}  // namespace vel
