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
. tools/measure/common.sh
need Tarvix2 dfsim
program_folder

# Simulator, every received command time-stamped.
start_sim "$WORK/pty" "$BIN/dfsim" --verbose --rate 20 2> >(while IFS= read -r l; do printf '%s %s\n' "$(date +%s.%N)" "$l"; done >"$WORK/sim.log")
printf 'COM1=%s\n' "$PTY" >"$WORK/SerialPorts.ini"

virtual_display

T0="$(date +%s.%N)"
HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" spawn "$WORK/Tarvix2" >/dev/null 2>&1
APP_PID=$LAST_PID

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

C0="$(cpu_ticks "$APP_PID")"; S0="$(date +%s.%N)"
sleep 10
C1="$(cpu_ticks "$APP_PID")"; S1="$(date +%s.%N)"
awk -v c0="$C0" -v c1="$C1" -v s0="$S0" -v s1="$S1" -v hz="$TICK" 'BEGIN {
  printf "CPU while showing 20 bearings/s: %.1f %% of one core over %.1f s\n", 100 * (c1 - c0) / hz / (s1 - s0), s1 - s0 }'
