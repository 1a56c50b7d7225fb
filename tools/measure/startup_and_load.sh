#!/usr/bin/env bash
# Measures the program against the DF processor simulator, outside the test
# suite: time from process start to the running window (the bearing output
# restarted after the first status read), with the waits the start-up
# prescribes subtracted; resident memory after the start; CPU use while the
# window shows a bearing stream of 20 lines/s for 10 s.
#
#   tools/measure/startup_and_load.sh [build folder, default build]
#
# The program runs from a temporary copy of its folder (settings files and a
# registry of its own) on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="${1:-build}"
BIN="$BUILD/bin"
[ -x "$BIN/Tarvix2" ] && [ -x "$BIN/dfsim" ] || { echo "build $BUILD first (targets Tarvix2 dfsim)" >&2; exit 1; }

WORK="$(mktemp -d)"
SIM_PID="" XVFB_PID="" APP_PID=""
cleanup() {
  for p in "$APP_PID" "$XVFB_PID" "$SIM_PID"; do
    [ -n "$p" ] && kill "$p" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

cp "$BIN/Tarvix2" "$WORK/"
cp -r data/. "$WORK/"
mkdir -p "$WORK/home"

# Simulator, every received command time-stamped.
"$BIN/dfsim" --verbose --rate 20 >"$WORK/pty" 2> >(while IFS= read -r l; do printf '%s %s\n' "$(date +%s.%N)" "$l"; done >"$WORK/sim.log") &
SIM_PID=$!
for _ in $(seq 1 200); do [ -s "$WORK/pty" ] && break; sleep 0.05; done
printf 'COM1=%s\n' "$(head -n 1 "$WORK/pty")" >"$WORK/SerialPorts.ini"

# Virtual display.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 1 200); do [ -s "$WORK/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -n 1 "$WORK/display")"
export DISPLAY

T0="$(date +%s.%N)"
HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" "$WORK/Tarvix2" >/dev/null 2>&1 &
APP_PID=$!

# Running: the second START (after the first STATUS) has arrived.
for _ in $(seq 1 600); do
  if awk '/dfsim< STATUS/{s=1} s && /dfsim< START$/{f=1} END{exit !f}' "$WORK/sim.log"; then break; fi
  sleep 0.05
done
T1="$(awk '/dfsim< STATUS/{s=1} s && /dfsim< START$/{print $1; exit}' "$WORK/sim.log")"
[ -n "$T1" ] || { echo "the program did not come up"; cat "$WORK/sim.log"; exit 1; }

# The waits the start-up prescribes, from the commands that went out: the
# port's 0.5 s settle, the 0.5 s load pause, 0.1 s per STOP, 0.03 s after a
# stop seen, a model, a first bearing, each mode, tone, integration time,
# IF bandwidth, attenuator and gain; 0.35 s after a band, 0.18 s after track
# and hold, 0.08 s after the fine tune.
PRESCRIBED="$(awk '
  { c = $3 }
  c == "STOP" { w += 0.1; stops++ }
  c == "MODEL" || c == "START" { w += 0.03 }
  c ~ /^(MODE|TONE|BINT|IFBW|VATN|GAIN|DOFF|MUTE)=/ { w += 0.03 }
  c ~ /^BAND=/ && c != "BAND=00" { w += 0.35 }
  c ~ /^THLD=/ { w += 0.18 }
  c ~ /^FT=/ { w += 0.08 }
  c == "STATUS" { print w + 0.5 + 0.5 + 0.03 * 2; exit }' "$WORK/sim.log")"

echo "commands until running (seconds after start):"
awk -v t0="$T0" '{printf "  %7.3f %s\n", $1 - t0, $3} /dfsim< STATUS/{s=1} s && /dfsim< START$/{exit}' "$WORK/sim.log"
awk -v t0="$T0" -v t1="$T1" -v p="$PRESCRIBED" 'BEGIN {
  printf "start-up: %.3f s to the running window; prescribed waits %.3f s; without them %.3f s\n", t1 - t0, p, t1 - t0 - p }'
# The simulator sends the first bearing after START one bearing period later
# (0.05 s at 20 lines/s); that is the device's time, not the program's.
STARTS="$(awk '/dfsim< STATUS/{exit} $3 == "START" {n++} END {print n + 0}' "$WORK/sim.log")"
awk -v n="$STARTS" -v t0="$T0" -v t1="$T1" -v p="$PRESCRIBED" 'BEGIN {
  printf "  of that, %.3f s the simulator took to send its first bearing after START; the program'"'"'s own %.3f s\n", n * 0.05, t1 - t0 - p - n * 0.05 }'

sleep 1
echo "resident memory after start: $(awk '/^VmRSS/{print $2, $3}' /proc/$APP_PID/status)"

TICK="$(getconf CLK_TCK)"
cpu() { awk '{print $14 + $15}' "/proc/$APP_PID/stat"; }
C0="$(cpu)"; S0="$(date +%s.%N)"
sleep 10
C1="$(cpu)"; S1="$(date +%s.%N)"
awk -v c0="$C0" -v c1="$C1" -v s0="$S0" -v s1="$S1" -v hz="$TICK" 'BEGIN {
  printf "CPU while showing 20 bearings/s: %.1f %% of one core over %.1f s\n", 100 * (c1 - c0) / hz / (s1 - s0), s1 - s0 }'
