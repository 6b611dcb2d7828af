// Launch to first frame of the real program (velmora_pos with the probe app,
// which ends the program at its first frame), against a bare Qt Quick
// program that does the same, both started as processes, offscreen, side by
// side in every repetition: what the program adds before the app's first
// frame (its guard of one till per user, the engine, loading the app).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "bench_main.h"

namespace vbench_runner_launch_bench {

namespace {

double launchMs(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer t;
  t.start();
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
  return double(t.nsecsElapsed()) / 1e6;
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
  QTemporaryDir root;
  QDir(root.path()).mkpath("install/data");
  const QString program = root.filePath("install/velmora_pos");
  if (!QFile::copy(VELMORA_POS_PROGRAM, program) ||
      !QFile::copy(VELMORA_PROBE_APP, root.filePath("install/data/libapp.so"))) {
    state.SkipWithError("cannot lay out the program");
    return;
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_DATA_HOME", root.filePath("home"));
  double bare = 0, till = 0;
  for (auto _ : state) {
    const double b = launchMs(VELMORA_BARE_QUICK_WINDOW, {}, env);
    const double t = launchMs(program, {root.filePath("report.json")}, env);
    if (b < 0 || t < 0) {
      state.SkipWithError("a program did not end with 0");
      return;
    }
    bare += b;
    till += t;
    state.SetIterationTime(t / 1000.0);
  }
  const double n = double(state.iterations());
  state.counters["bare_ms"] = bare / n;
  state.counters["over_bare_ms"] = (till - bare) / n;
}

}  // namespace

// Median of 5 repetitions of one launch each.
int run(int argc, char** argv) {
  benchmark::RegisterBenchmark("BM_LaunchToFirstFrame", BM_LaunchToFirstFrame)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  QCoreApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_runner_launch_bench

static const bool vbench_runner_launch_bench_added =
    vbench::addProgram("runner_launch_bench", &vbench_runner_launch_bench::run);
