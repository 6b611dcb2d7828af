// The offline queue on disk: one row a sale, kept across a restart, its
// warning and its limit, and a file that cannot be written reported as such.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>
#include <sqlite3.h>

#include "features/offline_sync/data/batch_sync_remote_ds.h"
#include "features/offline_sync/data/offline_order_store.h"
#include "test_support.h"

namespace vel {
namespace {

QueuedOrder storeSale(const QString& id, const char* total = "12.5")
{
  QueuedOrder o;
  o.clientOrderId = id;
  o.payload = {{"method", "cash"}, {"products", nlohmann::ordered_json::array({{{"product_id", "1"}}})}};
  o.createdAt = QDateTime(QDate(2026, 12, 16), QTime(9, 30, 0, 250), Qt::UTC);
  o.storeId = QStringLiteral("1");
  o.localTotal = Decimal::parse(total);
  return o;
}

// Puts `n` synced-or-not sales straight into the file, in one transaction,
// as a long day offline would have left it.
void storeSeedRows(const QString& path, int n, const char* status = "pending")
{
  {
    OfflineOrderStore store(path);  // makes the table
    vtest::resultOf([&] { return store.keptOrderCount(); });
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO queued_orders (client_order_id, payload, created_at, status) VALUES (?, '{}', "
                     "'2026-12-16T09:00:00.000Z', ?)",
                     -1, &st, nullptr);
  for (int i = 0; i < n; ++i) {
    const QByteArray id = "seed-" + QByteArray::number(i) + "-" + status;
    sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, status, -1, SQLITE_STATIC);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

class OfflineOrderStoreTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path() const { return dir.filePath(QStringLiteral("queue/offline_orders.sqlite")); }
  EnqueueResult enqueue(OfflineOrderStore& store, QueuedOrder o)
  {
    return vtest::resultOf([&] { return store.enqueue(o); });
  }
};

TEST_F(OfflineOrderStoreTest, ASaleIsKeptOnceAndSurvivesARestart)
{
  {
    OfflineOrderStore store(path());
    const EnqueueResult first = enqueue(store, storeSale("a"));
    EXPECT_TRUE(first.accepted);
    EXPECT_EQ(first.queued, 1);
    EXPECT_FALSE(first.warn || first.storageFailed);
    // The same client id again (a retry of the same sale): accepted, unchanged.
    const EnqueueResult again = enqueue(store, storeSale("a", "99"));
    EXPECT_TRUE(again.accepted);
    EXPECT_EQ(again.queued, 1);
    EXPECT_TRUE(enqueue(store, storeSale("b")).accepted);
  }
  OfflineOrderStore reopened(path());
  const auto held = vtest::resultOf([&] { return reopened.orders(); });
  ASSERT_TRUE(held);
  ASSERT_EQ(held->size(), 2u);
  EXPECT_EQ(held->at(0), storeSale("a")) << "the first body, not the retry's";
  EXPECT_EQ(held->at(1).clientOrderId, QStringLiteral("b"));
  EXPECT_EQ(vtest::resultOf([&] { return reopened.keptOrderCount(); }), 2);
}

// Synced rows do not count against the queue.
TEST_F(OfflineOrderStoreTest, WarningAndLimitCountTheSalesStillWaiting)
{
  struct Case {
    int waiting;
    int synced;
    bool accepted;
    int queued;
    bool warn;
  };
  const Case cases[] = {
      {3'998, 0, true, 3'999, false},
      {3'999, 0, true, 4'000, true},  // the 4,000th tells the count
      {19'999, 0, true, 20'000, true},
      {20'000, 0, false, 20'000, true},  // the 20,001st is refused
      {19'999, 50, true, 20'000, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waiting);
    const QString file = dir.filePath(QStringLiteral("limits-%1.sqlite").arg(n++));
    storeSeedRows(file, c.waiting);
    if (c.synced) storeSeedRows(file, c.synced, "synced");
    OfflineOrderStore store(file);
    const EnqueueResult r = enqueue(store, storeSale("new"));
    EXPECT_EQ(r.accepted, c.accepted);
    EXPECT_EQ(r.queued, c.queued);
    EXPECT_EQ(r.warn, c.warn);
    EXPECT_FALSE(r.storageFailed);
  }
}

TEST_F(OfflineOrderStoreTest, AFileThatCannotBeWrittenIsAStorageFailure)
{
  // A plain file where the store's folder should be.
  QFile blocker(dir.filePath(QStringLiteral("blocked")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  OfflineOrderStore store(dir.filePath(QStringLiteral("blocked/offline_orders.sqlite")));
  const EnqueueResult r = enqueue(store, storeSale("a"));
  EXPECT_FALSE(r.accepted);
  EXPECT_TRUE(r.storageFailed);
  EXPECT_FALSE(vtest::resultOf([&] { return store.orders(); }));
  EXPECT_EQ(vtest::resultOf([&] { return store.keptOrderCount(); }), 0);
}

std::vector<QString> storeIds(const std::vector<QueuedOrder>& list)
{
  std::vector<QString> out;
  for (const auto& o : list) out.push_back(o.clientOrderId);
  return out;
}

// writeAll replaces in place, keeps what it was not told about, appends the
// new and drops the removed; each call moves the revision on, and a sale
// already queued does not.
TEST_F(OfflineOrderStoreTest, WriteAllMergesByClientIdAndMovesTheRevision)
{
  OfflineOrderStore store(path());
  int revisions = 0;
  QObject::connect(&store, &OfflineOrderStore::revisionChanged, [&] { ++revisions; });
  for (const char* id : {"A", "B", "C"}) enqueue(store, storeSale(QString::fromLatin1(id)));
  EXPECT_EQ(store.revision(), 3);
  enqueue(store, storeSale("A"));
  EXPECT_EQ(store.revision(), 3) << "a sale queued already changes nothing";

  QueuedOrder a2 = storeSale("A").withStatus(QueuedOrderStatus::failed, QStringLiteral("out_of_stock"));
  ASSERT_TRUE(vtest::resultOf([&] { return store.writeAll({a2}, {QStringLiteral("B")}); }));
  auto held = vtest::resultOf([&] { return store.readAll(); });
  EXPECT_EQ(storeIds(held), (std::vector<QString>{"A", "C"}));
  EXPECT_EQ(held[0].status, QueuedOrderStatus::failed);
  EXPECT_EQ(held[0].error, QStringLiteral("out_of_stock"));

  QueuedOrder d = storeSale("D");
  d.storeId.reset();
  ASSERT_TRUE(vtest::resultOf([&] { return store.writeAll({d}); }));
  held = vtest::resultOf([&] { return store.readAll(); });
  EXPECT_EQ(storeIds(held), (std::vector<QString>{"A", "C", "D"}));
  EXPECT_FALSE(held[2].storeId) << "a store-less sale stays store-less";
  EXPECT_EQ(store.revision(), 5);
  EXPECT_EQ(revisions, 5);

  // The last of the queue removed: nothing waits.
  ASSERT_TRUE(vtest::resultOf([&] {
    return store.writeAll({}, {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")});
  }));
  EXPECT_TRUE(vtest::resultOf([&] { return store.readAll(); }).empty());
  EXPECT_EQ(vtest::resultOf([&] { return store.keptOrderCount(); }), 0);
}

// A chunk on its way when the till stopped is pending after a restart;
// synced and failed stay what they were, and the error is kept.
TEST_F(OfflineOrderStoreTest, SyncingSalesArePendingAgainAfterARestart)
{
  {
    OfflineOrderStore store(path());
    for (const char* id : {"s", "y", "f"}) enqueue(store, storeSale(QString::fromLatin1(id)));
    std::vector<QueuedOrder> changed = {storeSale("s").withStatus(QueuedOrderStatus::syncing, QStringLiteral("x")),
                                        storeSale("y").withStatus(QueuedOrderStatus::synced, std::nullopt),
                                        storeSale("f").withStatus(QueuedOrderStatus::failed, QStringLiteral("e"))};
    ASSERT_TRUE(vtest::resultOf([&] { return store.writeAll(changed); }));
    EXPECT_EQ(vtest::resultOf([&] { return store.readAll(); })[0].status, QueuedOrderStatus::syncing);
  }
  OfflineOrderStore reopened(path());
  const auto held = vtest::resultOf([&] { return reopened.readAll(); });
  ASSERT_EQ(held.size(), 3u);
  EXPECT_EQ(held[0].status, QueuedOrderStatus::pending);
  EXPECT_EQ(held[0].error, QStringLiteral("x"));
  EXPECT_EQ(held[1].status, QueuedOrderStatus::synced);
  EXPECT_EQ(held[2].status, QueuedOrderStatus::failed);
  EXPECT_EQ(vtest::resultOf([&] { return reopened.keptOrderCount(); }), 2);
}

// The upload form: the till's id and UTC instant first, the payload after in
// its own order, a payload key of either name keeping its place.
TEST_F(OfflineOrderStoreTest, TheSyncBodyLeadsWithTheClientIdAndTheInstant)
{
  QueuedOrder o = storeSale("c-1");
  o.createdAt = QDateTime(QDate(2026, 12, 16), QTime(12, 30, 0, 250), QTimeZone(3 * 3600));
  o.payload = {{"shift_id", "9"}, {"captured_at", "stale"}, {"method", "cash"}};
  const auto body = o.toSyncBody();
  EXPECT_EQ(body.dump(),
            R"({"client_order_id":"c-1","captured_at":"2026-12-16T09:30:00.250Z","shift_id":"9","method":"cash"})");
}

}  // namespace
}  // namespace vel

namespace vel {
namespace {

// Writes rows straight into the file as another version, a bad disk or a
// hand edit may have left them.
struct RawQueueRow {
  const char* id;
  const char* payload;
  const char* createdAt = "2026-12-16T09:00:00.000Z";
  const char* status = "pending";
  const char* storeId = "1";
  const char* localTotal = nullptr;
};

void storeRawRows(const QString& path, const std::vector<RawQueueRow>& rows)
{
  {
    OfflineOrderStore store(path);  // makes the table
    vtest::resultOf([&] { return store.keptOrderCount(); });
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "INSERT INTO queued_orders (client_order_id, payload, created_at, status, store_id, "
                               "local_total) VALUES (?, ?, ?, ?, ?, ?)",
                               -1, &st, nullptr),
            SQLITE_OK);
  for (const RawQueueRow& r : rows) {
    sqlite3_bind_text(st, 1, r.id, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, r.payload, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, r.createdAt, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 4, r.status, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 5, r.storeId, -1, SQLITE_STATIC);
    if (r.localTotal) sqlite3_bind_text(st, 6, r.localTotal, -1, SQLITE_STATIC);
    else sqlite3_bind_null(st, 6);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// The payload column of a row as it is on disk.
QByteArray storedPayloadOf(const QString& path, const char* id)
{
  sqlite3* db = nullptr;
  if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) return {};
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT payload FROM queued_orders WHERE client_order_id = ?", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, id, -1, SQLITE_STATIC);
  QByteArray out;
  if (sqlite3_step(st) == SQLITE_ROW)
    out = QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

class OfflineOrderStoreBadInputTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path() const { return dir.filePath(QStringLiteral("offline_orders.sqlite")); }
};

// A payload that is not an object is kept byte for byte, counted as refused
// and left out of every upload and every rewrite; the other odd values read
// as the defaults, and none of them is a reason to drop a sale.
TEST_F(OfflineOrderStoreBadInputTest, OddRowsAreKeptAndReadWithTheDefaults)
{
  storeRawRows(path(), {{"cut", "{"},
                        {"list", "[]"},
                        {"number", "5"},
                        {"abc", R"({"method":"cash"})", "2026-12-16T09:00:00.000Z", "pending", "1", "abc"},
                        {"soon", R"({"method":"cash"})", "soon"},
                        {"loud", R"({"method":"cash"})", "2026-12-16T09:00:00.000Z", "SYNCED"},
                        {"blank", R"({"method":"cash"})", "2026-12-16T09:00:00.000Z", "pending", ""}});
  OfflineOrderStore store(path());
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  auto held = vtest::resultOf([&] { return store.orders(); });
  ASSERT_TRUE(held);
  ASSERT_EQ(held->size(), 7u);
  QHash<QString, QueuedOrder> byId;
  for (const auto& o : *held) byId.insert(o.clientOrderId, o);

  for (const char* id : {"cut", "list", "number"}) {
    SCOPED_TRACE(id);
    const QueuedOrder& o = byId[QString::fromLatin1(id)];
    EXPECT_TRUE(o.unreadable);
    EXPECT_EQ(o.status, QueuedOrderStatus::failed);
    EXPECT_EQ(o.error, QueuedOrderStatus::unreadableError);
  }
  EXPECT_FALSE(byId["abc"].unreadable);
  EXPECT_FALSE(byId["abc"].localTotal) << "a total that is not a number is no total";
  // An unreadable time is the time of reading, so the upload never carries
  // a bare "Z".
  EXPECT_GE(byId["soon"].createdAt, before);
  const std::string captured = byId["soon"].toSyncBody()["captured_at"].get<std::string>();
  EXPECT_TRUE(QDateTime::fromString(QString::fromStdString(captured), Qt::ISODateWithMs).isValid()) << captured;
  EXPECT_EQ(byId["loud"].status, QueuedOrderStatus::pending) << "the words are lower-case; others are pending";
  EXPECT_FALSE(byId["blank"].storeId) << "a blank store id names no store";

  // The whole list written back, even with the unreadable ones changed in
  // the caller's copy: their rows stay as they were.
  std::vector<QueuedOrder> changed = *held;
  for (auto& o : changed) {
    o.status = QueuedOrderStatus::syncing;
    o.payload = {{"method", "card"}};
  }
  ASSERT_TRUE(vtest::resultOf([&] { return store.writeAll(changed); }));
  EXPECT_EQ(storedPayloadOf(path(), "cut"), QByteArray("{"));
  EXPECT_EQ(storedPayloadOf(path(), "list"), QByteArray("[]"));
  EXPECT_EQ(storedPayloadOf(path(), "number"), QByteArray("5"));
  EXPECT_EQ(storedPayloadOf(path(), "abc"), QByteArray(R"({"method":"card"})"));

  const auto body = BatchSyncRemoteDs::requestBody(*held);
  ASSERT_EQ(body["orders"].size(), 4u) << "the unreadable three are never sent";
  for (const auto& o : body["orders"]) EXPECT_NE(o["client_order_id"], "cut");

  // Read again in a new process, they are what they were.
  OfflineOrderStore reopened(path());
  const auto again = vtest::resultOf([&] { return reopened.readAll(); });
  ASSERT_EQ(again.size(), 7u);
  EXPECT_TRUE(again[0].unreadable);
  EXPECT_EQ(vtest::resultOf([&] { return reopened.keptOrderCount(); }), 7);
}

// A file that is not a queue is never opened as one: nothing is written
// into it, every call says so, and the count is not zero.
TEST_F(OfflineOrderStoreBadInputTest, AFileOfRandomBytesIsLeftAsItIs)
{
  QByteArray noise(4096, '\0');
  for (auto& c : noise) c = char(QRandomGenerator::global()->bounded(256));
  noise.replace(0, 16, "not a database!!");
  {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(noise);
  }
  OfflineOrderStore store(path());
  EXPECT_FALSE(vtest::resultOf([&] { return store.orders(); }));
  EXPECT_FALSE(store.lastError().isEmpty());
  const EnqueueResult r = vtest::resultOf([&] { return store.enqueue(storeSale("a")); });
  EXPECT_FALSE(r.accepted);
  EXPECT_TRUE(r.storageFailed);
  EXPECT_FALSE(vtest::resultOf([&] { return store.writeAll({storeSale("b")}); }));
  EXPECT_EQ(vtest::resultOf([&] { return store.keptOrderCount(); }), 1) << "unknown, never nothing";
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), noise);
}

// The branch a sale was sold in is kept with it.
TEST_F(OfflineOrderStoreBadInputTest, TheBranchOfASaleIsKept)
{
  {
    OfflineOrderStore store(path());
    QueuedOrder a = storeSale("a");
    a.branchId = QStringLiteral("11");
    vtest::resultOf([&] { return store.enqueue(a); });
    vtest::resultOf([&] { return store.enqueue(storeSale("none")); });
  }
  OfflineOrderStore reopened(path());
  const auto held = vtest::resultOf([&] { return reopened.readAll(); });
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].branchId, QStringLiteral("11"));
  EXPECT_FALSE(held[1].branchId);
}

}  // namespace
}  // namespace vel
