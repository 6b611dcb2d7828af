// The LAN link's replay memory: one claim of a new (timestamp, signature)
// pair with close to 20,000 pairs held (goal: `p95_us` at most 200), the
// rare claim that finds the memory full and drops its oldest half, and
// beside them a bare HMAC-SHA256 over a 16 KiB body, which every signed
// request of the largest size pays in the same check.
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QString>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_main.h"
#include "core/lan_link/lan_link_protocol.h"

namespace vbench_lan_replay_bench {

namespace {

constexpr qint64 kNow = 1'767'258'000'000;
const QString kSig = QStringLiteral("52f68a8da8dfc5af424f240ce2683e7a938c196ee523804556e11ad0c5cdaeda");

double p95Of(std::vector<double> times)
{
  std::sort(times.begin(), times.end());
  if (times.empty()) return 0;
  return times[std::min(times.size() - 1, size_t(0.95 * double(times.size() - 1) + 0.5))];
}

// One claim of a fresh stamp, timed alone: the refills around it are not.
void timeOneClaim(benchmark::State& state, vel::LanReplayCache& cache, const QString& ts, std::vector<double>& times)
{
  const auto start = std::chrono::steady_clock::now();
  const bool fresh = cache.claim(ts, kSig, kNow + 1);
  const auto end = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(fresh);
  const double secs = std::chrono::duration<double>(end - start).count();
  state.SetIterationTime(secs);
  times.push_back(secs * 1e6);
}

void BM_ReplayClaim_With20000Held(benchmark::State& state)
{
  vel::LanReplayCache cache;
  qint64 next = 0;
  // Between 19,000 and 19,999 pairs held: a memory about to be full is
  // made again untimed, so no timed claim meets the once-in-10,000 drop of
  // the oldest half (BM_ReplayClaim_FindingItFull times that one).
  const auto refill = [&] {
    cache.clear();
    while (cache.size() < vel::LanReplayCache::kMaxKeys - 1'000) cache.claim(QString::number(next++), kSig, kNow);
  };
  refill();
  std::vector<double> times;
  for (auto _ : state) {
    if (cache.size() >= vel::LanReplayCache::kMaxKeys - 1) refill();
    timeOneClaim(state, cache, QString::number(next++), times);
  }
  state.counters["p95_us"] = p95Of(times);
}

void BM_ReplayClaim_FindingItFull(benchmark::State& state)
{
  vel::LanReplayCache cache;
  qint64 next = 0;
  std::vector<double> times;
  for (auto _ : state) {
    while (cache.size() < vel::LanReplayCache::kMaxKeys) cache.claim(QString::number(next++), kSig, kNow);
    timeOneClaim(state, cache, QString::number(next++), times);
  }
  state.counters["p95_us"] = p95Of(times);
}

void BM_ReplayClaim_BareHmac16KiB(benchmark::State& state)
{
  const QByteArray key(32, 'k');
  const QByteArray body(16 * 1024, 'x');
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const QByteArray mac = QMessageAuthenticationCode::hash(body, key, QCryptographicHash::Sha256);
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(mac.data());
    const double secs = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(secs);
    times.push_back(secs * 1e6);
  }
  state.counters["p95_us"] = p95Of(times);
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_ReplayClaim_With20000Held", BM_ReplayClaim_With20000Held)
      ->Unit(benchmark::kMicrosecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("BM_ReplayClaim_FindingItFull", BM_ReplayClaim_FindingItFull)
      ->Unit(benchmark::kMicrosecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("BM_ReplayClaim_BareHmac16KiB", BM_ReplayClaim_BareHmac16KiB)
      ->Unit(benchmark::kMicrosecond)
      ->UseManualTime();
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_lan_replay_bench

static const bool vbench_lan_replay_bench_added = vbench::addProgram("lan_replay_bench", &vbench_lan_replay_bench::run);
