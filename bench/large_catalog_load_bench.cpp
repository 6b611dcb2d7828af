// The large catalog's file work at 50,000 synthetic rows, each beside a plain baseline measured in the same run:
// - the end of a full pass: replaying the full-sync log, building the state
//   and compacting it into the snapshot, against parsing the log's lines as
//   JSON and nothing more ("x_parse");
// - a cold load: the snapshot and a short delta log read into a state,
//   against parsing the same rows as one JSON document, the earlier
//   snapshot form ("x_parse"); at 200,000 rows too when VELMORA_BENCH_LARGE
//   is set (so are the full pass and the resident memory);
// - memory: the process's resident growth per row across a cold load, beside
//   the bytes per row of the JSON form;
// - the UI thread's share of a load through the service: the longest time
//   the event loop went without running ("ui_stall_ms", wall clock, and
//   "ui_cpu_ms", the UI thread's own CPU time in that longest stretch; goal
//   at most 16 ms) while the worker did the rest, and the whole load
//   ("wall_ms");
// - a first sync end to end through the fake back end, for orientation.
#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <malloc.h>
#include <map>
#include <unistd.h>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "large_catalog_routes.h"
#include "features/menu/data/large/large_catalog.h"
#include "features/menu/data/large/large_catalog_files.h"
#include "synthetic_catalog.h"
#include "bench_main.h"

namespace vbench_large_catalog_load_bench {

using namespace vel;
using json = nlohmann::ordered_json;


// Figures mean something only from an optimised build; an unoptimised one
// (the CI's check build, which only proves the benchmark runs) uses a tenth
// of the rows so the run stays short.
#ifdef __OPTIMIZE__
constexpr int kRows50k = 50000;
#else
constexpr int kRows50k = 5000;
#endif
namespace {

constexpr int kPage = 2000;

// The files of the runs: a fresh temporary folder, or VELMORA_BENCH_DIR
// when set, where a second run finds the files of the first and so measures
// a cold load that is truly the first work of its process.
struct BenchFolder {
  QString root;
  QString path() const { return root; }
  QString filePath(const QString& name) const { return QDir(root).filePath(name); }
};

const BenchFolder& benchDir()
{
  static QTemporaryDir temporary;
  static const BenchFolder folder = [] {
    const QString kept = qEnvironmentVariable("VELMORA_BENCH_DIR");
    if (kept.isEmpty()) return BenchFolder{temporary.path()};
    QDir().mkpath(kept);
    return BenchFolder{kept};
  }();
  return folder;
}

QByteArray readFile(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QString scopeFor(int rows) { return QStringLiteral("bench|%1").arg(rows); }

// The full-sync log of a catalog of `rows` synthetic rows, as the pages of a
// full pass leave it; made once per size.
const QByteArray& fullLogOf(int rows)
{
  static std::map<int, QByteArray> logs;
  auto& log = logs[rows];
  if (log.isEmpty()) {
    const QString path = benchDir().filePath(QStringLiteral("make-%1.full").arg(rows));
    for (int first = 0; first < rows; first += kPage) {
      json data = {{"v", 2},
                   {"epoch", 1},
                   {"img_base", vtest::SyntheticCatalog::kImageBase},
                   {"products", vtest::SyntheticCatalog::page(first, std::min(kPage, rows - first))},
                   {"has_more", first + kPage < rows},
                   {"next_cursor", "c" + std::to_string(first + kPage)}};
      ingestLargePage({QByteArray::fromStdString(json{{"data", data}}.dump()), path, std::nullopt, first == 0});
    }
    log = readFile(path);
  }
  return log;
}

// Snapshot and a 10-line delta log of `rows` rows in the files of its scope.
LargeCatalogFiles loadFilesOf(int rows)
{
  const LargeCatalogFiles files = largeCatalogFiles(scopeFor(rows), benchDir().path());
  if (!QFile::exists(files.snapshot)) {
    writeFile(files.fullLog, fullLogOf(rows));
    finishLarge({files, LargeFinishMode::full});
    QByteArray delta;
    for (int i = 0; i < 10; ++i)
      delta += encodeLargeLogLine(1, QStringLiteral("d%1").arg(i), std::nullopt,
                                  vtest::SyntheticCatalog::page(i * 50, 50, 2));
    writeFile(files.deltaLog, delta);
  }
  return files;
}

// CPU time of the calling thread: unlike a wall-clock gap it does not count
// the time another process held the core.
double threadCpuMs()
{
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

template <typename F>
double secondsOf(F&& f)
{
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_FullPassFinish(benchmark::State& state)
{
  const int rows = int(state.range(0));
  const QByteArray& log = fullLogOf(rows);
  const LargeCatalogFiles files = largeCatalogFiles(QStringLiteral("full|%1").arg(rows), benchDir().path());
  const auto parseLines = [&] {
    for (const QByteArray& line : log.split('\n'))
      if (!line.isEmpty()) benchmark::DoNotOptimize(json::parse(line.constData(), line.constData() + line.size()));
  };
  // The first run pays for the process's first touch of that much memory;
  // it is reported apart ("first_ms") and the timed runs are the later ones.
  writeFile(files.fullLog, log);
  const double first = secondsOf([&] { finishLarge({files, LargeFinishMode::full}); });
  parseLines();
  const double parse = secondsOf(parseLines);
  double total = 0;
  double shown = 0;
  double compaction = 0;
  for (auto _ : state) {
    state.PauseTiming();
    writeFile(files.fullLog, log);
    state.ResumeTiming();
    LargeFinished done;
    const double prepare = secondsOf([&] { done = prepareLarge({files, LargeFinishMode::full}); });
    if (!done.loaded || done.loaded->state->size() != rows || !done.compaction)
      state.SkipWithError("full pass did not build the catalog");
    const double compact = secondsOf([&] { compactLargeState(*done.compaction, *done.loaded->state); });
    shown += prepare;
    compaction += compact;
    total += prepare + compact;
    if (QFile::exists(files.fullLog)) state.SkipWithError("the full-sync log was not folded in");
  }
  // What the cashier waits for before the new catalog shows, and the
  // snapshot rewrite the sync then waits for on the worker.
  state.counters["shown_ms"] = shown / double(state.iterations()) * 1000;
  state.counters["compact_ms"] = compaction / double(state.iterations()) * 1000;
  state.counters["x_parse"] = total / double(state.iterations()) / parse;
  state.counters["first_ms"] = first * 1000;
  state.SetItemsProcessed(state.iterations() * rows);
}

// The same rows in the earlier JSON snapshot form: what a plain load parses.
const QByteArray& jsonSnapshotOf(int rows)
{
  static std::map<int, QByteArray> texts;
  auto& text = texts[rows];
  if (text.isEmpty()) {
    const auto loaded = finishLarge({loadFilesOf(rows), LargeFinishMode::load});
    text = encodeLargeSnapshot(*loaded->state, QString(), loaded->epoch, loaded->cursor);
  }
  return text;
}

size_t residentBytes()
{
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = f.readAll().split(' ');
  return fields.size() > 1 ? size_t(fields[1].toULongLong()) * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

// What a loaded catalog costs the till: the process's resident growth
// across a cold load ("rss_bytes_per_row"; goal at most 600), beside the
// bytes its containers hold ("held_bytes_per_row") and, as the plain
// baseline, the bytes per row of the rows in the earlier JSON snapshot form
// ("json_bytes_per_row").
void BM_ResidentPerRow(benchmark::State& state)
{
  const int rows = int(state.range(0));
  const LargeCatalogFiles files = loadFilesOf(rows);
  const double jsonBytes = double(jsonSnapshotOf(rows).size());
  malloc_trim(0);
  double rss = 0;
  double held = 0;
  for (auto _ : state) {
    const size_t before = residentBytes();
    auto loaded = finishLarge({files, LargeFinishMode::load});
    malloc_trim(0);
    const size_t after = residentBytes();
    if (!loaded || loaded->state->size() != rows) state.SkipWithError("load did not build the catalog");
    rss = double(after - before) / rows;
    held = double(loaded->state->bytesHeld()) / rows;
    loaded.reset();
    malloc_trim(0);
  }
  state.counters["rss_bytes_per_row"] = rss;
  state.counters["held_bytes_per_row"] = held;
  state.counters["json_bytes_per_row"] = jsonBytes / rows;
}

void BM_ColdLoad(benchmark::State& state)
{
  const int rows = int(state.range(0));
  const LargeCatalogFiles files = loadFilesOf(rows);
  const QByteArray snapshot = readFile(files.snapshot);
  const double first = secondsOf([&] { finishLarge({files, LargeFinishMode::load}); });
  // The plain baseline: the same rows parsed as one JSON document.
  const QByteArray& text = jsonSnapshotOf(rows);
  benchmark::DoNotOptimize(json::parse(text.constData()));
  const double parse = secondsOf([&] { benchmark::DoNotOptimize(json::parse(text.constData())); });
  double total = 0;
  for (auto _ : state) {
    total += secondsOf([&] {
      const auto loaded = finishLarge({files, LargeFinishMode::load});
      if (!loaded || loaded->state->size() != rows) state.SkipWithError("load did not build the catalog");
      benchmark::DoNotOptimize(loaded);
    });
  }
  state.counters["x_parse"] = total / double(state.iterations()) / parse;
  state.counters["first_ms"] = first * 1000;
  state.counters["snapshot_MiB"] = double(snapshot.size()) / (1024.0 * 1024.0);
  state.SetItemsProcessed(state.iterations() * rows);
}

// Where a cold load and a compaction spend their time, step by step (ms).
void BM_LoadSteps(benchmark::State& state)
{
  const int rows = int(state.range(0));
  const LargeCatalogFiles files = loadFilesOf(rows);
  const QByteArray snapshot = readFile(files.snapshot);
  const QByteArray& text = jsonSnapshotOf(rows);
  CacheHelper prefs;
  prefs.initInMemory();
  HttpHelper http{prefs};
  for (auto _ : state) {
    json doc;
    const double parse = secondsOf([&] { doc = json::parse(text.constData()); });
    std::vector<CompactProduct> list;
    const double feed = secondsOf([&] {
      for (const json& r : doc["rows"]) list.push_back(*CompactProduct::fromFeed(r, QString()));
    });
    std::optional<LargePackedSnapshot> packed;
    const double read = secondsOf([&] { packed = readLargeSnapshot(snapshot); });
    std::shared_ptr<const CatalogState> st;
    const double build = secondsOf([&] { st = CatalogState::build(std::move(list)); });
    const double index = secondsOf([&] { benchmark::DoNotOptimize(CatalogState::fromTable(std::move(packed->table))); });
    const double encode =
        secondsOf([&] { benchmark::DoNotOptimize(encodeLargePackedSnapshot(*st, "", 1, QString("c"))); });
    LargeCatalogReads reads{http};
    const double set = secondsOf([&] { reads.setState(st); });
    const double set2 = secondsOf([&] { reads.setState(nullptr); });
    const double release = secondsOf([&] { st.reset(); });
    state.counters["json_parse"] = parse * 1000;
    state.counters["json_fromFeed"] = feed * 1000;
    state.counters["read_packed"] = read * 1000;
    state.counters["build"] = build * 1000;
    state.counters["index_packed"] = index * 1000;
    state.counters["encode"] = encode * 1000;
    state.counters["setState"] = set * 1000;
    state.counters["clearState"] = set2 * 1000;
    state.counters["release"] = release * 1000;
  }
}

// Runs the service's load with an idle timer on the UI thread and records
// the longest gap between two of its runs: what the UI thread spent at once.
// The store switches between two scopes with the same files each round, so
// every load replaces a loaded catalog and the old one's release counts too.
void BM_ServiceLoadUiThread(benchmark::State& state)
{
  const int rows = int(state.range(0));
  const LargeCatalogFiles a = loadFilesOf(rows);
  const LargeCatalogFiles b = largeCatalogFiles("other|" + QString::number(rows), benchDir().path());
  if (!QFile::exists(b.snapshot)) {
    QFile::copy(a.snapshot, b.snapshot);
    QFile::copy(a.deltaLog, b.deltaLog);
  }
  CacheHelper prefs;
  prefs.initInMemory();
  const QString branch = QString::number(rows);
  for (const QString& store : {QStringLiteral("bench"), QStringLiteral("other")})
    prefs.putString("pos_catalog_tier_v1|" + store + "|" + branch, "large").waitForFinished();
  prefs.putString("branchId", branch).waitForFinished();
  HttpHelper http{prefs};
  LargeCatalog catalog(http, prefs, benchDir().path());
  bool other = false;
  double maxStall = 0;
  double maxCpu = 0;
  double wall = 0;
  for (auto _ : state) {
    prefs.putString("storeId", other ? "other" : "bench").waitForFinished();
    other = !other;
    QElapsedTimer sinceTick;
    double worst = 0;
    double worstCpu = 0;
    double cpuAtTick = threadCpuMs();
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      const double cpu = threadCpuMs();
      worst = std::max(worst, double(sinceTick.nsecsElapsed()) / 1e6);
      worstCpu = std::max(worstCpu, cpu - cpuAtTick);
      sinceTick.restart();
      cpuAtTick = cpu;
    });
    QElapsedTimer all;
    all.start();
    sinceTick.start();
    ticker.start();
    QCoro::waitFor(catalog.ensureLoaded());
    worst = std::max(worst, double(sinceTick.nsecsElapsed()) / 1e6);
    worstCpu = std::max(worstCpu, threadCpuMs() - cpuAtTick);
    ticker.stop();
    wall += double(all.nsecsElapsed()) / 1e6;
    maxStall = std::max(maxStall, worst);
    maxCpu = std::max(maxCpu, worstCpu);
    if (!catalog.active() || catalog.length() != rows) state.SkipWithError("the service did not load");
  }
  state.counters["ui_stall_ms"] = maxStall;
  state.counters["ui_cpu_ms"] = maxCpu;
  state.counters["wall_ms"] = wall / double(state.iterations());
}

// A first sync end to end: 25 pages of 2,000 rows from the fake back end on
// loopback (served from this same thread), the preview of page 1, the finish
// and the compaction. Reported once, for orientation; "preview_ms" is when
// page 1 was on show.
void BM_FirstSyncThroughTheFeed(benchmark::State& state)
{
  const int rows = int(state.range(0));
  CacheHelper prefs;
  prefs.initInMemory();
  vtest::FakeBackend backend;
  if (!backend.start()) state.SkipWithError("no fake back end");
  qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
  HttpHelper http{prefs};
  http.init();
  for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
           {"token", "tok"}, {"storeId", "sync"}, {"branchId", "1"}, {"pos_catalog_tier_v1|sync|1", "large"}})
    prefs.putString(k, v).waitForFinished();
  vtest::LargeCatalogFeed feed(backend, rows);
  feed.install();
  double preview = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    LargeCatalog catalog(http, prefs, dir.path());
    state.ResumeTiming();
    QElapsedTimer clock;
    clock.start();
    LargeCatalog::SyncOptions options;
    options.onFirstPage = [&] { preview = double(clock.nsecsElapsed()) / 1e6; };
    const auto r = QCoro::waitFor(catalog.sync(options));
    if (!r || !*r || !r->value() || catalog.length() != rows) state.SkipWithError("the first sync did not finish");
  }
  state.counters["preview_ms"] = preview;
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_FullPassFinish", BM_FullPassFinish)->Arg(kRows50k)->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("BM_ColdLoad", BM_ColdLoad)->Arg(kRows50k)->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("BM_LoadSteps", BM_LoadSteps)->Arg(kRows50k)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("BM_ServiceLoadUiThread", BM_ServiceLoadUiThread)->Arg(kRows50k)->Unit(benchmark::kMillisecond)->Iterations(6);
  benchmark::RegisterBenchmark("BM_FirstSyncThroughTheFeed", BM_FirstSyncThroughTheFeed)->Arg(kRows50k)->Unit(benchmark::kMillisecond)->Iterations(1);
  QCoreApplication app(argc, argv);
  // 200,000 rows on request only: CI runs the default set at -O0.
  const bool large = qEnvironmentVariableIsSet("VELMORA_BENCH_LARGE");
  // First, so that the process holds as little as it can before it.
  benchmark::RegisterBenchmark("BM_ResidentPerRow", BM_ResidentPerRow)->Arg(kRows50k)->Iterations(1);
  if (large) {
    benchmark::RegisterBenchmark("BM_ResidentPerRow", BM_ResidentPerRow)->Arg(200000)->Iterations(1);
    benchmark::RegisterBenchmark("BM_ColdLoad", BM_ColdLoad)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("BM_FullPassFinish", BM_FullPassFinish)
        ->Arg(200000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
  }
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_large_catalog_load_bench

static const bool vbench_large_catalog_load_bench_added = vbench::addProgram("large_catalog_load_bench", &vbench_large_catalog_load_bench::run);
