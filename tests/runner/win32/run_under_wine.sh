#!/usr/bin/env bash
# Cross-builds the Windows runner with mingw-w64 and runs its checks and the
# program under wine on a virtual display. Ends with 77 (skipped) where
# wine, mingw-w64 or Xvfb is missing: a Windows runner nobody ran never passes.
# Usage: run_under_wine.sh <work folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
work=${1:?work folder}
for tool in wine x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres xvfb-run; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: the Windows runner checks are skipped"; exit 77; }
done
mkdir -p "$work"
build=$work/build
if ! cmake -S "$here" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  exit 1
fi
cmake --build "$build" || exit 1
# A prefix of its own; no prompts for the .NET and HTML engines wine offers
# to fetch, and the stand-in dwmapi.dll beside the program before wine's.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="dwmapi=n,b;mscoree=;mshtml="
# The screen is larger than the window at 144 DPI: Windows keeps a new
# window within the screen.
exec xvfb-run -a -s "-screen 0 2560x1600x24" bash "$here/win32_cases.sh" "$build/install" "$work"
