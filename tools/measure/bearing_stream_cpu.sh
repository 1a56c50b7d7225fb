#!/usr/bin/env bash
# CPU share of the program while its window, shown on a virtual display,
# follows a circling target (3 degrees a line) at the link's full rate of
# 100 bearing lines/s: the cost of showing bearings, the painting above all.
# Each run starts the simulator and the program afresh, waits until the
# bearing stream runs, lets it settle and then measures a fixed time; the
# X server's share is given beside it, since what the program flushes to
# the screen costs there too.
#
#   tools/measure/bearing_stream_cpu.sh [build folder, default build] [seconds per run, default 20] [runs, default 5]
#
# Build the folder as Release or RelWithDebInfo: a Debug or sanitizer build
# measures the instrumentation.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="${1:-build}"
SECONDS_RUN="${2:-20}"
RUNS="${3:-5}"
RATE=100
TURN=3
BIN="$BUILD/bin"
. tools/measure/common.sh
need Tarvix2 dfsim

build_type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$BUILD/CMakeCache.txt" 2>/dev/null || true)"
case "$build_type" in
Release | RelWithDebInfo) ;;
*) echo "note: $BUILD is a '${build_type:-no type}' build; the figures are not those of a release" >&2 ;;
esac

virtual_display
XVFB_PID=$LAST_PID

# run <n>: one program against one simulator; prints the run's line and
# leaves its program share in SHARE.
run() {
  local dir="$WORK/run$1"
  mkdir -p "$dir"
  program_folder "$dir"
  start_sim "$dir/pty" "$BIN/dfsim" --verbose --rate "$RATE" --turn "$TURN" 2>"$dir/sim.log"
  local sim=$LAST_PID
  printf 'COM1=%s\n' "$PTY" >"$dir/SerialPorts.ini"
  HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" spawn "$dir/Tarvix2" >/dev/null 2>&1
  local app=$LAST_PID

  # Running: the bearing output restarted after the first status read.
  running() { awk '/dfsim< STATUS/{s=1} s && /dfsim< START$/{f=1} END{exit !f}' "$dir/sim.log"; }
  local _
  for _ in $(seq 1 600); do
    running && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.05
  done
  running || { echo "run $1: the program did not come up" >&2; cat "$dir/sim.log" >&2; exit 1; }
  sleep 2

  local c0 x0 s0 c1 x1 s1
  c0="$(cpu_ticks "$app")"; x0="$(cpu_ticks "$XVFB_PID")"; s0="$(date +%s.%N)"
  sleep "$SECONDS_RUN"
  c1="$(cpu_ticks "$app")"; x1="$(cpu_ticks "$XVFB_PID")"; s1="$(date +%s.%N)"
  # A program that stopped reading (or died) would measure as cheap.
  kill -0 "$app" 2>/dev/null || { echo "run $1: the program ended during the run" >&2; exit 1; }
  read -r SHARE XSHARE < <(awk -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" -v s0="$s0" -v s1="$s1" -v hz="$TICK" \
    'BEGIN { printf "%.2f %.2f\n", 100 * (c1 - c0) / hz / (s1 - s0), 100 * (x1 - x0) / hz / (s1 - s0) }')
  printf 'run %d: program %5.2f %% of a core, X server %5.2f %%, over %s s; resident %s\n' "$1" "$SHARE" "$XSHARE" "$SECONDS_RUN" \
    "$(awk '/^VmRSS/{print $2, $3}' "/proc/$app/status")"
  kill "$app" "$sim" 2>/dev/null || true
  wait "$app" "$sim" 2>/dev/null || true
}

echo "bearing stream of $RATE lines/s, the target circling $TURN degrees a line, window on $DISPLAY"
SHARES=()
XSHARES=()
for i in $(seq 1 "$RUNS"); do
  run "$i"
  SHARES+=("$SHARE")
  XSHARES+=("$XSHARE")
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
echo "median of $RUNS runs: program $(median "${SHARES[@]}") % of a core, X server $(median "${XSHARES[@]}") %"
