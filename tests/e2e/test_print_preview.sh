#!/usr/bin/env bash
# File > Print Preview opens the preview window on the active document; Escape closes it, and so
# does its Close button (Alt+C), leaving the editor running.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

for i in $(seq 1 300); do printf 'r%d\tc%d\tend\n' "$i" "$i"; done > "$WORK/table.tsv"
cd "$HOME"
start_editor "$WORK/table.tsv"
win=$(wait_for_window '^table\.tsv - Quillpad$')

preview_closed() { ! xdotool search --onlyvisible --name '^Print Preview$'; }

keys_to "$win" alt+f w
preview=$(wait_for_window '^Print Preview$')
keys_to "$preview" Escape
wait_until preview_closed

keys_to "$win" alt+f w
preview=$(wait_for_window '^Print Preview$')
keys_to "$preview" alt+c
wait_until preview_closed

kill -0 "$EDITOR_PID" || fail "the editor ended with the preview"
# The main window takes keys again: a second preview opens.
keys_to "$win" alt+f w
preview=$(wait_for_window '^Print Preview$')
keys_to "$preview" Escape
wait_until preview_closed
echo PASS
