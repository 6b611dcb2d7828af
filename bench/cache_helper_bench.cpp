// CacheHelper against a plain in-memory QHash in the same run:
// - 10,000 reads (answered from memory after init),
// - 1,000 writes, until the last is on disk,
// - a session-end clear over 5,000 keys with a 5 MB offline queue kept.
// Compare each CacheHelper figure with its QHash baseline printed beside it.
#include <QCoreApplication>
#include <QFile>
#include <QFuture>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <variant>

#include "core/helpers/cache_helper.h"
#include "bench_main.h"

namespace vbench_cache_helper_bench {

using vel::CacheHelper;

namespace {

constexpr int kReadKeys = 1000;
constexpr int kReads = 10000;
constexpr int kWrites = 1000;
constexpr int kClearKeys = 5000;

QTemporaryDir& tempDir() {
  static QTemporaryDir dir;
  return dir;
}

QString key(int i) { return QStringLiteral("pref_key_%1").arg(i); }

// The previous run's store closed its file when it went, so each run starts
// from an empty file.
void openFileStore(CacheHelper& prefs) {
  QFile::remove(tempDir().filePath("bench.sqlite"));
  prefs.init(tempDir().filePath("bench.sqlite")).waitForFinished();
}

void BM_Reads_CacheHelper(benchmark::State& state) {
  CacheHelper prefs;
  openFileStore(prefs);
  for (int i = 0; i < kReadKeys; ++i) prefs.putString(key(i), QStringLiteral("value %1").arg(i));
  prefs.putBool("flag", true).waitForFinished();
  QStringList keys;
  for (int i = 0; i < kReads; ++i) keys << key(i % kReadKeys);
  for (auto _ : state) {
    qsizetype total = 0;
    for (int i = 0; i < kReads; ++i) total += prefs.getDataString(keys[i])->size();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kReads);
}

void BM_Reads_QHashBaseline(benchmark::State& state) {
  QHash<QString, CacheHelper::Value> map;
  for (int i = 0; i < kReadKeys; ++i) map.insert(key(i), QStringLiteral("value %1").arg(i));
  QStringList keys;
  for (int i = 0; i < kReads; ++i) keys << key(i % kReadKeys);
  for (auto _ : state) {
    qsizetype total = 0;
    for (int i = 0; i < kReads; ++i) total += std::get<QString>(map.value(keys[i])).size();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kReads);
}

// The call itself (what the UI thread pays) and the time until the last of
// the writes is durable.
void BM_Writes_CacheHelper(benchmark::State& state) {
  CacheHelper prefs;
  openFileStore(prefs);
  int round = 0;
  for (auto _ : state) {
    QFuture<bool> last;
    for (int i = 0; i < kWrites; ++i) last = prefs.putInt(key(i % 200), qint64(round) * kWrites + i);
    last.waitForFinished();
    if (!last.result()) state.SkipWithError("write failed");
    ++round;
  }
  state.SetItemsProcessed(state.iterations() * kWrites);
}

void BM_Writes_QHashBaseline(benchmark::State& state) {
  QHash<QString, CacheHelper::Value> map;
  int round = 0;
  QStringList keys;
  for (int i = 0; i < 200; ++i) keys << key(i);
  for (auto _ : state) {
    for (int i = 0; i < kWrites; ++i) map.insert(key(i % 200), qint64(round) * kWrites + i);
    benchmark::DoNotOptimize(map);
    ++round;
  }
  state.SetItemsProcessed(state.iterations() * kWrites);
}

QString offlineQueue() {
  static const QString queue = [] {
    QString q = QStringLiteral("[");
    while (q.size() < 5 * 1024 * 1024)
      q += QStringLiteral(R"({"client_order_id":"c-%1","total":"12.50","lines":[{"id":1,"q":2}]},)").arg(q.size());
    q += QStringLiteral("{}]");
    return q;
  }();
  return queue;
}

void BM_ClearDataExcept_CacheHelper(benchmark::State& state) {
  CacheHelper prefs;
  openFileStore(prefs);
  const QString queue = offlineQueue();
  prefs.putString("offline_orders_queue_v1", queue).waitForFinished();
  for (auto _ : state) {
    state.PauseTiming();
    QFuture<bool> filled;
    for (int i = 0; i < kClearKeys; ++i) filled = prefs.putString(key(i), QStringLiteral("v"));
    filled.waitForFinished();
    state.ResumeTiming();
    QFuture<bool> cleared = prefs.clearDataExcept();
    cleared.waitForFinished();
    if (!cleared.result() || prefs.getDataString("offline_orders_queue_v1")->size() != queue.size())
      state.SkipWithError("clear failed");
  }
}

void BM_ClearDataExcept_QHashBaseline(benchmark::State& state) {
  QHash<QString, CacheHelper::Value> map;
  map.insert("offline_orders_queue_v1", offlineQueue());
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kClearKeys; ++i) map.insert(key(i), QStringLiteral("v"));
    state.ResumeTiming();
    map.removeIf([](const std::pair<const QString&, CacheHelper::Value&>& e) {
      return !CacheHelper::isKeptOnClear(e.first);
    });
    benchmark::DoNotOptimize(map);
  }
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_Reads_CacheHelper", BM_Reads_CacheHelper)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Reads_QHashBaseline", BM_Reads_QHashBaseline)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Writes_CacheHelper", BM_Writes_CacheHelper)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("BM_Writes_QHashBaseline", BM_Writes_QHashBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("BM_ClearDataExcept_CacheHelper", BM_ClearDataExcept_CacheHelper)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("BM_ClearDataExcept_QHashBaseline", BM_ClearDataExcept_QHashBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
  QCoreApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_cache_helper_bench

static const bool vbench_cache_helper_bench_added = vbench::addProgram("cache_helper_bench", &vbench_cache_helper_bench::run);
