#!/bin/bash
# Streams the sample file into the real editor, as standard input (`cat FILE | quillpad -`) and
# as a console's command (`quillpad --run 'cat FILE'`), and reports each rate against
# `cat FILE | wc -l` timed just before it in the same round. A stream's time runs from cat's
# start to its end: cat ends once all it wrote is read but what the pipe still holds (1 MB).
# Also the memory the editor grew by (peak resident, less what it held before the stream) against
# the bytes it keeps.
# Usage: bench/stream_console.sh BUILD_DIR FILE   (runs on $DISPLAY, or on a private Xvfb)
set -euo pipefail
BUILD_DIR=$(cd "${1:?usage: stream_console.sh BUILD_DIR FILE}" && pwd)
FILE=${2:?usage: stream_console.sh BUILD_DIR FILE}
if [ -z "${DISPLAY:-}" ]; then
  exec "$(dirname "$0")/../scripts/with-xvfb.sh" bash "$0" "$@"
fi

now() { date +%s.%N; }
ratio() { echo "scale=2; $1 / $2" | bc -l; }
kb() { awk -v k="$2" '$1 == k ":" {print $2}' "/proc/$1/status"; }
BYTES=$(stat -c %s "$FILE")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"; [ -n "${PID:-}" ] && kill "$PID" 2>/dev/null; true' EXIT

wait_window() {
  local Id
  for _ in $(seq 3000); do  # at most about 30 s
    Id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1) && [ -n "$Id" ] && echo "$Id" && return 0
    sleep 0.01
  done
  echo "no window $1" >&2
  exit 1
}

reference() {
  local T0
  T0=$(now)
  cat "$FILE" | wc -l > /dev/null
  echo "$(now) - $T0" | bc -l
}

stop_editor() {
  kill "$PID" 2>/dev/null || true
  wait "$PID" 2>/dev/null || true
  PID=
}

# Peak memory grown against the bytes kept; the peak is reset once the editor is ready.
memory() { ratio "($(kb "$PID" VmHWM) - $1) * 1024" "$BYTES"; }

echo "round  stdin_rate_per_wc_l  stdin_memory_per_byte  console_rate_per_wc_l  console_memory_per_byte"
for R in 1 2 3; do
  # Standard input: a FIFO held open here, so that the editor is ready before cat starts.
  mkfifo "$WORK/in"
  exec 3<> "$WORK/in"
  "$BUILD_DIR/quillpad" - < "$WORK/in" 3>&- &
  PID=$!
  wait_window '^Quillpad$' > /dev/null
  sleep 1
  echo 5 > "/proc/$PID/clear_refs"
  BASE=$(kb "$PID" VmRSS)
  WC=$(reference)
  T0=$(now)
  cat "$FILE" >&3
  STDIN=$(echo "$(now) - $T0" | bc -l)
  exec 3>&-
  sleep 1
  STDIN_MEM=$(memory "$BASE")
  stop_editor
  rm -f "$WORK/in"

  # A console: its command's cat, from its start to its end. A console keeps 70000 lines unless
  # told otherwise: the lines before cat bring the question, and No to All keeps every line.
  WC2=$(reference)
  "$BUILD_DIR/quillpad" --run "seq 70001; sleep 3; exec cat '$FILE'" &
  PID=$!
  Q=$(wait_window '^Confirm$')
  xdotool windowfocus --sync "$Q" key alt+o
  echo 5 > "/proc/$PID/clear_refs"
  CAT=
  for _ in $(seq 3000); do
    CAT=$(pgrep -P "$PID" -x cat || true)
    [ -n "$CAT" ] && break
    sleep 0.002
  done
  [ -n "$CAT" ] || { echo "the console's cat never started" >&2; exit 1; }
  T0=$(now)
  BASE=$(kb "$PID" VmRSS)
  # Without a process per check: forking awk and sleep every 2 ms took a core's share from the
  # editor, and made the console look slower than standard input.
  mkfifo "$WORK/tick"
  exec 4<> "$WORK/tick"
  while read -r _ _ S _ 2> /dev/null < "/proc/$CAT/stat" && [ "$S" != Z ]; do read -r -t 0.002 -u 4 _ || true; done
  exec 4>&-
  rm -f "$WORK/tick"
  CONSOLE=$(echo "$(now) - $T0" | bc -l)
  sleep 1
  CONSOLE_MEM=$(memory "$BASE")
  stop_editor
  echo "$R  $(ratio "$WC" "$STDIN")  $STDIN_MEM  $(ratio "$WC2" "$CONSOLE")  $CONSOLE_MEM   (wc -l ${WC}s/${WC2}s, stdin ${STDIN}s, console ${CONSOLE}s)"
done
