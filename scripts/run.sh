#!/usr/bin/env bash
# Installs what is missing, builds, starts the fake back end, a fake
# receipt printer, a fake realtime channel server and a fake kitchen screen
# on 127.0.0.1 and the till against them. Without a display: xvfb-run -a scripts/run.sh
# From a second terminal, scripts/demo.sh makes the back end act on its own.
set -euo pipefail
# --store KIND picks the demo store the fake back end serves (restaurant, the
# default, retail, pharmacy or salon); every other argument goes to the till.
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

# One demo per user: scripts/demo.sh finds its back end through this file.
. "$root/scripts/demo-state.sh"
state_dir=$(velmora_demo_state_dir)
velmora_demo_state_make "$state_dir"
state_file=$state_dir/demo.state
if running=$(velmora_demo_running_pid "$state_file"); then
  echo "A demo already runs (scripts/run.sh, pid $running); its till is brought to the front." >&2
  # The till's second start raises the running one's window and ends.
  # Only once that till is up (its back end is in the state), and pointed at
  # the demo's back end all the same.
  running_backend=$(velmora_demo_state_value "$state_file" backend)
  if [ -n "$running_backend" ] && [ -x "$build/bin/velmora_pos" ]; then
    VELMORA_API_BASE_URL="$running_backend/api" "$build/bin/velmora_pos" || true
  fi
  exit 1
fi
rm -f "$state_file"
if ! (set -o noclobber; printf 'pid=%s\n' "$$" >"$state_file") 2>/dev/null; then
  echo "Another demo is starting just now." >&2
  exit 1
fi
forget_state() { [ "$(velmora_demo_state_value "$state_file" pid)" = "$$" ] && rm -f "$state_file"; return 0; }
trap forget_state EXIT

"$root/scripts/install-deps.sh"
# Built as the test script builds (the Check type, in unity batches): the
# till the tests and benchmarks measure, and a first run on a two-core
# machine reaches the sign-in screen in minutes, where an optimised build
# took most of an hour (docs/build-time.md). The plain build's compiling is
# the test script's check.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Check \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=128
cmake --build "$build" -j "$(nproc)" --target velmora_pos velmora-fake-backend velmora-fake-printer velmora-fake-realtime \
  velmora-fake-kds

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found. Run it under Xvfb:  xvfb-run -a $0" >&2
  exit 2
fi

addr_file=$(mktemp)
printer_file=$(mktemp)
realtime_file=$(mktemp)
# A picture of every job the printer receives (a receipt, a kitchen ticket,
# a Z report) lands here, one PNG per job.
pictures=$build/fake-printer-jobs
mkdir -p "$pictures"
# The channel the back end announces new and changed orders on. Its
# application key is a setting; the secret the back end signs with is the
# programs' own unless VELMORA_FAKE_REALTIME_SECRET names another.
export VELMORA_FAKE_REALTIME_KEY=${VELMORA_FAKE_REALTIME_KEY:-velmora-test-key}
"$build/bin/velmora-fake-realtime" --port 0 >"$realtime_file" &
realtime=$!
trap 'kill $realtime 2>/dev/null || true; rm -f "$addr_file" "$printer_file" "$realtime_file"; forget_state' EXIT
for _ in $(seq 100); do grep -q '^ws://' "$realtime_file" && break; sleep 0.1; done
realtime_addr=$(grep -m1 '^ws://' "$realtime_file" || true)
if [ -z "$realtime_addr" ]; then
  echo "The fake realtime server did not start." >&2
  exit 1
fi
# What the store's paired customer display is sent, one JSON document a line,
# as the cart changes, a QR is shown and a sale is paid.
display_log=$build/customer-display.jsonl
: >"$display_log"
"$build/bin/velmora-fake-backend" --port 0 --store "$store" --realtime "$realtime_addr" --display-log "$display_log" \
  >"$addr_file" &
backend=$!
"$build/bin/velmora-fake-printer" --port 0 --out "$pictures" >"$printer_file" &
printer=$!
# The kitchen screen hears the till's beacon on 127.0.0.1 (the link's port
# and beacon port are the till's own, kept on this machine) and reads the
# pairing code from this file once a person types it there; it prints each
# ticket it gets and reports it ready a few seconds later.
kds_code=$state_dir/kitchen-screen-code
rm -f "$kds_code"
"$build/bin/velmora-fake-kds" --beacon-port 47801 --code-file "$kds_code" --ready-after-ms 8000 &
kds=$!
trap 'kill $backend $printer $realtime $kds 2>/dev/null || true; rm -f "$addr_file" "$printer_file" "$realtime_file" "$kds_code"; forget_state' EXIT
for _ in $(seq 100); do grep -q '^http' "$addr_file" && grep -q '127.0.0.1:' "$printer_file" && break; sleep 0.1; done
# A back end that ended (an unknown --store) has said why; its status is ours.
kill -0 "$backend" 2>/dev/null || { wait "$backend" || exit $?; }
base=$(grep -m1 '^http' "$addr_file")
printer_addr=$(grep -m1 -o '127\.0\.0\.1:[0-9]*' "$printer_file")
printf 'backend=%s\n' "$base" >>"$state_file"
echo "Fake back end: $base"
echo "Fake realtime server: $realtime_addr"
echo "From another terminal: scripts/demo.sh order | complaint | order-changed ID | unmute"
# The demo's printer search stays on this machine (this machine's network is
# not a till's): type this address in Devices, Connect a device, Printer,
# "I have the printer address".
echo "Fake receipt printer: $printer_addr"
echo "Pictures of what it prints: $pictures"
# The kitchen screen: a manager turns the link on in Devices, Kitchen
# screens on the LAN; a sale paid with Options, "Send to kitchen" shows on
# the fake screen, and its "ready" in Orders.
echo "Fake kitchen screen: turn the link on in Devices, Kitchen screens on the LAN (or Settings, Device & branch,"
echo "Local link), then type its code:"
echo "  echo 123456 > $kds_code    (the six digits the card or the row shows)"
# The café chooses its kitchen lines by hand (Chef hat): the cart ticks each
# new line; an unticked one is held when the order is placed, and the
# chef's hat of the open order fires it later.
echo "Kitchen send: the café starts on Chef hat (Settings, Device & branch, Kitchen); Automatic asks a manager"
echo "  (the owner's PIN 2468), and Chef hat puts it back. On Chef hat untick a cart line, place the order"
echo "  and fire the line from the order's chef's hat."
# The settings' panels and pages over the demo store's profile (its logo
# and types) and its notification preferences.
echo "Settings: Device & branch, Store information; About & support, About this device (Copy takes the whole id);"
echo "  Appearance, Language: English; Appearance, Sounds: the new-order sound off asks a manager (2468);"
echo "  the bell's \"New alerts you can choose\" opens the notification preferences, a switch per event."
echo "Customer display documents: tail -f $display_log"
# The café's drivers brought cash on delivery yesterday and today: a manager
# hands it in from the delivery board's Driver cash, opens a driver's ledger
# and the audit from there, and the profit from Delivery profit.
echo "Driver cash: Orders, Delivery, Driver cash (then a driver's row, Settlement audit trail); Delivery profit beside it"
# The fleet's writes are the owner's; the fake back end makes a reset
# driver's temporary password "Temp-" and 1000 plus the driver's id.
echo "Delivery fleet: Orders, Delivery, Delivery fleet (owner): Overview's delivery switch; Drivers: Add driver,"
echo "  a card's menu: Edit driver, Deactivate, Reactivate, Reset password (shown once, Copy)"
VELMORA_API_BASE_URL="$base/api" VELMORA_REALTIME_URL="$realtime_addr" VELMORA_REALTIME_KEY="$VELMORA_FAKE_REALTIME_KEY" \
  VELMORA_PRINTER_SCAN_SCOPE=loopback VELMORA_LAN_SCOPE=loopback "$build/bin/velmora_pos" ${till_args[@]+"${till_args[@]}"}
