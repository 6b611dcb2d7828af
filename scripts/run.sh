#!/usr/bin/env bash
# Installs what is missing, builds, starts the fake back end and a fake
# receipt printer on 127.0.0.1 and the till against them. Without a display:
# xvfb-run -a scripts/run.sh
set -euo pipefail
# --store KIND picks the demo store the fake back end serves (restaurant, the
# default, or retail); every other argument goes to the till.
store=restaurant
till_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --store) [ $# -ge 2 ] || { echo "--store needs a kind" >&2; exit 2; }; store=$2; shift 2 ;;
    --store=*) store=${1#--store=}; shift ;;
    *) till_args+=("$1"); shift ;;
  esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)" --target velmora_pos velmora-fake-backend velmora-fake-printer

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found. Run it under Xvfb:  xvfb-run -a $0" >&2
  exit 2
fi

addr_file=$(mktemp)
printer_file=$(mktemp)
# A picture of every job the printer receives (a receipt, a kitchen ticket,
# a Z report) lands here, one PNG per job.
pictures=$build/fake-printer-jobs
mkdir -p "$pictures"
"$build/bin/velmora-fake-backend" --port 0 --store "$store" >"$addr_file" &
backend=$!
"$build/bin/velmora-fake-printer" --port 0 --out "$pictures" >"$printer_file" &
printer=$!
trap 'kill $backend $printer 2>/dev/null || true; rm -f "$addr_file" "$printer_file"' EXIT
for _ in $(seq 100); do grep -q '^http' "$addr_file" && grep -q '127.0.0.1:' "$printer_file" && break; sleep 0.1; done
# A back end that ended (an unknown --store) has said why; its status is ours.
kill -0 "$backend" 2>/dev/null || { wait "$backend" || exit $?; }
base=$(grep -m1 '^http' "$addr_file")
printer_addr=$(grep -m1 -o '127\.0\.0\.1:[0-9]*' "$printer_file")
echo "Fake back end: $base"
# The demo's printer search stays on this machine (this machine's network is
# not a till's): type this address in Devices, Connect a device, Printer,
# "I have the printer address".
echo "Fake receipt printer: $printer_addr"
echo "Pictures of what it prints: $pictures"
VELMORA_API_BASE_URL="$base/api" VELMORA_PRINTER_SCAN_SCOPE=loopback "$build/bin/velmora_pos" ${till_args[@]+"${till_args[@]}"}
