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
. tools/measure/common.sh
need Tarvix2 dfsim testmaster
program_folder
# Every bearing forwarded.
for f in Tarvix2.ini Tarvix2.bak; do
  sed -i 's/^NetEnabled=.*/NetEnabled=1\r/; s/^NetDecimationFactor=.*/NetDecimationFactor=1\r/' "$WORK/$f"
done

start_sim "$WORK/pty" "$BIN/dfsim" --rate "$RATE" 2>/dev/null
printf 'COM1=%s\n' "$PTY" >"$WORK/SerialPorts.ini"

virtual_display

# Ten masters; the station file written for station 7; commands by a fifo.
# (Held open for writing first, so that opening it to read does not wait.)
mkfifo "$WORK/commands"
exec 4<>"$WORK/commands"
QT_QPA_PLATFORM=xcb spawn "$BIN/testmaster" --masters 10 --station 7 --instance 7 --qj "$WORK" --window --pair 5 --quiet \
  <"$WORK/commands" >"$WORK/masters.log" 2>&1
wait_for_file "$WORK/QJ.INI"

HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" QT_QPA_PLATFORM=offscreen spawn "$WORK/Tarvix2" -i7 >/dev/null 2>&1
APP_PID=$LAST_PID

# Running: every master has had keep-alives for a few seconds.
for _ in $(seq 1 600); do
  n="$(grep -c '"Cmd":"CRC32".*"MasterPairedStationID":1' "$WORK/masters.log" || true)"
  [ "$n" -ge 50 ] && break
  sleep 0.1
done
sleep 2

C0="$(cpu_ticks "$APP_PID")"; S0="$(date +%s.%N)"
echo stats >&4
sleep 20
echo stats >&4
C1="$(cpu_ticks "$APP_PID")"; S1="$(date +%s.%N)"
sleep 0.5
awk -v c0="$C0" -v c1="$C1" -v s0="$S0" -v s1="$S1" -v hz="$TICK" -v rate="$RATE" 'BEGIN {
  printf "station CPU with ten masters and %d bearings/s forwarded to each: %.2f %% of one core over %.1f s\n", rate, 100 * (c1 - c0) / hz / (s1 - s0), s1 - s0 }'
echo "resident memory: $(awk '/^VmRSS/{print $2, $3}' /proc/$APP_PID/status)"
echo "what the masters received (first and second count 20 s apart):"
grep -E '^master[0-9]+ ' "$WORK/masters.log" | sed 's/^/  /'
echo "keep-alives with a wrong check value: $(grep -c 'check value WRONG' "$WORK/masters.log" || true)"
