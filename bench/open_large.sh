#!/bin/bash
# Opens the large sample file in the real editor from the command line, beside a 1-line file in
# the same run, and reports: the time until its window shows the file (title set, first screen)
# against the 1-line file's, the time until the editor is quiet again (the load over) against
# `wc -l` on the same file, the process's peak memory against the file, and the CPU it uses
# while idle afterwards.
# Usage: bench/open_large.sh BUILD_DIR FILE   (runs on $DISPLAY, or on a private Xvfb)
set -euo pipefail
BUILD_DIR=$(cd "${1:?usage: open_large.sh BUILD_DIR FILE}" && pwd)
FILE=${2:?usage: open_large.sh BUILD_DIR FILE}
if [ -z "${DISPLAY:-}" ]; then
  exec "$(dirname "$0")/../scripts/with-xvfb.sh" bash "$0" "$@"
fi

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }
min() { echo "if ($1 < $2) $1 else $2" | bc -l; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }  # user + system CPU, in clock ticks
HZ=$(getconf CLK_TCK)

ONE=$(mktemp -d)/one.txt
echo "one line" > "$ONE"
trap 'rm -rf "$(dirname "$ONE")"' EXIT

# Starts the editor on $1 and sets PID and SHOWN (seconds until its title names the file).
open_file() {
  local Title T0
  Title="$(basename "$1") - Quillpad"
  T0=$(now)
  "$BUILD_DIR/quillpad" "$1" &
  PID=$!
  for _ in $(seq 6000); do  # at most about 60 s
    xdotool search --onlyvisible --name "^$Title\$" > /dev/null 2>&1 && break
    sleep 0.01
  done
  SHOWN=$(elapsed "$T0" "$(now)")
  START=$T0
}

# Waits until the editor has used no CPU for 0.3 s; sets QUIET (seconds from its start to the
# last moment it was seen busy, to within the 20 ms between looks).
wait_quiet() {
  local Last=-1 Ticks Now Busy=$START
  for _ in $(seq 6000); do  # at most a few minutes
    Ticks=$(ticks "$PID"); Now=$(now)
    if [ "$Ticks" != "$Last" ]; then
      Last=$Ticks Busy=$Now
    elif [ "$(echo "$Now - $Busy > 0.3" | bc -l)" = 1 ]; then
      break
    fi
    sleep 0.02
  done
  QUIET=$(elapsed "$START" "$Busy")
}

ROUNDS=3
BEST_WC=999 BEST_ONE=999 BEST_SHOWN=999 BEST_QUIET=999 PEAK_KB=0 IDLE_MAX=0
open_file "$ONE"; kill "$PID"; wait "$PID" 2>/dev/null || true  # the first start-up pays for cold caches
for R in $(seq $ROUNDS); do
  T0=$(now); wc -l "$FILE" > /dev/null; WC=$(elapsed "$T0" "$(now)")

  open_file "$ONE"; ONE_SHOWN=$SHOWN
  kill "$PID"; wait "$PID" 2>/dev/null || true

  open_file "$FILE"
  wait_quiet
  KB=$(awk '/VmHWM/ {print $2}' "/proc/$PID/status")
  T=$(ticks "$PID"); sleep 10; IDLE=$(( $(ticks "$PID") - T ))
  kill "$PID"; wait "$PID" 2>/dev/null || true

  printf 'round %d: wc -l %.3f s; 1-line file shown %.3f s; large file shown %.3f s, quiet %.3f s; peak %d MiB; idle %d ticks in 10 s\n' \
    "$R" "$WC" "$ONE_SHOWN" "$SHOWN" "$QUIET" $((KB / 1024)) "$IDLE"
  BEST_WC=$(min "$WC" "$BEST_WC"); BEST_ONE=$(min "$ONE_SHOWN" "$BEST_ONE")
  BEST_SHOWN=$(min "$SHOWN" "$BEST_SHOWN"); BEST_QUIET=$(min "$QUIET" "$BEST_QUIET")
  [ "$KB" -gt "$PEAK_KB" ] && PEAK_KB=$KB
  [ "$IDLE" -gt "$IDLE_MAX" ] && IDLE_MAX=$IDLE
done
SIZE=$(stat -c %s "$FILE")
printf 'best: first screen %.3f s against %.3f s for a 1-line file, ratio %.2f (target <= 2)\n' \
  "$BEST_SHOWN" "$BEST_ONE" "$(echo "$BEST_SHOWN / $BEST_ONE" | bc -l)"
printf 'best: quiet after %.3f s, wc -l %.3f s, ratio %.2f\n' \
  "$BEST_QUIET" "$BEST_WC" "$(echo "$BEST_QUIET / $BEST_WC" | bc -l)"
printf 'peak memory %d MiB for a %d MiB file, ratio %.2f (target <= 1.10 plus the start-up footprint)\n' \
  $((PEAK_KB / 1024)) $((SIZE / 1048576)) "$(echo "$PEAK_KB * 1024 / $SIZE" | bc -l)"
printf 'idle CPU after the load: at most %d ticks of %d in 10 s, %.2f%% of a CPU (target: none)\n' \
  "$IDLE_MAX" $((HZ * 10)) "$(echo "$IDLE_MAX * 100 / ($HZ * 10)" | bc -l)"
