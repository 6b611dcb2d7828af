// A till killed while it queues a sale or while it uploads the queue must
// find every sale it had taken at the next start, and the back end must end
// up with each client order id once. A queue file that another process
// holds is left to it and reported, never taken for an empty queue. The test
// program starts itself again in a child mode (before its own main, as
// tests/features/menu/catalog_crash_test.cpp does) that queues, uploads or
// holds the file, and the parent kills it with SIGKILL.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QCoroTask>
#include <sqlite3.h>

#include <cstdlib>
#include <unistd.h>

#include "auth_routes.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/offline_sync/data/batch_sync_remote_ds.h"
#include "features/offline_sync/data/offline_order_store.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"
#include "memory_prefs.h"
#include "offline_sync_routes.h"
#include "test_support.h"

namespace vel {
namespace {

using CrashJson = nlohmann::ordered_json;

constexpr char kQueueCrashChildEnv[] = "VELMORA_OFFLINE_QUEUE_CRASH_CHILD";
constexpr char kQueueCrashToken[] = "demo-token-102";

QueuedOrder crashSale(const QString& id)
{
  QueuedOrder o;
  o.clientOrderId = id;
  o.payload = {{"order_type", "take_away"},
               {"method", "cash"},
               {"paymentStatus", "paid"},
               {"products", CrashJson::array({{{"product_id", "m1"}, {"price", "10"}, {"quantity", 1}}})}};
  o.createdAt = QDateTime::currentDateTime();
  o.storeId = QStringLiteral("1");
  o.localTotal = Decimal(10);
  return o;
}

class CrashSyncPorts final : public OfflineSyncPorts {
 public:
  explicit CrashSyncPorts(CacheHelper& prefs) : prefs_(prefs) {}
  std::optional<QString> currentStoreId() override { return QStringLiteral("1"); }
  QCoro::Task<void> attachServerId(QString, QString) override { co_return; }
  void warnTotalsChanged(QString, QString) override {}
  bool arabicApi() override { return false; }
  CacheHelper& prefs() override { return prefs_; }

 private:
  CacheHelper& prefs_;
};

void crashChildSay(const QByteArray& line)
{
  const QByteArray out = line + '\n';
  if (::write(STDOUT_FILENO, out.constData(), size_t(out.size())) != out.size()) std::_Exit(6);
}

// Queues sales one after another, telling each one the store accepted.
[[noreturn]] void crashChildEnqueue(const QString& path, const QString& prefix)
{
  OfflineOrderStore store(path);
  for (int n = 0; n < 100000; ++n) {
    const QString id = prefix + QString::number(n);
    const EnqueueResult r = vtest::resultOf([&] { return store.enqueue(crashSale(id)); });
    if (!r.accepted) std::_Exit(4);
    crashChildSay("queued " + id.toUtf8());
  }
  std::_Exit(3);
}

// Uploads the queue through the real upload, then waits to be killed.
[[noreturn]] void crashChildUpload(const QString& path)
{
  vtest::MemoryPrefs prefs;
  prefs.putString(QStringLiteral("token"), QString::fromLatin1(kQueueCrashToken));
  prefs.putBool(QString::fromLatin1(OfflineOrderStore::kBackfillPreference), true);
  HttpHelper http{prefs};
  http.init();
  BatchSyncRemoteDs remote{http};
  CrashSyncPorts ports{prefs};
  OfflineSyncCubit cubit(std::make_shared<OfflineOrderStore>(path), remote, ports, nullptr);
  cubit.start();
  if (!vtest::waitUntil([&] { return cubit.started(); })) std::_Exit(5);
  crashChildSay("started");
  vtest::resultOf([&] { return cubit.syncNow(); }, std::chrono::seconds(600));
  crashChildSay("done");
  for (;;) ::pause();
}

// Holds the file as another process would: opened in exclusive locking, a
// write made, never let go.
[[noreturn]] void crashChildLock(const QString& path)
{
  sqlite3* db = nullptr;
  if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) std::_Exit(4);
  if (sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; CREATE TABLE IF NOT EXISTS held(x); INSERT INTO held VALUES (1);",
                   nullptr, nullptr, nullptr) != SQLITE_OK)
    std::_Exit(5);
  crashChildSay("locked");
  for (;;) ::pause();
}

const bool kQueueCrashIsChild = [] {
  const QString job = qEnvironmentVariable(kQueueCrashChildEnv);
  if (job.isEmpty()) return false;
  static int argc = 1;
  static char name[] = "offline-queue-crash-child";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  const QStringList parts = job.split(QLatin1Char('|'));
  if (parts.value(0) == u"enqueue") crashChildEnqueue(parts.value(1), parts.value(2));
  if (parts.value(0) == u"upload") crashChildUpload(parts.value(1));
  if (parts.value(0) == u"lock") crashChildLock(parts.value(1));
  std::_Exit(7);
}();

// The child in one mode; its lines as they come, read while the event loop
// runs (the parent's fake back end answers the child meanwhile).
class QueueCrashChild {
 public:
  explicit QueueCrashChild(const QString& job)
  {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kQueueCrashChildEnv), job);
    process.setProcessEnvironment(env);
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments({QStringLiteral("--gtest_filter=-*")});
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] { seen += process.readAllStandardOutput(); });
    process.start();
  }
  ~QueueCrashChild()
  {
    if (process.state() != QProcess::NotRunning) kill();
  }
  bool saw(const QByteArray& line, int times = 1, std::chrono::milliseconds within = std::chrono::seconds(60))
  {
    return vtest::waitUntil([&] { return seen.count(line + '\n') >= times; }, within);
  }
  int count(const QByteArray& word) const { return int(seen.count(word)); }
  void kill()
  {
    process.kill();  // SIGKILL: no clean-up, no flush
    process.waitForFinished(30000);
  }
  QStringList queuedIds() const
  {
    QStringList out;
    for (const QByteArray& line : seen.split('\n'))
      if (line.startsWith("queued ")) out << QString::fromUtf8(line.mid(7));
    return out;
  }

  QProcess process;
  QByteArray seen;
};

class OfflineQueueCrashTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_FALSE(kQueueCrashIsChild);
    // The store's catalog holds what the queued sales sold.
    backend.seed()["products"] = nlohmann::ordered_json::parse(R"([{"id": "m1", "price": "10"}])");
    vtest::installAuthRoutes(backend);
    vtest::installOfflineSyncRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QString::fromLatin1(kQueueCrashToken));
    prefs.putBool(QString::fromLatin1(OfflineOrderStore::kBackfillPreference), true);
  }
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  QString path() const { return dir.filePath(QStringLiteral("offline_orders.sqlite")); }
  int onBackEnd(const QString& id)
  {
    int n = 0;
    for (const auto& o : backend.seed()["orders"])
      if (o.value("client_order_id", CrashJson()) == id.toStdString()) ++n;
    return n;
  }
  // A till started again over the file uploads what it finds.
  void uploadAsARestartedTill()
  {
    OfflineSyncCubit cubit(std::make_shared<OfflineOrderStore>(path()), remote, ports, nullptr);
    cubit.start();
    ASSERT_TRUE(vtest::waitUntil([&] { return cubit.started(); }));
    const SyncOutcome out = vtest::resultOf([&] { return cubit.syncNow(); }, std::chrono::seconds(60));
    EXPECT_FALSE(out.message) << out.message.value_or(QString()).toStdString();
    EXPECT_EQ(cubit.state().pendingCount(), 0);
  }

  vtest::FakeBackend backend;
  QTemporaryDir dir;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  BatchSyncRemoteDs remote{http};
  CrashSyncPorts ports{prefs};
};

// Killed at varying moments while it queues: every sale the store had
// accepted is there, every row reads, and the upload after the restart puts
// each on the back end once.
TEST_F(OfflineQueueCrashTest, AKillMidEnqueueLosesNoSale)
{
  QStringList accepted;
  for (int run = 0; run < 6; ++run) {
    const int ticks = 1 + int(QRandomGenerator::global()->bounded(20));
    SCOPED_TRACE(testing::Message() << "run " << run << ", killed after " << ticks << " sales");
    QueueCrashChild child(QStringLiteral("enqueue|%1|r%2-").arg(path()).arg(run));
    ASSERT_TRUE(child.saw("queued r" + QByteArray::number(run) + "-" + QByteArray::number(ticks - 1)))
        << child.process.readAllStandardError().toStdString();
    // Let it get into the next write before the kill.
    vtest::waitUntil([] { return false; }, std::chrono::milliseconds(QRandomGenerator::global()->bounded(5)));
    child.kill();
    EXPECT_EQ(child.process.exitStatus(), QProcess::CrashExit);
    accepted << child.queuedIds();

    OfflineOrderStore reopened(path());
    const auto held = vtest::resultOf([&] { return reopened.orders(); });
    ASSERT_TRUE(held) << reopened.lastError().toStdString();
    QSet<QString> ids;
    for (const auto& o : *held) {
      EXPECT_FALSE(o.unreadable) << o.clientOrderId.toStdString();
      ids.insert(o.clientOrderId);
    }
    for (const QString& id : accepted) EXPECT_TRUE(ids.contains(id)) << "lost " << id.toStdString();
  }
  uploadAsARestartedTill();
  for (const QString& id : accepted) EXPECT_EQ(onBackEnd(id), 1) << id.toStdString();
}

// Killed while the back end holds the answer of an upload it has already
// stored: after the restart the stored chunk comes back as duplicates, the
// rest goes up, and each sale is on the back end once.
TEST_F(OfflineQueueCrashTest, AKillMidUploadLeavesEachSaleOnceOnTheBackEnd)
{
  for (const int stalled : {1, 2, 3}) {
    SCOPED_TRACE(stalled);
    backend.seed()["orders"] = CrashJson::array();
    backend.clearRequests();
    QStringList ids;
    {
      OfflineOrderStore store(path());
      for (int i = 0; i < 25; ++i) {
        ids << QStringLiteral("u%1-%2").arg(stalled).arg(i);
        ASSERT_TRUE(vtest::resultOf([&] { return store.enqueue(crashSale(ids.back())); }).accepted);
      }
    }
    CrashJson faults = CrashJson::array();
    for (int i = 1; i < stalled; ++i) faults.push_back("");
    faults.push_back("stall");
    backend.seed()["batch_sync_faults"] = faults;
    QueueCrashChild child(QStringLiteral("upload|%1").arg(path()));
    ASSERT_TRUE(child.saw("started")) << child.process.readAllStandardError().toStdString();
    ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/order/batch-sync"), stalled, 30000));
    // The stalled chunk is stored on the back end; its answer never comes.
    const size_t storedBy = size_t(std::min(25, 10 * stalled));
    ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed()["orders"].size() == storedBy; }));
    child.kill();
    EXPECT_EQ(child.count("done"), 0);
    backend.releaseHeld();

    uploadAsARestartedTill();
    for (const QString& id : ids) EXPECT_EQ(onBackEnd(id), 1) << id.toStdString();
    OfflineOrderStore after(path());
    EXPECT_TRUE(vtest::resultOf([&] { return after.readAll(); }).empty());
  }
}

// A file another process holds: the till neither reads it as empty nor
// writes into it; once it is let go, the sales in it are all there.
TEST_F(OfflineQueueCrashTest, AFileHeldByAnotherProcessIsReportedNotEmptied)
{
  {
    OfflineOrderStore store(path());
    ASSERT_TRUE(vtest::resultOf([&] { return store.enqueue(crashSale(QStringLiteral("before"))); }).accepted);
  }
  QueueCrashChild locker(QStringLiteral("lock|%1").arg(path()));
  ASSERT_TRUE(locker.saw("locked")) << locker.process.readAllStandardError().toStdString();
  {
    OfflineOrderStore store(path());
    EXPECT_FALSE(vtest::resultOf([&] { return store.orders(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(store.lastError().isEmpty());
    const EnqueueResult r =
        vtest::resultOf([&] { return store.enqueue(crashSale(QStringLiteral("during"))); }, std::chrono::seconds(30));
    EXPECT_FALSE(r.accepted);
    EXPECT_TRUE(r.storageFailed) << "the sale stays in the cart, not in a queue that may be lost";
    EXPECT_GE(vtest::resultOf([&] { return store.keptOrderCount(); }, std::chrono::seconds(30)), 1);
  }
  locker.kill();
  OfflineOrderStore store(path());
  const auto held = vtest::resultOf([&] { return store.orders(); });
  ASSERT_TRUE(held) << store.lastError().toStdString();
  ASSERT_EQ(held->size(), 1u);
  EXPECT_EQ(held->front().clientOrderId, QStringLiteral("before"));
}

}  // namespace
}  // namespace vel
