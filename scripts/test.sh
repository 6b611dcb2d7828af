#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test and benchmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Its own folder: scripts/run.sh builds Release in build/, and the two would
# rebuild each other's objects.
build=${VELMORA_BUILD_DIR:-$root/build-check}
python3 "$root/scripts/check-layers.py"
# File-local names unique per unity target: see docs/build-time.md.
python3 "$root/scripts/check-unity-names.py" --self-test
python3 "$root/scripts/check-unity-names.py"
"$root/scripts/install-deps.sh"
jobs=$(nproc)

# The Windows spooler layer is plain C++ so that it compiles for Windows
# without a Windows Qt: check it with mingw-w64 (syntax and types only).
win32_cxx=x86_64-w64-mingw32-g++-posix
for f in win32_raw_spooler.cpp win32_native_calls.cpp; do
  "$win32_cxx" -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I"$root/src/app" \
    "$root/src/app/features/printing/services/spooler/$f"
done
"$win32_cxx" -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I"$root/src/app" \
  "$root/src/app/features/printing/scan/win32_system_folder.cpp"
echo "mingw-w64: the Windows spooler layer and the system-folder helper compile"
# Compiled for build time: see docs/build-time.md.
build_type=${VELMORA_BUILD_TYPE:-Check}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=128
cmake --build "$build" -j "$jobs"
# The plain (non-unity) build keeps compiling: each source a batch holds after
# another is compiled alone (syntax only), unless the build folder's cache
# vouches for it or, in a clean clone, it is unchanged since the main line.
# See "The plain-compile check" in docs/build-time.md.
python3 "$root/scripts/check-plain-compile.py" "$build" -j "$jobs"

# Fuzz targets: a clang project of their own (fuzz/). Each runs for a bounded
# time from the seed corpus; a crash or sanitizer report fails the run. Runs
# before ctest so that ctest's summary stays the last thing printed. The four
# run at once, each for its own 20 s: the wall clock is what CI pays for.
fuzz_build="$build-fuzz"
cmake -S "$root/fuzz" -B "$fuzz_build" -G Ninja -DCMAKE_CXX_COMPILER=clang++
cmake --build "$fuzz_build" -j "$jobs"
fuzz_targets=(login_model json_readers catalog_records order_records scan_payload scale_frames mdns_packet os_text)
fuzz_pids=()
for target in "${fuzz_targets[@]}"; do
  work="$fuzz_build/corpus-$target"
  mkdir -p "$work"
  "$fuzz_build/${target}_fuzzer" -max_total_time=20 -print_final_stats=1 \
    -artifact_prefix="$fuzz_build/crash-$target-" "$work" "$root/fuzz/corpus/$target" \
    >"$fuzz_build/$target.log" 2>&1 &
  fuzz_pids+=($!)
done
fuzz_failed=0
for i in "${!fuzz_targets[@]}"; do
  target=${fuzz_targets[$i]}
  log="$fuzz_build/$target.log"
  if wait "${fuzz_pids[$i]}"; then
    echo "fuzz $target: no crash ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs)"
  else
    tail -n 60 "$log"
    echo "fuzz $target: FAILED (inputs in $fuzz_build/crash-$target-*)" >&2
    fuzz_failed=1
  fi
done
[ "$fuzz_failed" = 0 ] || exit 1

# ThreadSanitizer target: a project of its own (tsan/) that builds the error
# reporter instrumented with its many-thread test. Bounded to 60 s; any race
# report (outside Qt's own frames, see tsan/suppressions.txt) fails the run.
tsan_build="$build-tsan"
cmake -S "$root/tsan" -B "$tsan_build" -G Ninja
cmake --build "$tsan_build" -j "$jobs"
tsan_log="$tsan_build/error_reporter_tsan.log"
if TSAN_OPTIONS="suppressions=$root/tsan/suppressions.txt halt_on_error=1" QT_QPA_PLATFORM=offscreen \
    timeout 60 "$tsan_build/error_reporter_tsan" --gtest_filter='ErrorReporterThreads.*' >"$tsan_log" 2>&1; then
  echo "tsan error_reporter: no race ($(grep -m1 -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$tsan_log"))"
else
  grep -A40 -m3 'WARNING: ThreadSanitizer\|FAILED\|Failure' "$tsan_log" || tail -n 60 "$tsan_log"
  echo "tsan error_reporter: FAILED (log in $tsan_log)" >&2
  exit 1
fi

cd "$build"
export QT_QPA_PLATFORM=offscreen
# Two tests more than there are cores: many tests wait on a peer, a child or
# a frame for part of their time, and on two cores a fourth one at once took
# every test from 350 s to 282 s (docs/build-time.md, "What ctest spends").
ctest --output-on-failure -j "$((jobs + 2))" --timeout 300
