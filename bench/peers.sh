#!/usr/bin/env bash
# Times the built editor opening files of one line, 10 MB, 100 MB and 1 GB (80-byte lines) beside
# gvim and Geany, with the shared timing script, and prints its table: time to the window, time
# until the load is over (the editor quiet), CPU and peak memory; then the ratios against the
# peers in the same rounds (bench/peers_ratios.py).
# Usage: bench/peers.sh BUILD_DIR [RUNS]   (PEERS_DIR: the shared script's folder, default
# ../shared/bench beside the repository; QP_BENCH_DIR: where the data files are kept;
# PEERS_DISPLAY: the private X display, e.g. :73, where another run holds the shared default)
set -euo pipefail
BUILD_DIR=$(cd "${1:?usage: bench/peers.sh BUILD_DIR [RUNS]}" && pwd)
RUNS=${2:-3}
HERE=$(cd "$(dirname "$0")" && pwd)
PEERS_DIR=${PEERS_DIR:-$HERE/../../shared/bench}
DATA=${QP_BENCH_DIR:-/tmp/quillpad-bench}
[ -x "$PEERS_DIR/peers.sh" ] || [ -f "$PEERS_DIR/peers.sh" ] || { echo "no peers.sh in $PEERS_DIR" >&2; exit 2; }

mkdir -p "$DATA"
# One line first: the editors' start-up alone, and quillpad's memory footprint for the ratios.
ONE=$DATA/peers-1line.txt
[ -s "$ONE" ] || python3 "$PEERS_DIR/gen_data.py" "$ONE" --lines 1
FILES=("$ONE")
for SIZE in 10 100 1000; do
  F=$DATA/peers-${SIZE}m.txt
  if [ "$(stat -L -c %s "$F" 2>/dev/null || echo 0)" != $((SIZE * 1000000)) ]; then
    echo "making $F ..." >&2
    python3 "$PEERS_DIR/gen_data.py" "$F.tmp" --bytes $((SIZE * 1000000))
    mv "$F.tmp" "$F"
  fi
  FILES+=("$F")
done

RUNS_CSV=$(mktemp /tmp/peers-runs.XXXXXX.csv)
trap 'rm -f "$RUNS_CSV"' EXIT
# gvim's swap file goes to the run's own HOME: a killed gvim leaves it behind.
bash "$PEERS_DIR/peers.sh" -n "$RUNS" ${PEERS_DISPLAY:+-d "$PEERS_DISPLAY"} -o "$RUNS_CSV" \
  -e 'quillpad='"$BUILD_DIR"'/quillpad {file}' \
  -e 'gvim=gvim -f --cmd "set directory=\$HOME//" {file}' \
  -e 'geany=geany -i {file}' \
  "${FILES[@]}"
echo
python3 "$HERE/peers_ratios.py" "$RUNS_CSV" "$DATA"
