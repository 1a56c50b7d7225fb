#!/usr/bin/env bash
# Measures, outside the test suite, how long the program takes to put its
# main window on the screen, for three ways of starting, against the
# simulators on a virtual display:
#
#   direct   the DF processor simulator on COM1, the receiver simulator on
#            COM2: from the launch to the main window;
#   relayed  the receiver behind the DF processor (the DF simulator relays
#            to a receiver simulator of its own), both on COM1: from the
#            launch to the main window; the pass-through entry and end codes
#            the processor received are counted;
#   demo     a silent DF processor: from the click on "DEMO MODE" in the
#            communication-error prompt to the main window.
#
#   tools/measure/startup_paths.sh [build folder, default build] [runs, default 3]
#
# Each run starts from a fresh copy of the program folder (settings files and
# a registry of its own). Pressing the prompt's button takes xdotool
# (scripts/deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="${1:-build}"
RUNS="${2:-3}"
BIN="$BUILD/bin"
. tools/measure/common.sh
need Tarvix2 dfsim rxsim
command -v xdotool >/dev/null || { echo "xdotool is needed (scripts/deps.sh installs it)" >&2; exit 1; }

virtual_display

now() { date +%s.%N; }

# visible_window <title pattern>: the id of a shown window whose title
# matches, or nothing.
visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true; }

# wait_window <title pattern> <seconds>: polls until such a window shows;
# leaves the moment in SEEN and its id in WIN.
wait_window() {
  local end
  end="$(awk -v t="$(now)" -v s="$2" 'BEGIN { printf "%.3f", t + s }')"
  while :; do
    WIN="$(visible_window "$1")"
    if [ -n "$WIN" ]; then SEEN="$(now)"; return 0; fi
    awk -v t="$(now)" -v e="$end" 'BEGIN { exit !(t > e) }' && return 1
    sleep 0.02
  done
}

MAIN_TITLE='Remote Operation for'

# one_run <kind> <n>: starts the simulators and the program for the kind,
# prints the time, and stops them all again.
one_run() {
  local kind="$1" run="$WORK/$1-$2" started=${#PIDS[@]} t0 t1 i
  program_folder "$run"
  case "$kind" in
    direct)
      start_sim "$run/df.pty" "$BIN/dfsim" --verbose 2>"$run/df.log"
      local df="$PTY"
      start_sim "$run/rx.pty" "$BIN/rxsim" --ini "$run/Receiver.ini" --rx 0
      printf 'COM1=%s\nCOM2=%s\n' "$df" "$PTY" >"$run/SerialPorts.ini"
      sed -i 's/^RxON=0/RxON=1/' "$run/Tarvix2.ini" "$run/Tarvix2.bak"
      ;;
    relayed)
      start_sim "$run/df.pty" "$BIN/dfsim" --verbose --receiver --ini "$run/Receiver.ini" --rx 0 2>"$run/df.log"
      printf 'COM1=%s\n' "$PTY" >"$run/SerialPorts.ini"
      sed -i 's/^RxON=0/RxON=1/; s/^RxCOMport=2/RxCOMport=1/' "$run/Tarvix2.ini" "$run/Tarvix2.bak"
      ;;
    demo)
      start_sim "$run/df.pty" "$BIN/dfsim" --silent 2>/dev/null
      printf 'COM1=%s\n' "$PTY" >"$run/SerialPorts.ini"
      ;;
  esac

  t0="$(now)"
  HOME="$run/home" XDG_CONFIG_HOME="$run/home/.config" spawn "$run/Tarvix2" >"$run/program.log" 2>&1
  if [ "$kind" = demo ]; then
    wait_window '^Tarvix2b$' 60 || { echo "  $kind: no prompt"; return 1; }
    # DEMO MODE is the last button of the bottom row, at the right edge.
    eval "$(xdotool getwindowgeometry --shell "$WIN")"
    xdotool mousemove --sync $((X + WIDTH - 30)) $((Y + HEIGHT - 20))
    t0="$(now)"
    xdotool click 1
  fi
  if wait_window "$MAIN_TITLE" 120; then
    t1="$SEEN"
    printf '  %-8s run %d: %6.2f s' "$kind" "$2" "$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')"
    if [ "$kind" = relayed ]; then
      printf '  (pass-through entered %d times, end codes received %d)' \
        "$(grep -c 'dfsim< T2R5P1M8K3$' "$run/df.log" || true)" "$(grep -c 'dfsim< 3K8M1P5R2T$' "$run/df.log" || true)"
    fi
    printf '\n'
    echo "$kind $(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" >>"$WORK/times"
  else
    echo "  $kind run $2: no main window within 120 s; the program said:"
    tail -n 5 "$run/program.log" | sed 's/^/    /'
  fi

  # Everything of this run ends before the next starts.
  for ((i = ${#PIDS[@]} - 1; i >= started; i--)); do kill "${PIDS[i]}" 2>/dev/null || true; done
  for ((i = ${#PIDS[@]} - 1; i >= started; i--)); do wait "${PIDS[i]}" 2>/dev/null || true; done
  PIDS=("${PIDS[@]:0:started}")
}

echo "launch (demo: the click on DEMO MODE) to the main window on the screen:"
for kind in direct relayed demo; do
  for n in $(seq 1 "$RUNS"); do one_run "$kind" "$n"; done
done
echo "mean:"
awk '{ s[$1] += $2; n[$1]++ } END { for (k in s) printf "  %-8s %6.2f s over %d runs\n", k, s[k] / n[k], n[k] }' "$WORK/times" | sort
