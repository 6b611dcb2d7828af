#pragma once
// The part of every benchmark program's main after its own set-up: run what
// was asked for on the command line, refusing arguments nobody reads.
#include <benchmark/benchmark.h>

namespace vbench {

inline int runBenchmarks(int& argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace vbench
