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
. tools/measure/common.sh
need rxpoll rxsim dfsim
cp -r data/. "$WORK/"

start_sim "$WORK/df.pty" "$BIN/dfsim" --stream --rate 20
DF="$PTY"
for RX in 0 1; do
  start_sim "$WORK/rx$RX.pty" "$BIN/rxsim" --ini "$WORK/Receiver.ini" --rx "$RX"
  printf 'COM1=%s\nCOM2=%s\n' "$DF" "$PTY" >"$WORK/SerialPorts.ini"
  "$BIN/rxpoll" "$WORK" "$RX" "$SECONDS_RUN"
done
