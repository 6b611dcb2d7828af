#!/usr/bin/env bash
# scripts/demo.sh refuses a command or an order id it does not know with one
# line and exit 2, before it looks for a demo, and says so with exit 1 when
# no demo runs (no state, or a state whose run script is gone).
set -u
demo=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
failed=0

expect() {
  local want=$1 err got
  shift
  err=$("$demo" "$@" 2>&1 >/dev/null)
  got=$?
  if [ "$got" -ne "$want" ] || [ -z "$err" ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ]; then
    echo "demo.sh $* exited $got (wanted $want) saying: $err"
    failed=1
  fi
}

expect 2
expect 2 bogus
expect 2 order extra
expect 2 complaint extra
expect 2 order-changed
expect 2 order-changed app-1 app-2
expect 2 order-changed 'app 1'
expect 2 order-changed 'app-1;true'
expect 2 order-changed '../app-1'
expect 2 order-changed "$(printf 'a%.0s' $(seq 65))"
expect 1 order
mkdir -m 700 "$runtime/velmora-demo"
# A pid no process has (above the kernel's largest).
printf 'pid=%s\nbackend=http://127.0.0.1:1\n' 99999999 >"$runtime/velmora-demo/demo.state"
expect 1 complaint
expect 1 order-changed app-1
exit $failed
