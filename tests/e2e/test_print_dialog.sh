#!/usr/bin/env bash
# Ctrl+P opens GTK's print dialog; with no printer installed, Print to File writes the pages of
# the chosen range as PDF. Escape closes the dialog without printing.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

for i in $(seq 1 300); do printf 'r%d\tc%d\tend\n' "$i" "$i"; done > "$WORK/table.tsv"
cd "$HOME"
start_editor "$WORK/table.tsv"
win=$(wait_for_window '^table\.tsv - Quillpad$')

keys_to "$win" ctrl+p
dialog=$(wait_for_window '^Print$')
keys_to "$dialog" Escape
wait_until bash -c '! xdotool search --onlyvisible --name "^Print\$"'
[ ! -e "$HOME/output.pdf" ] || fail "a cancelled dialog printed"

keys_to "$win" ctrl+p
dialog=$(wait_for_window '^Print$')
sleep 1
choose_print_to_file "$dialog"
choose_pages "$dialog" 2-3
keys_to "$dialog" alt+p
wait_until test -s "$HOME/output.pdf"
wait_until bash -c "pdfinfo '$HOME/output.pdf' | grep -q '^Pages: *2$'"
pdftotext -layout "$HOME/output.pdf" - | head -n 1 | grep -q '^r63 \+c63 \+end' || fail "page 2 does not start the PDF"
echo PASS
