#!/usr/bin/env bash
# A long print to file stopped with Escape leaves nothing behind: no output and no job file; the
# next print of the same document works.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
export TMPDIR="$WORK/tmp"
mkdir "$TMPDIR"

# 24 MB of wrapped lines: a print of all its pages runs for a minute or more.
awk 'BEGIN { for (i = 1; i <= 300000; i++) printf "r%d\tc%d\tsome longer text that wraps at the column edge\tend\n", i, i }' \
  > "$WORK/big.tsv"
cd "$HOME"
start_editor "$WORK/big.tsv"
win=$(wait_for_window '^big\.tsv - Quillpad$')

# Printing waits for the load to end.
print_dialog_opens() {
  keys_to "$win" ctrl+p
  timeout 3 xdotool search --sync --onlyvisible --name '^Print$'
}
wait_until print_dialog_opens
dialog=$(wait_for_window '^Print$')
sleep 1
choose_print_to_file "$dialog"
keys_to "$dialog" alt+p
wait_until bash -c "ls '$TMPDIR' | grep -q '^quillpad-.*\.pdf$'"
sleep 1
keys_to "$win" Escape
wait_until bash -c "! ls '$TMPDIR' | grep -q '^quillpad-.*\.pdf$'"
sleep 1
[ ! -e "$HOME/output.pdf" ] || fail "the stopped print was sent"

wait_until print_dialog_opens
dialog=$(wait_for_window '^Print$')
sleep 1
choose_pages "$dialog" 2
keys_to "$dialog" alt+p
wait_until test -s "$HOME/output.pdf"
wait_until bash -c "pdfinfo '$HOME/output.pdf' | grep -q '^Pages: *1$'"
echo PASS
