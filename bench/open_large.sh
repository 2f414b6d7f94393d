#!/bin/bash
# Opens the large sample file in the real editor from the command line and reports how long it
# takes until its window shows the file (title set) and the process's peak memory, beside the
# time `wc -l` takes on the same file in the same run.
# Usage: bench/open_large.sh BUILD_DIR FILE   (runs on $DISPLAY, or on a private Xvfb)
set -euo pipefail
BUILD_DIR=$(cd "${1:?usage: open_large.sh BUILD_DIR FILE}" && pwd)
FILE=${2:?usage: open_large.sh BUILD_DIR FILE}
if [ -z "${DISPLAY:-}" ]; then
  exec "$(dirname "$0")/../scripts/with-xvfb.sh" bash "$0" "$@"
fi

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }

TITLE="$(basename "$FILE") - Quillpad"
ROUNDS=3
BEST_WC=999 BEST_OPEN=999 PEAK_KB=0
for R in $(seq $ROUNDS); do
  T0=$(now); wc -l "$FILE" > /dev/null; T1=$(now)
  WC=$(elapsed "$T0" "$T1")

  T0=$(now)
  "$BUILD_DIR/quillpad" "$FILE" &
  PID=$!
  for _ in $(seq 3000); do  # at most about 60 s
    xdotool search --name "^$TITLE\$" > /dev/null 2>&1 && break
    sleep 0.01
  done
  T1=$(now)
  OPEN=$(elapsed "$T0" "$T1")
  sleep 0.5  # let the first screen paint before reading the peak
  KB=$(awk '/VmHWM/ {print $2}' "/proc/$PID/status")
  kill "$PID"; wait "$PID" 2>/dev/null || true

  printf 'round %d: wc -l %.3f s, open %.3f s, peak %d MiB\n' "$R" "$WC" "$OPEN" $((KB / 1024))
  BEST_WC=$(echo "if ($WC < $BEST_WC) $WC else $BEST_WC" | bc -l)
  BEST_OPEN=$(echo "if ($OPEN < $BEST_OPEN) $OPEN else $BEST_OPEN" | bc -l)
  [ "$KB" -gt "$PEAK_KB" ] && PEAK_KB=$KB
done
SIZE=$(stat -c %s "$FILE")
printf 'best: wc -l %.3f s, open to title %.3f s, ratio %.2f (target <= 5)\n' \
  "$BEST_WC" "$BEST_OPEN" "$(echo "$BEST_OPEN / $BEST_WC" | bc -l)"
printf 'peak memory %d MiB for a %d MiB file, ratio %.2f (target <= 1.25)\n' \
  $((PEAK_KB / 1024)) $((SIZE / 1048576)) "$(echo "$PEAK_KB * 1024 / $SIZE" | bc -l)"
