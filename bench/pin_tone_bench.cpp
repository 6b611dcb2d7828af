// A PIN pad key press to its tone's player restart: the pad's key feedback
// as the root wires it (the setting read, the quick mute asked, the key's
// prepared player restarted) over an output whose players count their
// restarts (goal: `p95_ms` at most 1 in a Release build), beside an empty
// call through the same kind of function. On a machine with an audio
// output the same press is timed through Qt Multimedia's player too.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "bench_main.h"
#include "bench_sounds.h"
#include "features/auth/presentation/pin_pad_feedback.h"
#include "features/sounds/qt_sound_output.h"

namespace vbench_pin_tone_bench {

namespace {

const QStringList kPinKeys = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                              QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                              QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("del")};

double pinP95(std::vector<double> times)
{
  std::sort(times.begin(), times.end());
  if (times.empty()) return 0;
  return times[std::min(times.size() - 1, size_t(0.95 * double(times.size() - 1) + 0.5))];
}

template <typename Press>
void timePresses(benchmark::State& state, Press press)
{
  std::vector<double> times;
  qsizetype k = 0;
  for (auto _ : state) {
    const QString& key = kPinKeys[k++ % kPinKeys.size()];
    const auto start = std::chrono::steady_clock::now();
    press(key);
    const auto end = std::chrono::steady_clock::now();
    const double secs = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(secs);
    times.push_back(secs * 1e3);
  }
  state.counters["p95_ms"] = pinP95(times);
}

// The key feedback over `audio`, its tones prepared as the start-up does.
void timeFeedback(benchmark::State& state, vel::SoundOutput& audio, const std::function<int()>& restarts)
{
  vel::CacheHelper prefs;
  prefs.initInMemory();
  vel::PosQuickMute mute(prefs);
  vel::PinTones tones(audio);
  tones.warmUp();
  vel::PinPadFeedback feedback(prefs, vel::PinPadFeedback::Effects{
                                          .systemClick = {},
                                          .haptic = {},
                                          .playTone = [&tones](const QString& key) { tones.play(key); },
                                          .quickMuted = [&mute] { return mute.isMuted(); },
                                      });
  const int before = restarts ? restarts() : 0;
  timePresses(state, [&feedback](const QString& key) { feedback.tap(key); });
  if (restarts && restarts() - before != int(state.iterations())) state.SkipWithError("a press did not restart its player");
}

void BM_PinKeyPress_ToPlayerRestart(benchmark::State& state)
{
  vbench::CountingSoundOutput audio;
  timeFeedback(state, audio, [&audio] { return audio.restarts; });
}

void BM_PinKeyPress_EmptyCall(benchmark::State& state)
{
  std::function<void(const QString&)> empty = [](const QString& key) { benchmark::DoNotOptimize(key); };
  timePresses(state, [&empty](const QString& key) { empty(key); });
}

void BM_PinKeyPress_QtAudioRestart(benchmark::State& state)
{
  vel::QtSoundOutput audio;
  timeFeedback(state, audio, {});
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_PinKeyPress_ToPlayerRestart", BM_PinKeyPress_ToPlayerRestart)
      ->Unit(benchmark::kMicrosecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("BM_PinKeyPress_EmptyCall", BM_PinKeyPress_EmptyCall)
      ->Unit(benchmark::kMicrosecond)
      ->UseManualTime();
  QCoreApplication app(argc, argv);
  // Only where the machine has speakers: without an output the press skips
  // the player, and its figure would say nothing.
  vel::QtSoundOutput probe;
  if (probe.hasDevice())
    benchmark::RegisterBenchmark("BM_PinKeyPress_QtAudioRestart", BM_PinKeyPress_QtAudioRestart)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime();
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_pin_tone_bench

static const bool vbench_pin_tone_bench_added = vbench::addProgram("pin_tone_bench", &vbench_pin_tone_bench::run);
