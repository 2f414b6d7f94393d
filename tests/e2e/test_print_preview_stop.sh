#!/usr/bin/env bash
# A long print from the preview window's own Print button, stopped with Escape, leaves nothing
# behind and leaves the preview open; its next print works, and Escape then closes the preview.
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

preview_open() { xdotool search --onlyvisible --name '^Print Preview$'; }
# The preview waits for the load to end.
opens_preview() {
  keys_to "$win" alt+f w
  timeout 3 xdotool search --sync --onlyvisible --name '^Print Preview$'
}
wait_until opens_preview
preview=$(wait_for_window '^Print Preview$')
sleep 1

keys_to "$preview" alt+p
dialog=$(wait_for_window '^Print$')
sleep 1
choose_print_to_file "$dialog"
keys_to "$dialog" alt+p
wait_until bash -c "ls '$TMPDIR' | grep -q '^quillpad-.*\.pdf$'"
sleep 1
[ -z "${SHOT:-}" ] || import -window root "$SHOT"
keys_to "$preview" Escape
wait_until bash -c "! ls '$TMPDIR' | grep -q '^quillpad-.*\.pdf$'"
sleep 1
[ ! -e "$HOME/output.pdf" ] || fail "the stopped print was sent"
preview_open || fail "Escape closed the preview instead of stopping its print"

keys_to "$preview" alt+p
dialog=$(wait_for_window '^Print$')
sleep 1
choose_pages "$dialog" 2
keys_to "$dialog" alt+p
wait_until test -s "$HOME/output.pdf"
wait_until bash -c "pdfinfo '$HOME/output.pdf' | grep -q '^Pages: *1$'"

keys_to "$preview" Escape
wait_until bash -c "! xdotool search --onlyvisible --name '^Print Preview$'"
kill -0 "$EDITOR_PID" || fail "the editor ended with the preview"
echo PASS
