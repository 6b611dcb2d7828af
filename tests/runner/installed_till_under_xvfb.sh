#!/usr/bin/env bash
# The built till started as a person starts it, on a virtual display, against
# the fake back end on 127.0.0.1 and a home of its own: installed_till_cases.py.
# Usage: installed_till_under_xvfb.sh <bin folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:?bin folder}
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed: skipped"; exit 77; }
home=$(mktemp -d)
addr=$home/backend.txt
"$bin/velmora-fake-backend" --port 0 >"$addr" &
backend=$!
trap 'kill $backend 2>/dev/null; rm -rf "$home"' EXIT
for _ in $(seq 200); do grep -q '^http' "$addr" && break; sleep 0.05; done
base=$(grep -m1 '^http' "$addr") || { echo "the fake back end did not start"; exit 1; }
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
export XDG_STATE_HOME=$home/state XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export VELMORA_API_BASE_URL="$base/api" VELMORA_PRINTER_SCAN_SCOPE=loopback QT_QPA_PLATFORM=xcb
# No window manager: the window keeps the size the program asks for.
xvfb-run -a -s "-screen 0 1600x1000x24" python3 "$here/installed_till_cases.py" "$bin/velmora_pos"
