#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test and benchmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
jobs=$(nproc)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_FUZZERS=ON
cmake --build "$build" -j "$jobs"
cd "$build"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j "$jobs" --timeout 300
