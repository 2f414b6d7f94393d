#!/bin/bash
# The real editor with the caret moved to the end of a 50 MB line (Down, End), against the same
# on a 300-byte line in the same run: the CPU ticks of the editor and of the X server over 10 s
# after the keys, and how long qpremote waits for the editor's answer to a question.
# Usage: bench/longline_idle.sh BUILD_DIR [FILE]   (FILE is not used; runs on $DISPLAY, or on a
# private Xvfb)
set -euo pipefail
BUILD_DIR=$(cd "${1:?usage: longline_idle.sh BUILD_DIR}" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec "$(dirname "$0")/../scripts/with-xvfb.sh" bash "$0" "$@"
fi

WORK=$(mktemp -d)
PID=
finish() {
  if [ -n "$PID" ]; then kill "$PID" 2>/dev/null || true; wait "$PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap finish EXIT
# Pipes of this run only, so that qpremote asks the editor started here.
export TMPDIR="$WORK/pipes"
unset TEMP TMP
mkdir -m 700 "$TMPDIR"

# Tabular text with a two-byte character, as one line of the given bytes after a short one and
# before 200 more, enough for both scroll bars.
make_file() {
  { echo "first line"
    # yes ends on the broken pipe once head has its bytes.
    yes "$(printf '000123\tcaf\xc3\xa9 4567\t12345.678\tABCDEFGHIJKLMNOPQRSTUVWXYZ\t')" | tr -d '\n' | head -c "$2" || true
    echo
    seq -f 'line %g' 200; } > "$1"
}

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now() { date +%s.%N; }

XPID=$(pgrep -f "^Xvfb $DISPLAY " | head -n 1 || true)

# Prints: editor ticks, X server ticks, qpremote seconds.
measure() {
  local file=$1 win t0 t1 x0 x1 q0 q1
  "$BUILD_DIR/quillpad" "$file" &
  PID=$!
  win=$(timeout 60 xdotool search --sync --onlyvisible --name "^$(basename "$file") - Quillpad\$" | head -n 1)
  xdotool windowfocus --sync "$win"
  xdotool key --delay 100 Down End
  sleep 3  # the keys and the paints they cause
  t0=$(ticks "$PID"); x0=$([ -n "$XPID" ] && ticks "$XPID" || echo 0)
  sleep 10
  t1=$(ticks "$PID"); x1=$([ -n "$XPID" ] && ticks "$XPID" || echo 0)
  q0=$(now)
  timeout 60 "$BUILD_DIR/qpremote" --is-open "$file" > /dev/null || echo "qpremote got no answer" >&2
  q1=$(now)
  kill "$PID"; wait "$PID" 2>/dev/null || true; PID=
  echo "$((t1 - t0)) $((x1 - x0)) $(echo "$q1 - $q0" | bc -l)"
}

make_file "$WORK/short.txt" 300
make_file "$WORK/long.txt" 50000000
read -r SE SX SQ < <(measure "$WORK/short.txt")
read -r LE LX LQ < <(measure "$WORK/long.txt")
printf '300-byte line: editor %d ticks, X server %d ticks in 10 s, qpremote answered in %.3f s\n' "$SE" "$SX" "$SQ"
printf '50 MB line:    editor %d ticks, X server %d ticks in 10 s, qpremote answered in %.3f s\n' "$LE" "$LX" "$LQ"
printf 'ratios 50 MB / 300 bytes: editor ticks %.2f (a quiet reference counts as 1), qpremote wait %.2f\n' \
  "$(echo "$LE / $((SE > 0 ? SE : 1))" | bc -l)" "$(echo "$LQ / $SQ" | bc -l)"
