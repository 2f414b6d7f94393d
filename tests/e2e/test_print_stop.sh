#!/usr/bin/env bash
# A long print to file stopped with Escape leaves nothing behind: no output and no job file; the
# next print of the same document works. So it goes from File > Print and from the preview
# window's own Print button, where Escape stops the print and leaves the preview open.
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

# The print dialog that keys open, once the load has ended.
print_dialog_opens() {
  keys_to "$1" "$2"
  timeout 3 xdotool search --sync --onlyvisible --name '^Print$'
}
# Prints every page to file, from the window that keys reach, then stops with Escape there.
print_all_and_stop() {
  wait_until print_dialog_opens "$1" "$2"
  dialog=$(wait_for_window '^Print$')
  sleep 1
  choose_print_to_file "$dialog"
  keys_to "$dialog" alt+p
  wait_until bash -c "ls '$TMPDIR' | grep -q '^quillpad-.*\.pdf$'"
  sleep 1
  keys_to "$1" Escape
  wait_until bash -c "! ls '$TMPDIR' | grep -q '^quillpad-.*\.pdf$'"
  sleep 1
  [ ! -e "$HOME/output.pdf" ] || fail "the stopped print was sent"
}
# Prints page 2 to file and checks it came whole.
print_page_two() {
  wait_until print_dialog_opens "$1" "$2"
  dialog=$(wait_for_window '^Print$')
  sleep 1
  choose_pages "$dialog" 2
  keys_to "$dialog" alt+p
  wait_until test -s "$HOME/output.pdf"
  wait_until bash -c "pdfinfo '$HOME/output.pdf' | grep -q '^Pages: *1$'"
  rm "$HOME/output.pdf"
}

print_all_and_stop "$win" ctrl+p
print_page_two "$win" ctrl+p

keys_to "$win" alt+f w
preview=$(wait_for_window '^Print Preview$')
print_all_and_stop "$preview" alt+p
xdotool search --onlyvisible --name '^Print Preview$' || fail "Escape closed the preview instead of stopping its print"
print_page_two "$preview" alt+p
keys_to "$preview" Escape
wait_until bash -c "! xdotool search --onlyvisible --name '^Print Preview$'"
kill -0 "$EDITOR_PID" || fail "the editor ended with the preview"
echo PASS
