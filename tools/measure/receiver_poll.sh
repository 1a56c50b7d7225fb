#!/usr/bin/env bash
# CPU of the receiver and DF links while the receiver is polled every second
# (frequency, mode and squelch queries) and the DF processor streams 20
# bearing lines/s, for each shipped receiver, against the two simulators.
#
#   tools/measure/receiver_poll.sh [build folder, default build] [seconds, default 30]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="${1:-build}"
SECONDS_RUN="${2:-30}"
BIN="$BUILD/bin"
for t in rxpoll rxsim dfsim; do
  [ -x "$BIN/$t" ] || { echo "build $BUILD first (targets rxpoll rxsim dfsim)" >&2; exit 1; }
done

WORK="$(mktemp -d)"
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
cp -r data/. "$WORK/"

# Starts a simulator (not in a subshell, so it is stopped at the end) and
# leaves the device path it prints in PTY.
start() { # start <pty file> <command...>
  local out="$1"; shift
  "$@" >"$out" &
  PIDS+=($!)
  for _ in $(seq 1 200); do [ -s "$out" ] && break; sleep 0.05; done
  PTY="$(head -n 1 "$out")"
}

start "$WORK/df.pty" "$BIN/dfsim" --stream --rate 20
DF="$PTY"
for RX in 0 1; do
  start "$WORK/rx$RX.pty" "$BIN/rxsim" --ini "$WORK/Receiver.ini" --rx "$RX"
  printf 'COM1=%s\nCOM2=%s\n' "$DF" "$PTY" >"$WORK/SerialPorts.ini"
  "$BIN/rxpoll" "$WORK" "$RX" "$SECONDS_RUN"
done
