#!/bin/bash
# Runs every benchmark: the Google Benchmark programs (bench_*.cpp) and the large-file open of
# the real editor. The 1 GB sample file of 80-byte lines is made once and kept.
# Usage: bench/run.sh BUILD_DIR   (QP_BENCH_DIR chooses where the file lives)
set -euo pipefail
BUILD_DIR=${1:?usage: bench/run.sh BUILD_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)
DIR=${QP_BENCH_DIR:-/tmp/quillpad-bench}
FILE=$DIR/lines-1g.txt
LINES=12500000
mkdir -p "$DIR"
if [ "$(stat -c %s "$FILE" 2>/dev/null || echo 0)" != $((LINES * 80)) ]; then
  echo "making $FILE ..."
  # 79 characters of tabular columns and a line feed per line.
  awk -v n=$LINES 'BEGIN {
    for (i = 0; i < n; i++)
      printf "%09d\t%-12s\t%10.3f\t%8d\t%-24s\t%11d\n", i, "item" (i % 9973), (i % 100000) / 7.0,
             i % 65536, "ABCDEFGHIJKLMNOPQRST", i * 7 % 99999989
  }' > "$FILE.tmp"
  mv "$FILE.tmp" "$FILE"
fi
cmake --build "$BUILD_DIR" -j2
for B in "$HERE"/bench_*.cpp; do
  NAME=$(basename "$B" .cpp)
  echo "== $NAME"
  cat "$FILE" > /dev/null  # the reference passes and the editor all read from the page cache
  QP_BENCH_FILE=$FILE "$BUILD_DIR/$NAME" --benchmark_counters_tabular=true
done
for S in "$HERE"/*.sh; do
  # This script, and the peers benchmark with its own data and set-up (make bench-peers).
  case $(basename "$S") in run.sh | peers.sh | setup-peers.sh) continue ;; esac
  echo "== $(basename "$S" .sh)"
  cat "$FILE" > /dev/null
  bash "$S" "$BUILD_DIR" "$FILE"
done
