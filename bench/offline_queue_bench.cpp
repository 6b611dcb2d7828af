// The offline queue against what it is built over, in the same run.
//
// BM_OfflineEnqueueWith500Queued: one sale queued while 500 wait, against a
// bare insert of the same row into a plain SQLite file with the same journal
// and sync settings (WAL, synchronous FULL) holding 500 rows. Goal: p95 of
// 20 ms or less (Release); read p95_ms beside bare_p95_ms.
//
// BM_OfflineUpload500: 500 queued sales uploaded by the sync holder and
// their results applied to the queue, against bare POSTs of the same chunk
// bodies through the same client to a fresh fake back end. Goal: ratio of
// 1.5 or less.
#include <QCoroTask>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_main.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/offline_sync/data/batch_sync_remote_ds.h"
#include "features/offline_sync/data/offline_order_store.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"
#include "offline_sync_routes.h"

namespace vbench_offline_queue_bench {

using namespace vel;
using Json = nlohmann::ordered_json;
using SteadyClock = std::chrono::steady_clock;

namespace {

// Used twice: as the depth of the queue while single sales are timed, and as the number of sales
// one upload must report as synced.
constexpr int kQueued = 500;
constexpr char kToken[] = "demo-token-102";

// A sale as the sale screen queues it: a few lines, a shift, a cashier.
QueuedOrder benchSale(const QString& id)
{
  QueuedOrder o;
  // The id is the only part that tells two sales apart, apart from the creation time, and it must
  // not repeat within one queue: the bare table declares it UNIQUE. The callers keep it distinct
  // with a prefix and a running number.
  o.clientOrderId = id;
  Json products = Json::array();
  for (int i = 0; i < 4; ++i)
    products.push_back({{"product_id", std::to_string(10 + i)}, {"price", "12.50"}, {"quantity", 1 + i % 2},
                        {"addons", Json::array()}, {"notes", ""}});
  // The payload is the same for each sale, so every queued row carries the same number of payload
  // bytes.
  o.payload = {{"captured_at", "2026-12-16T09:00:00.000Z"}, {"order_type", "take_away"}, {"method", "cash"},
               {"paymentStatus", "paid"}, {"status", "completed"}, {"shift_id", "7"}, {"cashier_id", "102"},
               {"products", products}};
  o.createdAt = QDateTime::currentDateTime();
  o.storeId = QStringLiteral("1");
  // Agrees with the lines above: quantities 1, 2, 1, 2 make 6 pieces at 12.50, which is 75.
  o.localTotal = Decimal(75);
  return o;
}

// Nearest-rank percentile, with p as a fraction from 0 to 1. The vector is taken by value so that
// sorting leaves the caller's samples in the order they were measured; no samples give 0.
double percentile(std::vector<double> v, double p)
{
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Adding 0.5 before the cast rounds to the closest index. With 200 samples and p = 0.95, 0.95 *
  // 199 + 0.5 = 189.55 picks index 189; with 3 samples and p = 0.50, 1.5 picks index 1, the middle
  // one.
  const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
  return v[i];
}

double msSince(SteadyClock::time_point t0)
{
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count();
}

// A plain SQLite file set up as the queue's, with the same table.
struct BareQueueFile {
  explicit BareQueueFile(const QString& path)
  {
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE q (seq INTEGER PRIMARY KEY AUTOINCREMENT, client_order_id TEXT NOT NULL UNIQUE,"
                 " payload TEXT NOT NULL, created_at TEXT NOT NULL, status TEXT NOT NULL, store_id TEXT,"
                 " local_total TEXT, error TEXT, branch_id TEXT);",
                 nullptr, nullptr, nullptr);
  }
  ~BareQueueFile() { sqlite3_close(db); }
  // Runs outside an explicit transaction, so each call is a commit of its own, and preparing the
  // statement is part of its cost. A client order id already in the table makes it return false.
  bool insert(const QueuedOrder& o)
  {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO q (client_order_id, payload, created_at, status, store_id, local_total) "
                       "VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    const QByteArray id = o.clientOrderId.toUtf8();
    const std::string payload = o.payload.dump();
    const QByteArray created = o.createdAt.toUTC().toString(Qt::ISODateWithMs).toUtf8();
    // SQLITE_TRANSIENT has SQLite copy the bytes during the bind; the literals below live as long
    // as the program, so SQLITE_STATIC spares them the copy.
    sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, payload.data(), int(payload.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, created.constData(), int(created.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 4, "pending", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 5, "1", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 6, "75", -1, SQLITE_STATIC);
    // An INSERT yields no rows, so SQLITE_DONE is its one successful answer; a broken UNIQUE
    // constraint comes back as an error code instead.
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
  }
  void remove(const QString& id)
  {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM q WHERE client_order_id = ?", -1, &st, nullptr);
    const QByteArray bytes = id.toUtf8();
    sqlite3_bind_text(st, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
  }
  sqlite3* db = nullptr;
};

void BM_OfflineEnqueueWith500Queued(benchmark::State& state)
{
  // Declared before both databases so that it is destroyed after them: the directory is removed
  // once their files are closed.
  QTemporaryDir dir;
  OfflineOrderStore store(dir.filePath(QStringLiteral("offline_orders.sqlite")));
  BareQueueFile bare(dir.filePath(QStringLiteral("bare.sqlite")));
  std::vector<QueuedOrder> seed;
  for (int i = 0; i < kQueued; ++i) seed.push_back(benchSale(QStringLiteral("seed-%1").arg(i)));
  QCoro::waitFor(store.writeAll(seed));
  for (const auto& o : seed) bare.insert(o);
  std::vector<double> ours, plain;
  // Runs on across iterations, so an id is not used again even though its sale was removed.
  int n = 0;
  // The benchmark's own time also covers making the sale, both inserts and the removals, so the
  // figures to read are the counters, fed by a separate clock around each insert.
  for (auto _ : state) {
    for (int k = 0; k < 100; ++k, ++n) {
      const QueuedOrder sale = benchSale(QStringLiteral("new-%1").arg(n));
      auto t0 = SteadyClock::now();
      const EnqueueResult r = QCoro::waitFor(store.enqueue(sale));
      ours.push_back(msSince(t0));
      if (!r.accepted) state.SkipWithError("the store refused the sale");
      t0 = SteadyClock::now();
      if (!bare.insert(sale)) state.SkipWithError("the bare insert failed");
      plain.push_back(msSince(t0));
      // Back to 500 waiting, outside the measured part.
      QCoro::waitFor(store.writeAll({}, {sale.clientOrderId}));
      bare.remove(sale.clientOrderId);
    }
  }
  state.counters["p50_ms"] = percentile(ours, 0.50);
  state.counters["p95_ms"] = percentile(ours, 0.95);
  state.counters["bare_p50_ms"] = percentile(plain, 0.50);
  state.counters["bare_p95_ms"] = percentile(plain, 0.95);
  const double bareP95 = percentile(plain, 0.95);
  state.counters["ratio_p95"] = bareP95 > 0 ? percentile(ours, 0.95) / bareP95 : 0;
}

// The least the cubit needs around it: a fixed store id, the same one benchSale puts on its sales,
// and callbacks that do nothing, so they add next to nothing to the timed upload. The preferences
// are borrowed and must outlive this object.
class BenchSyncPorts final : public OfflineSyncPorts {
 public:
  explicit BenchSyncPorts(CacheHelper& prefs) : prefs_(prefs) {}
  std::optional<QString> currentStoreId() override { return QStringLiteral("1"); }
  QCoro::Task<void> attachServerId(QString, QString) override { co_return; }
  void warnTotalsChanged(QString, QString) override {}
  bool arabicApi() override { return false; }
  CacheHelper& prefs() override { return prefs_; }

 private:
  CacheHelper& prefs_;
};

// The till's upload, timed while a chunk is on the wire: what the holder
// adds is the rest.
class TimedRemote final : public BatchSyncRemote {
 public:
  explicit TimedRemote(BatchSyncRemote& inner) : inner_(inner) {}
  QCoro::Task<Result<BatchSyncResponse>> syncBatch(std::vector<QueuedOrder> orders) override;
  QCoro::Task<std::optional<Json>> fetchOrder(QString id) override { return inner_.fetchOrder(std::move(id)); }
  // Summed over all chunks of one upload; a new object per iteration starts it from zero.
  double onWireMs = 0;

 private:
  BatchSyncRemote& inner_;
};

QCoro::Task<Result<BatchSyncResponse>> TimedRemote::syncBatch(std::vector<QueuedOrder> orders)
{
  const auto t0 = SteadyClock::now();
  Result<BatchSyncResponse> r = co_await inner_.syncBatch(std::move(orders));
  // Added whether the chunk succeeded or failed. It covers all the inner call does, including any
  // work around the request itself.
  onWireMs += msSince(t0);
  co_return r;
}

// A fresh back end and a client of its own started on it.
struct BenchPeer {
  // The order matters: the back end must be started before its address is read, and the address
  // must be in the environment before the client is made and initialised. The variable belongs to
  // the whole process, so each new peer overwrites it; the benchmark keeps only one peer alive at
  // a time.
  BenchPeer()
  {
    prefs.initInMemory();
    prefs.putString(QStringLiteral("token"), QString::fromLatin1(kToken));
    prefs.putBool(QString::fromLatin1(OfflineOrderStore::kBackfillPreference), true);
    vtest::installOfflineSyncRoutes(backend);
    backend.seed()["orders"] = Json::array();
    backend.start();
    qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
    http = std::make_unique<HttpHelper>(prefs);
    http->init();
  }
  vtest::FakeBackend backend;
  CacheHelper prefs;
  // A pointer because the client has to wait for the constructor's body; a plain member would be
  // built before the address is set. Being last, it is destroyed before the preferences and the
  // back end.
  std::unique_ptr<HttpHelper> http;
};

void BM_OfflineUpload500(benchmark::State& state)
{
  std::vector<QueuedOrder> sales;
  // The same ids serve each iteration and both sides, which works because each peer starts with an
  // empty order list.
  for (int i = 0; i < kQueued; ++i) sales.push_back(benchSale(QStringLiteral("up-%1").arg(i)));
  std::vector<double> ours, plain, wire;
  for (auto _ : state) {
    {
      BenchPeer peer;
      QTemporaryDir dir;
      auto store = std::make_shared<OfflineOrderStore>(dir.filePath(QStringLiteral("offline_orders.sqlite")));
      QCoro::waitFor(store->writeAll(sales));
      BatchSyncRemoteDs upload{*peer.http};
      TimedRemote remote{upload};
      BenchSyncPorts ports{peer.prefs};
      OfflineSyncCubit cubit(store, remote, ports, nullptr);
      // Start-up completes through the event loop, so events are pumped until the cubit reports it
      // has started; this keeps it out of the timed part.
      cubit.start();
      while (!cubit.started()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
      const auto t0 = SteadyClock::now();
      const SyncOutcome out = QCoro::waitFor(cubit.syncNow());
      ours.push_back(msSince(t0));
      wire.push_back(remote.onWireMs);
      if (out.message || out.synced != kQueued) state.SkipWithError("the upload did not take every sale");
      cubit.close();
    }
    {
      // A second peer, so that the bare POSTs also meet a back end that has not seen these ids.
      BenchPeer peer;
      const auto t0 = SteadyClock::now();
      for (size_t at = 0; at < sales.size(); at += OfflineSyncCubit::kChunkSize) {
        const std::vector<QueuedOrder> chunk(sales.begin() + qsizetype(at),
                                             sales.begin() + qsizetype(std::min(sales.size(), at + 10)));
        HttpCallOptions options;
        options.sendTimeoutMs = BatchSyncRemoteDs::kUploadTimeoutMs;
        options.receiveTimeoutMs = BatchSyncRemoteDs::kUploadTimeoutMs;
        // Each POST is waited for before the next is sent, and building its body counts towards
        // the time.
        const HttpResult r = QCoro::waitFor(peer.http->postDataWithToken(
            QString::fromLatin1(kToken), QStringLiteral("/store/order/batch-sync"),
            BatchSyncRemoteDs::requestBody(chunk), HttpHeaders{}, options));
        if (!r.ok()) state.SkipWithError("a bare POST failed");
      }
      plain.push_back(msSince(t0));
    }
  }
  state.counters["upload_ms"] = percentile(ours, 0.50);
  state.counters["bare_posts_ms"] = percentile(plain, 0.50);
  // Set beside upload_ms, this shows how much of the upload was spent outside the remote calls.
  // Each is a median of its own, so the difference is approximate.
  state.counters["on_wire_ms"] = percentile(wire, 0.50);
  const double bare = percentile(plain, 0.50);
  state.counters["ratio"] = bare > 0 ? percentile(ours, 0.50) / bare : 0;
}

}  // namespace

int run(int argc, char** argv)
{
  // Two iterations of 100 sales give 200 samples for the percentiles.
  benchmark::RegisterBenchmark("BM_OfflineEnqueueWith500Queued", BM_OfflineEnqueueWith500Queued)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(2);
  benchmark::RegisterBenchmark("BM_OfflineUpload500", BM_OfflineUpload500)->Unit(benchmark::kMillisecond)->Iterations(3);
  // Must come before the application object, which picks its platform plugin when constructed. A
  // platform already set in the environment is kept; otherwise no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_offline_queue_bench

// The initialiser is what matters here: it adds this program to the bench list during static
// initialisation, before main runs.
static const bool vbench_offline_queue_bench_added =
    vbench::addProgram("offline_queue_bench", &vbench_offline_queue_bench::run);
