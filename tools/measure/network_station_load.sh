#!/usr/bin/env bash
# Measures the program as a network station, outside the test suite: CPU use
# of the station with ten masters connected (the test master, paired with the
# first) while the DF processor simulator streams bearings that are all
# forwarded to every master; then what the masters received.
#
#   tools/measure/network_station_load.sh [build folder, default build] [bearings per second, default 20]
#
# The program runs from a temporary copy of its folder on a virtual display,
# where the test master shows the local master's workstation window.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="${1:-build}"
RATE="${2:-20}"
BIN="$BUILD/bin"
for t in Tarvix2 dfsim testmaster; do
  [ -x "$BIN/$t" ] || { echo "build $BUILD first (targets Tarvix2 dfsim testmaster)" >&2; exit 1; }
done

WORK="$(mktemp -d)"
SIM_PID="" XVFB_PID="" APP_PID="" MASTER_PID=""
cleanup() {
  exec 4>&- 2>/dev/null || true
  for p in "$APP_PID" "$MASTER_PID" "$XVFB_PID" "$SIM_PID"; do
    [ -n "$p" ] && kill "$p" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

cp "$BIN/Tarvix2" "$WORK/"
cp -r data/. "$WORK/"
mkdir -p "$WORK/home"
# Every bearing forwarded.
for f in Tarvix2.ini Tarvix2.bak; do
  sed -i 's/^NetEnabled=.*/NetEnabled=1\r/; s/^NetDecimationFactor=.*/NetDecimationFactor=1\r/' "$WORK/$f"
done

"$BIN/dfsim" --rate "$RATE" >"$WORK/pty" 2>/dev/null &
SIM_PID=$!
for _ in $(seq 1 200); do [ -s "$WORK/pty" ] && break; sleep 0.05; done
printf 'COM1=%s\n' "$(head -n 1 "$WORK/pty")" >"$WORK/SerialPorts.ini"

exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 1 200); do [ -s "$WORK/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -n 1 "$WORK/display")"
export DISPLAY

# Ten masters; the station file written for station 7; commands by a fifo.
mkfifo "$WORK/commands"
QT_QPA_PLATFORM=xcb "$BIN/testmaster" --masters 10 --station 7 --instance 7 --qj "$WORK" --window --pair 5 --quiet \
  <"$WORK/commands" >"$WORK/masters.log" 2>&1 &
MASTER_PID=$!
exec 4>"$WORK/commands"
for _ in $(seq 1 200); do [ -s "$WORK/QJ.INI" ] && break; sleep 0.05; done

HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" QT_QPA_PLATFORM=offscreen "$WORK/Tarvix2" -i7 >/dev/null 2>&1 &
APP_PID=$!

# Running: every master has had keep-alives for a few seconds.
for _ in $(seq 1 600); do
  n="$(grep -c '"Cmd":"CRC32".*"MasterPairedStationID":1' "$WORK/masters.log" || true)"
  [ "$n" -ge 50 ] && break
  sleep 0.1
done
sleep 2

TICK="$(getconf CLK_TCK)"
cpu() { awk '{print $14 + $15}' "/proc/$APP_PID/stat"; }
C0="$(cpu)"; S0="$(date +%s.%N)"
echo stats >&4
sleep 20
echo stats >&4
C1="$(cpu)"; S1="$(date +%s.%N)"
sleep 0.5
awk -v c0="$C0" -v c1="$C1" -v s0="$S0" -v s1="$S1" -v hz="$TICK" -v rate="$RATE" 'BEGIN {
  printf "station CPU with ten masters and %d bearings/s forwarded to each: %.2f %% of one core over %.1f s\n", rate, 100 * (c1 - c0) / hz / (s1 - s0), s1 - s0 }'
echo "resident memory: $(awk '/^VmRSS/{print $2, $3}' /proc/$APP_PID/status)"
echo "what the masters received (first and second count 20 s apart):"
grep -E '^master[0-9]+ ' "$WORK/masters.log" | sed 's/^/  /'
echo "keep-alives with a wrong check value: $(grep -c 'check value WRONG' "$WORK/masters.log" || true)"
