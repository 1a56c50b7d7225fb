# What the measuring scripts share; sourced by them from the source tree's
# top, after BUILD and BIN are set. Everything started here and the temporary
# folder WORK are gone when the script ends, however it ends.

# need <target...>: each target built in BIN, or say what to build.
need() {
  local t
  for t in "$@"; do
    [ -x "$BIN/$t" ] || { echo "build $BUILD first (targets $*)" >&2; exit 1; }
  done
}

WORK="$(mktemp -d)"
PIDS=()
cleanup() {
  exec 4>&- 2>/dev/null || true
  local i
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# spawn <command...>: runs it in the background (redirections of the call
# apply, standard input too: a plain "&" would give it /dev/null) and leaves
# its process in LAST_PID; stopped at the end, the last started first.
spawn() {
  "$@" <&0 &
  LAST_PID=$!
  PIDS+=("$LAST_PID")
}

# wait_for_file <file>: up to 10 s until the file has something in it.
wait_for_file() {
  local _
  for _ in $(seq 1 200); do [ -s "$1" ] && return 0; sleep 0.05; done
  return 1
}

# start_sim <pty file> <command...>: a simulator that prints its device path
# first; the path is left in PTY.
start_sim() {
  local out="$1"
  shift
  spawn "$@" >"$out"
  wait_for_file "$out"
  PTY="$(head -n 1 "$out")"
}

# program_folder [folder]: the program with the shipped files in the folder
# (default WORK), and a home folder of its own (settings and registry stay
# in it).
program_folder() {
  local dir="${1:-$WORK}"
  mkdir -p "$dir/home"
  cp "$BIN/Tarvix2" "$dir/"
  cp -r data/. "$dir/"
}

# virtual_display: an X server of its own, DISPLAY exported.
virtual_display() {
  exec 3>"$WORK/display"
  spawn Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1
  wait_for_file "$WORK/display"
  DISPLAY=":$(head -n 1 "$WORK/display")"
  export DISPLAY
}

# cpu_ticks <pid>: user and system time of the process so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
TICK="$(getconf CLK_TCK)"
