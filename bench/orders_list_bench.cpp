// The orders list's two hot paths beside their baselines: a change feed
// delta of 200 changed rows merged into 500 listed ones (status, payment
// and version moved, the counts and the shown rows kept in step) against a
// bare merge of the same rows by id; and the shown rows for one keystroke
// of the local search over 500 rows (the rows themselves, and the whole
// keystroke with the rows model) against a bare substring scan of their
// texts. Goals: the delta's p95 5 ms or less (the "p95_ms" counter), the
// keystroke 1 ms or less; compare each with its baseline beside it.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QCoroTask>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/realtime/pusher_link.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/sync_listener.h"
#include "features/orders/data/orders_repository.h"
#include "features/orders/presentation/new_order_alert_controller.h"
#include "features/orders/presentation/orders_list_cubit.h"
#include "features/sounds/pos_sound_service.h"
#include "bench_main.h"
#include "bench_sounds.h"
#include "bench_orders.h"

namespace vbench_orders_list_bench {

using namespace vel;
using Json = nlohmann::ordered_json;

namespace {

// Rows carry the ids ord-0 to ord-499. changedRows wraps its picks by this same number, so each
// change names a listed row.
constexpr int kListed = 500;
constexpr int kChanged = 200;

// Values follow from i alone, so separate calls give equal rows. Row 200 is order 1200,
// "preparing", with price "25.50" (5 + 200 % 90) and phone "500010200". The search terms in
// kKeystrokes rely on these patterns.
Json listedRow(int i)
{
  return Json{{"id", "ord-" + std::to_string(i)},
              {"order_number", 1000 + i},
              {"order_type", "take_away"},
              {"status", i % 2 ? "placed" : "preparing"},
              {"payment_status", "unpaid"},
              {"total_price", std::to_string(5 + i % 90) + ".50"},
              {"created_at", "2026-01-01T08:00:00Z"},
              {"updated_at", "2026-01-01T08:00:00Z"},
              {"customer", {{"name", "Guest " + std::to_string(i)}, {"phone", "5000" + std::to_string(10000 + i)}}},
              {"view", "list"}};
}

std::vector<Orders> listedRows()
{
  std::vector<Orders> rows;
  for (int i = 0; i < kListed; ++i) rows.push_back(Orders::fromJson(listedRow(i)));
  return rows;
}

// A list holder of 500 loaded rows over nothing but memory.
struct Listed {
  // The default member initialisers have run before this body, so http, net and alerts already
  // exist when prefs is initialised; realtime, sync and list are made afterwards, in that order,
  // because each is handed the ones before it.
  Listed()
  {
    prefs.initInMemory();
    realtime = std::make_unique<RealtimeService>(prefs, http, net, std::make_shared<FixedRealtimeEndpoint>(RealtimeEndpoint{}));
    sync = std::make_unique<SyncListener>(prefs, http, *realtime, std::make_unique<vbench::NoLinkType>());
    list = std::make_unique<OrdersListCubit>(
        OrdersListParts{std::make_shared<GetOrdersUseCase>(std::make_shared<vbench::MemoryOrdersPage>(listedRows())),
                        std::make_shared<vbench::NoOrderById>(),
                        nullptr, alerts, *realtime, *sync});
    // waitFor runs an event loop until the load ends, so a Listed is filled once constructed. It
    // needs the application object that run() makes first.
    QCoro::waitFor(list->refresh());
  }
  // Declaration order matters: members are built top to bottom and several take an earlier one, as
  // http takes prefs and alerts takes sounds. Destruction runs in reverse, so list goes before the
  // sync and realtime it was given.
  CacheHelper prefs;
  HttpHelper http{prefs};
  NetStatus net{http};
  vbench::BenchSounds soundParts{prefs};
  PosSoundService& sounds = soundParts.sounds;
  NewOrderAlertController alerts{sounds};
  std::unique_ptr<RealtimeService> realtime;
  std::unique_ptr<SyncListener> sync;
  std::unique_ptr<OrdersListCubit> list;
};

// 200 of the listed rows, each a newer version with its status flipped.
std::vector<Json> changedRows(int round)
{
  std::vector<Json> out;
  for (int k = 0; k < kChanged; ++k) {
    // Adding the round shifts the picks by one, so a row picked in one round is picked again five
    // rounds later, when the round's parity has changed. Row 1 gets "preparing", "paid" and v 11
    // in round 1, then "placed", "unpaid" and v 16 in round 6.
    const int i = (k * 5 + round) % kListed;
    out.push_back(Json{{"id", "ord-" + std::to_string(i)},
                       {"status", (i + round) % 2 ? "placed" : "preparing"},
                       {"payment_status", round % 2 ? "paid" : "unpaid"},
                       {"v", 10 + round}});
  }
  return out;
}

void BM_OrdersListDelta_ListHolder(benchmark::State& state)
{
  Listed l;
  // After SkipWithError the loop below runs no iteration, so ms stays empty and the p95 step has
  // to allow for that.
  if (l.list->state().orders.size() != std::size_t(kListed)) state.SkipWithError("the rows did not load");
  std::vector<double> ms;
  int round = 0;
  for (auto _ : state) {
    // Building the JSON is kept out of the benchmark's time; t0 is taken after resuming, so the
    // samples leave it out too.
    state.PauseTiming();
    std::vector<Json> rows = changedRows(++round);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    OrderDeltaApplyResult r = QCoro::waitFor(l.list->applyDelta(std::move(rows), {}));
    // The library's own time is a total over the iterations; a percentile needs each round's
    // duration.
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    benchmark::DoNotOptimize(r);
  }
  std::sort(ms.begin(), ms.end());
  // With 100 samples the index is 95, the 96th smallest; with 20 it is 19, the largest. The empty
  // check also keeps size() - 1 from wrapping round.
  if (!ms.empty()) state.counters["p95_ms"] = ms[std::min(ms.size() - 1, std::size_t(double(ms.size()) * 0.95))];
  state.SetItemsProcessed(state.iterations() * kChanged);
}

// Rows carry over from round to round as they do in the list holder, but "v" is not read here:
// each change is written whatever its version.
void BM_OrdersListDelta_BareMergeBaseline(benchmark::State& state)
{
  std::vector<Orders> rows;
  for (int i = 0; i < kListed; ++i) rows.push_back(Orders::fromJson(listedRow(i)));
  std::vector<double> ms;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<Json> changed = changedRows(++round);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    // The id index is rebuilt inside the timed part, so its cost over all 500 rows counts towards
    // the baseline.
    QHash<QString, int> at;
    for (int i = 0; i < int(rows.size()); ++i) at.insert(*rows[std::size_t(i)].id, i);
    // The merge works on a full copy that replaces rows only when finished; that copy is timed as
    // well.
    std::vector<Orders> next = rows;
    for (const Json& c : changed) {
      // An unknown id gives -1 and is skipped, since a default of 0 would overwrite the first row.
      const int i = at.value(QString::fromStdString(c["id"].get<std::string>()), -1);
      if (i < 0) continue;
      next[std::size_t(i)].status = QString::fromStdString(c["status"].get<std::string>());
      next[std::size_t(i)].paymentStatus = QString::fromStdString(c["payment_status"].get<std::string>());
    }
    rows = std::move(next);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    benchmark::DoNotOptimize(rows);
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) state.counters["p95_ms"] = ms[std::min(ms.size() - 1, std::size_t(double(ms.size()) * 0.95))];
  state.SetItemsProcessed(state.iterations() * kChanged);
}

// Neighbouring terms differ, also when the cycle wraps, so each step is a real change of search.
// "#104" fits order numbers 1040 to 1049 (rows 40 to 49), and "5000102" fits the phones of rows
// 200 to 299.
const QString kKeystrokes[] = {QStringLiteral("g"), QStringLiteral("gu"), QStringLiteral("gue"), QStringLiteral("#10"),
                               QStringLiteral("#104"), QStringLiteral("5000102"), QStringLiteral("guest 4")};

void BM_OrdersListSearch_VisibleOrders(benchmark::State& state)
{
  Listed l;
  // The search is set on a local state object, not through the cubit's setLocalSearch, which
  // leaves the rows model out of this figure.
  OrdersListState s = l.list->state();
  std::size_t k = 0;
  for (auto _ : state) {
    s.localSearch = kKeystrokes[k++ % std::size(kKeystrokes)];
    benchmark::DoNotOptimize(s.visibleOrders());
  }
}

// What a keystroke costs the screen: the search set, the shown rows filtered
// and the rows model brought up to date.
void BM_OrdersListSearch_Keystroke(benchmark::State& state)
{
  Listed l;
  std::size_t k = 0;
  for (auto _ : state) l.list->setLocalSearch(kKeystrokes[k++ % std::size(kKeystrokes)]);
  // Read once after the loop, so it adds nothing to the keystroke time.
  benchmark::DoNotOptimize(l.list->rows()->rowCount());
}

void BM_OrdersListSearch_SubstringScanBaseline(benchmark::State& state)
{
  Listed l;
  std::vector<QString> texts;
  // The texts are gathered before the loop, so the baseline pays only for preparing the term and
  // scanning.
  for (const Orders& o : l.list->state().orders.list()) texts.push_back(orderSearchText(o));
  std::size_t k = 0;
  for (auto _ : state) {
    const QString term = localSearchTerm(kKeystrokes[k++ % std::size(kKeystrokes)]);
    int hits = 0;
    for (const QString& t : texts)
      if (t.contains(term)) ++hits;
    // Keeps the count observable; otherwise the compiler could drop the scan.
    benchmark::DoNotOptimize(hits);
  }
}

}  // namespace

// Registration only records the functions, so it may come before the application object; running
// them may not, because Listed and applyDelta wait on an event loop. The units match the goals:
// milliseconds for deltas, microseconds for searches.
int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_OrdersListDelta_ListHolder", BM_OrdersListDelta_ListHolder)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_OrdersListDelta_BareMergeBaseline", BM_OrdersListDelta_BareMergeBaseline)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_OrdersListSearch_VisibleOrders", BM_OrdersListSearch_VisibleOrders)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_OrdersListSearch_Keystroke", BM_OrdersListSearch_Keystroke)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_OrdersListSearch_SubstringScanBaseline", BM_OrdersListSearch_SubstringScanBaseline)->Unit(benchmark::kMicrosecond);
  QCoreApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_orders_list_bench

// The bool exists so that its initialiser calls addProgram during static initialisation, which
// hands over run under this name without a call from elsewhere.
static const bool vbench_orders_list_bench_added = vbench::addProgram("orders_list_bench", &vbench_orders_list_bench::run);
