#!/usr/bin/env bash
# The Windows program's cases, run by run_under_wine.sh on its display.
set -uo pipefail
install=$1
work=$2
failed=0
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }
# Runs the program from another folder, as a shortcut would; its exit code.
program() { (cd "$work" && wine "$install/velmora_pos.exe" "$@" 2>>"$work/program.err"); }
has() { grep -qxF "$2" "$1" || fail "$1 lacks '$2': $(tr '\n' ' ' <"$1" 2>/dev/null)"; }
theme() {
  local key='HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'
  if [ -n "$1" ]; then
    wine reg add "$key" /v AppsUseLightTheme /t REG_DWORD /d "$1" /f >/dev/null 2>&1 || fail "reg add of theme '$1'"
  else wine reg delete "$key" /v AppsUseLightTheme /f >/dev/null 2>&1; fi
}
# One wine server for every case: a server that ends between two cases
# saves the registry while the next case's server may already read it, and
# that case misses the value the one before it wrote.
wineserver -p
trap 'wineserver -k 2>/dev/null' EXIT
fresh() { rm -f "$work/$1" "$work/$1.args"; echo "$work/$1"; }
plugins="AudioPlaybackPlugin,ConnectivityStatusPlugin,FirebaseAppPlugin,SerialPortPlugin,ServiceDiscoveryPlugin,PermissionsPlugin,BluetoothPrinterPlugin,PdfPrintingPlugin,CredentialAutofillPlugin,UrlLauncherPlugin"

(cd "$install" && VELMORA_DWM_LOG="$work/checks-dwm.log" wine ./win32_runner_checks.exe) || fail "the window checks"

# Arguments in order, the quoted one whole, the empty one kept; the window
# hidden until the first frame, the view its child, plugins in order.
r=$(fresh plain)
program "$r" "two words" "" last
rc=$?
[ "$rc" = 0 ] || fail "a closed window ends with $rc, not 0"
printf '%s\ntwo words\n\nlast\n' "$r" | cmp -s - "$r.args" || fail "the app got: $(cat "$r.args" 2>/dev/null | tr '\n' '|')"
has "$r" "visible_before_first_frame=0"
has "$r" "visible_after_first_frame=1"
has "$r" "view_is_child=1"
has "$r" "view_fills_client=1"
has "$r" "title=فيلمورا كاشير"
has "$r" "window=10,10,1280,720"
has "$r" "plugins=$plugins"
has "$r" "taken_message=42"
has "$r" "font_reloads=1"

program
rc=$?
[ "$rc" = 0 ] || fail "with no arguments it ends with $rc"

r=$(fresh scaled)
VELMORA_STANDIN_DPI=144 program "$r"
has "$r" "window=15,15,1920,1080"

# The title bar follows the user's app theme; no value, nothing set.
for value in 0 1 ""; do
  rm -f "$work/dwm.log"
  theme "$value"
  VELMORA_DWM_LOG="$work/dwm.log" program "$(fresh themed)"
  seen=$(cat "$work/dwm.log" 2>/dev/null)
  case "$value" in
    0) want="20=1" ;;
    1) want="20=0" ;;
    *) want="" ;;
  esac
  [ "$seen" = "$want" ] || fail "theme '$value' set '$seen', not '$want'"
done

VELMORA_STANDIN_REFUSE_PLUGIN=SerialPortPlugin program "$(fresh refused)"
rc=$?
[ "$rc" = 0 ] || fail "a missing registrar ends the program with $rc"
grep -q "no registrar for SerialPortPlugin; skipped" "$work/program.err" || fail "the missing registrar is not said"
has "$work/refused" "plugins=$plugins"

# Exit 1 and no window: no view, no app library, a library without the entry.
r=$(fresh noview)
VELMORA_STANDIN_NO_VIEW=1 program "$r"
rc=$?
[ "$rc" = 1 ] || fail "no view ends with $rc, not 1"
[ ! -e "$r" ] || fail "a window was drawn without a view"
mv "$install/data/app.so" "$install/data/app.keep"
program "$(fresh noapp)"
rc=$?
[ "$rc" = 1 ] || fail "no app library ends with $rc, not 1"
cp "$install/dwmapi.dll" "$install/data/app.so"
program "$(fresh noentry)"
rc=$?
[ "$rc" = 1 ] || fail "an app library without the entry ends with $rc, not 1"
mv -f "$install/data/app.keep" "$install/data/app.so"

# One till: a second start brings the first back and ends with 0.
first=$(fresh first)
VELMORA_STANDIN_STAY=1 program "$first" &
pid=$!
for _ in $(seq 600); do grep -q '^ready=1' "$first" 2>/dev/null && break; sleep 0.1; done
grep -q '^ready=1' "$first" || fail "the first till never drew its window"
second=$(fresh second)
program "$second"
rc=$?
[ "$rc" = 0 ] || fail "the second start ends with $rc, not 0"
[ ! -e "$second.args" ] || fail "the second start opened a till of its own"
wait "$pid"
rc=$?
[ "$rc" = 0 ] || fail "the first till ends with $rc"
has "$first" "raised=1"

if [ "$failed" -gt 0 ]; then
  echo "Windows runner under wine: $failed failed"
  exit 1
fi
echo "Windows runner under wine: every case held"
