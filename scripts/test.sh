#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test and benchmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD_DIR:-$root/build}
python3 "$root/scripts/check-layers.py"
"$root/scripts/install-deps.sh"
jobs=$(nproc)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$jobs"

# Fuzz targets: a clang project of their own (fuzz/). Each runs for a bounded
# time from the seed corpus; a crash or sanitizer report fails the run. Runs
# before ctest so that ctest's summary stays the last thing printed.
fuzz_build="$build-fuzz"
cmake -S "$root/fuzz" -B "$fuzz_build" -G Ninja -DCMAKE_CXX_COMPILER=clang++
cmake --build "$fuzz_build" -j "$jobs"
for target in login_model json_readers; do
  work="$fuzz_build/corpus-$target"
  mkdir -p "$work"
  log="$fuzz_build/$target.log"
  if "$fuzz_build/${target}_fuzzer" -max_total_time=20 -print_final_stats=1 \
      -artifact_prefix="$fuzz_build/crash-$target-" "$work" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    echo "fuzz $target: no crash ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs)"
  else
    tail -n 60 "$log"
    echo "fuzz $target: FAILED (inputs in $fuzz_build/crash-$target-*)" >&2
    exit 1
  fi
done

cd "$build"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j "$jobs" --timeout 300
