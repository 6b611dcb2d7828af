// The menu's letter index, each beside a plain sort of the same folded
// names measured in the same run:
// - a build at 1,500 products, on the interface thread (the largest list
//   indexed at once), with the per-product fold caches warm as on every
//   rebuild after the first, and cold;
// - a build at 5,000 and 50,000 products, in the worker: the counters
//   ui_start_us and ui_publish_us are what the interface thread spends
//   starting the worker and taking its result, in that thread's own
//   processor time, so a loaded machine does not inflate them (the goal is
//   1 ms or less in all); worker_ms is the whole build, by the wall clock;
// - a repeat peek of the same list and language (every rebuild of a view).
#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <time.h>

#include <algorithm>
#include <chrono>

#include "core/catalog/product_model.h"
#include "features/menu/domain/alpha_index.h"
#include "features/menu/domain/menu_search.h"
#include "bench_main.h"

namespace vbench_alpha_index_bench {

namespace {

// An unoptimised build (the CI's check build) only proves the benchmark
// runs: smaller lists.
#ifdef __OPTIMIZE__
constexpr int kWorkerSmall = 5000;
constexpr int kWorkerLarge = 50000;
#else
// Still above 1,500, so the worker runs.
constexpr int kWorkerSmall = 2000;
constexpr int kWorkerLarge = 5000;
#endif

const char* const kAlphaWordsAr[] = {"قهوة", "شاي", "عصير", "كيكة", "ساندوتش", "سلطة", "بيتزا", "برجر",
                                     "شوربة", "كرواسون", "موكا", "لاتيه", "ماء", "تمر", "عسل", "جبنة"};
const char* const kAlphaWordsEn[] = {"Coffee", "Tea", "Juice", "Cake", "Sandwich", "Salad", "Pizza", "Burger",
                                     "Soup", "Croissant", "Mocha", "Latte", "Water", "Dates", "Honey", "Cheese"};

vel::ShownProducts alphaBenchList(int n) {
  QList<vel::ProductRef> products;
  products.reserve(n);
  for (int i = 0; i < n; ++i) {
    const std::string tail = " " + std::to_string((i * 7919) % 100000);
    nlohmann::ordered_json j = {{"id", "p" + std::to_string(i)},
                                {"name_ar", std::string(kAlphaWordsAr[i % 16]) + tail},
                                {"name_en", std::string(kAlphaWordsEn[(i / 16) % 16]) + tail},
                                {"price", "1"}};
    products << std::make_shared<vel::Products>(vel::Products::fromJson(j));
  }
  return {vel::MenuList(products), nullptr};
}

// This thread's processor time, in microseconds.
double alphaThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

const vel::ShownProducts& alphaBenchListOf(int n) {
  static std::map<int, vel::ShownProducts> lists;
  auto it = lists.find(n);
  if (it == lists.end()) it = lists.emplace(n, alphaBenchList(n)).first;
  return it->second;
}

// The baseline: the folded names sorted as they are.
void BM_PlainSortOfFoldedNames(benchmark::State& state) {
  const vel::ShownProducts& list = alphaBenchListOf(int(state.range(0)));
  std::vector<QString> keys;
  for (int i = 0; i < list.size(); ++i) keys.push_back(vel::AlphaIndexer::keyOf(*list.at(i), true));
  for (auto _ : state) {
    std::vector<QString> copy = keys;
    std::sort(copy.begin(), copy.end());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each peek flips the language, so each builds anew over warm fold caches.
void BM_IndexBuildSyncWarm(benchmark::State& state) {
  const vel::ShownProducts& list = alphaBenchListOf(int(state.range(0)));
  vel::AlphaIndexer indexer;
  bool arabic = false;
  for (auto _ : state) {
    arabic = !arabic;
    benchmark::DoNotOptimize(indexer.peek(list, arabic).get());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A new builder each time: every name is folded again.
void BM_IndexBuildSyncCold(benchmark::State& state) {
  const vel::ShownProducts& list = alphaBenchListOf(int(state.range(0)));
  for (auto _ : state) {
    vel::AlphaIndexer indexer;
    benchmark::DoNotOptimize(indexer.peek(list, true).get());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_IndexBuildWorker(benchmark::State& state) {
  const vel::ShownProducts& list = alphaBenchListOf(int(state.range(0)));
  vel::AlphaIndexer indexer;
  bool arabic = false;
  double startUs = 0, publishUs = 0, workerMs = 0;
  using AlphaClock = std::chrono::steady_clock;
  for (auto _ : state) {
    arabic = !arabic;
    const int before = indexer.builtCount();
    const auto t0 = AlphaClock::now();
    const double c0 = alphaThreadCpuUs();
    if (indexer.peek(list, arabic)) {
      state.SkipWithError("indexed at once: the list is too short for the worker");
      break;
    }
    startUs += alphaThreadCpuUs() - c0;
    // The event that hands the result over is the interface thread's share.
    while (indexer.builtCount() == before) {
      const double e0 = alphaThreadCpuUs();
      QCoreApplication::processEvents();
      if (indexer.builtCount() != before) {
        publishUs += alphaThreadCpuUs() - e0;
        break;
      }
      QThread::usleep(50);
    }
    workerMs += std::chrono::duration<double, std::milli>(AlphaClock::now() - t0).count();
    if (!indexer.peek(list, arabic)) state.SkipWithError("no index after the worker");
  }
  const double n = double(state.iterations());
  state.counters["ui_start_us"] = startUs / n;
  state.counters["ui_publish_us"] = publishUs / n;
  state.counters["ui_total_us"] = (startUs + publishUs) / n;
  state.counters["worker_ms"] = workerMs / n;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every rebuild of a menu view asks again for the same list.
void BM_PeekRepeat(benchmark::State& state) {
  const vel::ShownProducts& list = alphaBenchListOf(1500);
  vel::AlphaIndexer indexer;
  indexer.peek(list, true);
  for (auto _ : state) benchmark::DoNotOptimize(indexer.peek(list, true).get());
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_PlainSortOfFoldedNames", BM_PlainSortOfFoldedNames)->Arg(1500)->Arg(kWorkerSmall)->Arg(kWorkerLarge)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_IndexBuildSyncWarm", BM_IndexBuildSyncWarm)->Arg(1500)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_IndexBuildSyncCold", BM_IndexBuildSyncCold)->Arg(1500)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_IndexBuildWorker", BM_IndexBuildWorker)->Arg(kWorkerSmall)->Arg(kWorkerLarge)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("BM_PeekRepeat", BM_PeekRepeat);
  QCoreApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_alpha_index_bench

static const bool vbench_alpha_index_bench_added = vbench::addProgram("alpha_index_bench", &vbench_alpha_index_bench::run);
