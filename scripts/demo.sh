#!/usr/bin/env bash
# Makes the running demo's fake back end act on its own, from a second
# terminal beside scripts/run.sh:
#   scripts/demo.sh order             a new delivery-app order waits at the till
#   scripts/demo.sh complaint         a customer complains about the newest order
#   scripts/demo.sh order-changed ID  the order moves one status on
#   scripts/demo.sh pharmacist-check off|on
#                                     the back end loses its pharmacist PIN
#                                     check (it answers 404), or has it again
#   scripts/demo.sh unmute            the store's dashboard turns a muted
#                                     till's sound back on (at its next
#                                     heartbeat)
# Exits 2 on a command or id it does not know, 1 when no demo runs or the
# back end refused.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage="usage: scripts/demo.sh order | complaint | order-changed ID | pharmacist-check off|on | unmute"
verb=${1:-}
body='{}'
case "$verb" in
  order | complaint | unmute)
    [ $# -eq 1 ] || { echo "$verb takes nothing more; $usage" >&2; exit 2; }
    ;;
  order-changed)
    [ $# -eq 2 ] || { echo "order-changed needs one order id; $usage" >&2; exit 2; }
    # An id as the back end gives them: nothing to quote in the body.
    [[ "$2" =~ ^[A-Za-z0-9_.-]{1,64}$ ]] || { echo "not an order id: use the id an order shows (such as app-1)" >&2; exit 2; }
    body="{\"id\":\"$2\"}"
    ;;
  pharmacist-check)
    [ $# -eq 2 ] && { [ "$2" = off ] || [ "$2" = on ]; } || { echo "pharmacist-check takes off or on; $usage" >&2; exit 2; }
    body="{\"state\":\"$2\"}"
    ;;
  "")
    echo "$usage" >&2
    exit 2
    ;;
  *)
    echo "unknown command; $usage" >&2
    exit 2
    ;;
esac

. "$root/scripts/demo-state.sh"
state_file=$(velmora_demo_state_dir)/demo.state
if ! velmora_demo_running_pid "$state_file" >/dev/null; then
  echo "No demo runs: start one with scripts/run.sh first." >&2
  exit 1
fi
base=$(velmora_demo_state_value "$state_file" backend)
if [[ ! "$base" =~ ^http://127\.0\.0\.1:[0-9]+$ ]]; then
  echo "The demo is still starting; try again in a moment." >&2
  exit 1
fi
command -v curl >/dev/null || { echo "curl is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

answer=$(mktemp)
trap 'rm -f "$answer"' EXIT
if ! status=$(curl -sS --noproxy '*' --max-time 10 -o "$answer" -w '%{http_code}' -X POST \
  -H 'Content-Type: application/json' --data "$body" "$base/demo/$verb"); then
  echo "The demo's back end at $base did not answer." >&2
  exit 1
fi
message=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get("message", ""))' "$answer" 2>/dev/null || true)
case "$status" in
  200) echo "$message" ;;
  404 | 422) echo "${message:-refused ($status)}" >&2; exit 2 ;;
  *) echo "${message:-refused ($status)}" >&2; exit 1 ;;
esac
