# Sourced by scripts/run.sh and scripts/demo.sh: where a running demo keeps
# its state, a file of two lines, "pid=<the run script's pid>" and, once its
# fake back end is up, "backend=<its address>". The folder is this user's
# own: the runtime folder, else one in /tmp made for this user alone.

velmora_demo_state_dir() {
  if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ] && [ -O "$XDG_RUNTIME_DIR" ]; then
    printf '%s/velmora-demo\n' "$XDG_RUNTIME_DIR"
  else
    printf '/tmp/velmora-demo-%s\n' "$(id -u)"
  fi
}

# Makes the state folder; refuses one that is a link or another user's (a
# folder of that name in /tmp may be anyone's).
velmora_demo_state_make() {
  local dir=$1
  [ -e "$dir" ] || [ -L "$dir" ] || mkdir -m 700 "$dir"
  if [ -L "$dir" ] || [ ! -d "$dir" ] || [ ! -O "$dir" ]; then
    echo "$dir is not a folder of this user's own; remove it and start again" >&2
    return 1
  fi
  chmod 700 "$dir"
}

# A member of the state file ("" when it has none).
velmora_demo_state_value() {
  local file=$1 key=$2
  [ -f "$file" ] && [ ! -L "$file" ] || return 0
  sed -n "s/^$key=//p" "$file" | head -n 1
}

# Prints the pid of the run script whose demo runs; fails when none runs (no
# state, or its pid is gone or taken by another program since).
velmora_demo_running_pid() {
  local file=$1 pid
  pid=$(velmora_demo_state_value "$file" pid)
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  kill -0 "$pid" 2>/dev/null || return 1
  if [ -r "/proc/$pid/cmdline" ]; then
    tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q 'run\.sh' || return 1
  fi
  printf '%s\n' "$pid"
}
