// Card reconciliation's pairing: 2,000 till lines matched against 2,000
// terminal lines (goal: `p95_ms` at most 50), half of them paired by
// retrieval reference number and half, carrying none, by amount and
// nearest time, beside a bare sort by time of the same 4,000 lines in the
// same run (what the pairing adds is the difference).
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_main.h"
#include "features/card_terminal/card_reconciliation.h"

namespace vbench_card_recon_bench {

namespace {

using vel::ReconLine;

double reconP95(std::vector<double> times)
{
  std::sort(times.begin(), times.end());
  if (times.empty()) return 0;
  return times[std::min(times.size() - 1, size_t(0.95 * double(times.size() - 1) + 0.5))];
}

// A shift's lines on both sides: a sale every 15 s, the terminal's a few
// seconds later and in another order; every other till line has lost its
// RRN.
struct ReconBenchSides {
  std::vector<ReconLine> pos;
  std::vector<ReconLine> terminal;
};

ReconBenchSides reconBenchSides()
{
  ReconBenchSides sides;
  const QDateTime start(QDate(2026, 12, 16), QTime(8, 0), Qt::UTC);
  for (int i = 0; i < 2000; ++i) {
    ReconLine till;
    till.type = vel::TerminalTxnType::sale;
    till.amount = vel::Decimal(10 + i % 50);
    till.timestamp = start.addSecs(15LL * i);
    if (i % 2 == 0) till.rrn = QStringLiteral("%1").arg(600000000000LL + i);
    till.orderId = QString::number(100000 + i);
    ReconLine term = till;
    term.orderId.reset();
    term.rrn = QStringLiteral("%1").arg(600000000000LL + i);
    term.timestamp = till.timestamp.addSecs(3);
    sides.pos.push_back(till);
    sides.terminal.push_back(term);
  }
  std::reverse(sides.terminal.begin(), sides.terminal.end());
  return sides;
}

void BM_Match_2000TillLinesAgainst2000TerminalLines(benchmark::State& state)
{
  const ReconBenchSides sides = reconBenchSides();
  std::vector<double> times;
  std::size_t matched = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<vel::ReconRow> rows = vel::CardReconciler::match(sides.pos, sides.terminal);
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(rows.data());
    matched = std::size_t(std::count_if(rows.begin(), rows.end(),
                                        [](const vel::ReconRow& r) { return r.match == vel::ReconMatch::matched; }));
    const double secs = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(secs);
    times.push_back(secs * 1e3);
  }
  state.counters["p95_ms"] = reconP95(times);
  state.counters["matched"] = double(matched);
}

void BM_Match_BareSortOfThe4000Lines(benchmark::State& state)
{
  const ReconBenchSides sides = reconBenchSides();
  std::vector<double> times;
  for (auto _ : state) {
    std::vector<ReconLine> all = sides.pos;
    all.insert(all.end(), sides.terminal.begin(), sides.terminal.end());
    const auto start = std::chrono::steady_clock::now();
    std::stable_sort(all.begin(), all.end(),
                     [](const ReconLine& a, const ReconLine& b) { return a.timestamp < b.timestamp; });
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(all.data());
    const double secs = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(secs);
    times.push_back(secs * 1e3);
  }
  state.counters["p95_ms"] = reconP95(times);
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_Match_2000TillLinesAgainst2000TerminalLines",
                               BM_Match_2000TillLinesAgainst2000TerminalLines)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("BM_Match_BareSortOfThe4000Lines", BM_Match_BareSortOfThe4000Lines)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  QCoreApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_card_recon_bench

static const bool vbench_card_recon_bench_added =
    vbench::addProgram("card_recon_bench", &vbench_card_recon_bench::run);
