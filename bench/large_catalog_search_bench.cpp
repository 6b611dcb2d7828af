// The large catalog's hot paths over the synthetic catalog (50,000, 100,000
// and 200,000 rows in an optimised build), each beside a baseline measured
// in the same run:
// - search per keystroke: a cashier typing Arabic and Latin names, codes and
//   barcodes one keystroke at a time through the menu query (narrowing and
//   the piece index), against the plain scan that tests every prepared
//   folded name with every token and ranks the same way. Each keystroke is
//   timed alone; p50/p95/p99 of both and their ratio are reported as
//   counters (microseconds);
// - memory per row: heap bytes held by the rows alone and by the whole
//   indexed state, per row; and the process's resident growth per row
//   across building the state, beside that of the parsed feed rows;
// - scan to cart line: a scanned barcode (or scale label) resolved by the
//   catalog and turned into a cart line, against one hash read of a stored
//   body turned into the same line.
#include <QCoreApplication>
#include <QHash>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <unistd.h>

#include "features/menu/data/large/large_catalog_reads.h"
#include "core/helpers/cache_helper.h"
#include "core/models/catalog_profile.h"
#include "core/network/http_helper.h"
#include "features/menu/domain/scanned_line.h"
#include "synthetic_catalog.h"
#include "bench_main.h"

namespace vbench_large_catalog_search_bench {

using namespace vel;
using Json = nlohmann::ordered_json;

namespace {

// Figures mean something only from an optimised build; an unoptimised one
// (the CI's check build, which only proves the benchmark runs) uses a tenth
// of the rows so the run stays short.
#ifdef __OPTIMIZE__
constexpr int kScale = 1;
#else
constexpr int kScale = 10;
#endif
constexpr int kRows50k = 50000 / kScale;
constexpr int kRows100k = 100000 / kScale;
constexpr int kRows200k = 200000 / kScale;

size_t heapInUse()
{
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

struct Built {
  std::shared_ptr<const CatalogState> state;
  double rowBytesPerRow = 0;
  double stateBytesPerRow = 0;
};

std::vector<Json> feedRows(int n) { return vtest::SyntheticCatalog::rows(0, n); }

const Built& catalogOf(int n)
{
  static std::map<int, Built> built;
  auto it = built.find(n);
  if (it != built.end()) return it->second;
  Built b;
  {
    std::vector<Json> feed = feedRows(n);
    const QString base = QString::fromLatin1(vtest::SyntheticCatalog::kImageBase);
    const size_t before = heapInUse();
    std::vector<CompactProduct> rows;
    rows.reserve(size_t(n));
    for (const Json& j : feed) rows.push_back(*CompactProduct::fromFeed(j, base));
    const size_t withRows = heapInUse();
    feed.clear();
    feed.shrink_to_fit();
    const size_t afterFeed = heapInUse();
    b.state = CatalogState::build(std::move(rows));
    const size_t withState = heapInUse();
    b.rowBytesPerRow = double(withRows - before) / n;
    // The state holds the rows plus its indexes; the feed was freed meanwhile.
    b.stateBytesPerRow = double(withState - afterFeed + (withRows - before)) / n;
  }
  return built.emplace(n, std::move(b)).first->second;
}

// A cashier typing, one keystroke at a time.
QStringList keystrokes()
{
  static const QStringList typed = [] {
    const QString queries[] = {
        QString::fromUtf16(u"ارز ممتاز"),       QString::fromUtf16(u"أرز"),
        QString::fromUtf16(u"قهوة طازج"),       QString::fromUtf16(u"شاي اخضر"),
        QString::fromUtf16(u"مؤونة عائلي"),     QString::fromUtf16(u"كعكه فيلو"),
        QStringLiteral("oasis fresh milk"),    QStringLiteral("green tea"),
        QStringLiteral("Velo Premium Rice"),   QStringLiteral("strawberry 450"),
        QStringLiteral("SKU-001234"),          vtest::SyntheticCatalog::barcodeOf(4321),
        QStringLiteral("choc"),                QStringLiteral("dune light"),
    };
    QStringList out;
    for (const QString& q : queries)
      for (qsizetype i = 1; i <= q.size(); ++i)
        if (!q.left(i).endsWith(QLatin1Char(' '))) out << q.left(i);
    return out;
  }();
  return typed;
}

double percentile(std::vector<double> v, double p)
{
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
  return v[i];
}

void BM_SearchPerKeystroke(benchmark::State& state)
{
  const int n = int(state.range(0));
  const Built& b = catalogOf(n);
  CacheHelper prefs;
  prefs.initInMemory();
  HttpHelper http{prefs};
  LargeCatalogReads reads{http};
  reads.setState(b.state);
  const QStringList typed = keystrokes();
  std::vector<double> fast, naive;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    for (const QString& q : typed) {
      const auto t0 = Clock::now();
      const auto view = reads.query(std::nullopt, false, q);
      const auto t1 = Clock::now();
      const auto plain = largeCatalogPlainSearch(*b.state, q, nullptr);
      const auto t2 = Clock::now();
      benchmark::DoNotOptimize(view.size());
      benchmark::DoNotOptimize(plain.size());
      if (view.size() != int(plain.size())) state.SkipWithError("fast and plain search disagree");
      fast.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      naive.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
  }
  const double f99 = percentile(fast, 0.99), n99 = percentile(naive, 0.99);
  state.counters["p50_us"] = percentile(fast, 0.50);
  state.counters["p95_us"] = percentile(fast, 0.95);
  state.counters["p99_us"] = f99;
  state.counters["naive_p50_us"] = percentile(naive, 0.50);
  state.counters["naive_p95_us"] = percentile(naive, 0.95);
  state.counters["naive_p99_us"] = n99;
  state.counters["x_faster_p99"] = f99 > 0 ? n99 / f99 : 0;
  double fs = 0, ns = 0;
  for (double v : fast) fs += v;
  for (double v : naive) ns += v;
  state.counters["x_faster_total"] = fs > 0 ? ns / fs : 0;
  state.counters["keystrokes"] = double(typed.size());
  state.SetItemsProcessed(state.iterations() * typed.size());
}

void BM_MemoryPerRow(benchmark::State& state)
{
  const Built& b = catalogOf(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(b.state->size());
  state.counters["row_bytes_per_row"] = b.rowBytesPerRow;
  // Heap bytes only: the state's big blocks are mapped on their own and do
  // not show there; what its containers hold is beside it.
  state.counters["state_bytes_per_row"] = b.stateBytesPerRow;
  state.counters["held_bytes_per_row"] = double(b.state->bytesHeld()) / double(b.state->size());
}

size_t residentBytes()
{
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long size = 0, resident = 0;
  const int got = std::fscanf(f, "%lu %lu", &size, &resident);
  std::fclose(f);
  return got == 2 ? size_t(resident) * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

// The process's resident growth per indexed row (goal: at most 600 bytes):
// the feed rows are made first and stay, then the state is built from them
// and whatever the build freed is handed back before reading the figure.
// Beside it, the plain baseline: the resident cost per row of the feed rows
// themselves as parsed JSON ("feed_rss_bytes_per_row"). Run it alone
// (--benchmark_filter=BM_ResidentPerRow) so that nothing before it in the
// process blurs the figure.
void BM_ResidentPerRow(benchmark::State& state)
{
  const int n = int(state.range(0));
  const QString base = QString::fromLatin1(vtest::SyntheticCatalog::kImageBase);
  double rss = 0, feedRss = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const size_t empty = residentBytes();
    std::vector<Json> feed = feedRows(n);
    malloc_trim(0);
    const size_t before = residentBytes();
    std::shared_ptr<const CatalogState> built;
    {
      std::vector<CompactProduct> rows;
      rows.reserve(size_t(n));
      for (const Json& j : feed) rows.push_back(*CompactProduct::fromFeed(j, base));
      built = CatalogState::build(std::move(rows));
    }
    malloc_trim(0);
    const size_t after = residentBytes();
    if (built->size() != n) state.SkipWithError("the state lost rows");
    rss = double(after) - double(before);
    feedRss = double(before) - double(empty);
    built.reset();
    feed.clear();
    feed.shrink_to_fit();
    malloc_trim(0);
  }
  state.counters["rss_bytes_per_row"] = rss / n;
  state.counters["feed_rss_bytes_per_row"] = feedRss / n;
}

constexpr int kScans = 1000;

QStringList scannedCodes(int n)
{
  QStringList out;
  for (int k = 0; k < kScans; ++k) out << vtest::SyntheticCatalog::barcodeOf((k * 7919) % n);
  return out;
}

void BM_ScanToCartLine(benchmark::State& state)
{
  const int n = kRows50k;
  CacheHelper prefs;
  prefs.initInMemory();
  HttpHelper http{prefs};
  LargeCatalogReads reads{http};
  reads.setState(catalogOf(n).state);
  const QStringList codes = scannedCodes(n);
  for (auto _ : state) {
    int lines = 0;
    for (const QString& c : codes) {
      const auto body = reads.lookup(c);
      if (!body) continue;
      const auto line = resolveScannedLine(QStringLiteral("name"), *body);
      lines += line.productId.isEmpty() ? 0 : 1;
    }
    if (lines != codes.size()) state.SkipWithError("a scan found no product");
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(state.iterations() * codes.size());
}

// A weighed label: the scale reference found, the weight-scan block put on
// the body as the menu does, and the weighed line built.
void BM_WeighedScanToCartLine(benchmark::State& state)
{
  const int n = kRows50k;
  CacheHelper prefs;
  prefs.initInMemory();
  HttpHelper http{prefs};
  LargeCatalogReads reads{http};
  reads.setState(catalogOf(n).state);
  QStringList refs;
  for (int k = 0; k < kScans; ++k) refs << vtest::SyntheticCatalog::scaleRefOf(((k * 7919) % (n / 10)) * 10 + 3);
  CatalogProfile profile;
  profile.weightStep = *Decimal::parse("0.005");
  for (auto _ : state) {
    int lines = 0;
    for (const QString& r : refs) {
      auto body = reads.scaleProduct(r);
      if (!body) continue;
      (*body)["_weight_scan"] = Json{{"variable_measure", {{"item_ref", r.toStdString()}, {"weight_kg", 0.4823}}},
                                     {"value_type", "weight"}};
      lines += resolveWeightScanLine(QStringLiteral("name"), *body, profile) ? 1 : 0;
    }
    if (lines != refs.size()) state.SkipWithError("a weighed scan gave no line");
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(state.iterations() * refs.size());
}

// The least a scan can cost: one hash read of a stored body by the code as
// scanned, and the same line made from it.
void BM_ScanToCartLine_QHashBaseline(benchmark::State& state)
{
  const int n = kRows50k;
  QHash<QString, Json> bodies;
  const auto& s = *catalogOf(n).state;
  for (const CompactProduct& r : s.rows()) bodies.insert(*r.barcode, r.toBody());
  const QStringList codes = scannedCodes(n);
  for (auto _ : state) {
    int lines = 0;
    for (const QString& c : codes) {
      const auto it = bodies.constFind(c);
      if (it == bodies.cend()) continue;
      const Json body = *it;
      lines += resolveScannedLine(QStringLiteral("name"), body).productId.isEmpty() ? 0 : 1;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(state.iterations() * codes.size());
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_SearchPerKeystroke", BM_SearchPerKeystroke)->Arg(kRows50k)->Arg(kRows100k)->Arg(kRows200k)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_MemoryPerRow", BM_MemoryPerRow)->Arg(kRows50k)->Arg(kRows200k)->Iterations(1);
  benchmark::RegisterBenchmark("BM_ResidentPerRow", BM_ResidentPerRow)->Arg(kRows50k)->Arg(kRows200k)->Iterations(1);
  benchmark::RegisterBenchmark("BM_ScanToCartLine", BM_ScanToCartLine)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_WeighedScanToCartLine", BM_WeighedScanToCartLine)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_ScanToCartLine_QHashBaseline", BM_ScanToCartLine_QHashBaseline)->Unit(benchmark::kMicrosecond);
  QCoreApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_large_catalog_search_bench

static const bool vbench_large_catalog_search_bench_added = vbench::addProgram("large_catalog_search_bench", &vbench_large_catalog_search_bench::run);
