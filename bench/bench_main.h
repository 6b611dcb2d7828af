#pragma once
// The benchmarks are one program, velmora_bench: each bench/*_bench.cpp is a
// part of it with an entry of its own, started by name
// (`velmora_bench startup_bench --benchmark_filter=…`). One program links
// once and compiles in a few batches, where thirteen programs paid thirteen
// links and compiles.
#include <benchmark/benchmark.h>

namespace vbench {

// A part's entry: its own set-up (application object, fake back end, …), the
// registration of its benchmarks, then runBenchmarks. argv[0] is the part's
// name.
using Program = int (*)(int argc, char** argv);

// Adds a part under `name`, from a namespace-scope initializer of its file.
bool addProgram(const char* name, Program run);

// The part of every entry after its own set-up: run what was asked for on
// the command line, refusing arguments nobody reads.
inline int runBenchmarks(int& argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace vbench
