#!/usr/bin/env bash
# Closing the window while a large file loads ends the load and the program at once: no
# question is asked and no process stays behind.
source "$(dirname "$0")/lib.sh"

# 400 MB of 80-byte lines: long enough to load that the close arrives half-way.
head -c 400000000 < <(yes "$(printf "%079d" 7)") > "$WORK/big.txt"
start_editor "$WORK/big.txt"
# The file's first screen shows, with its name in the title, while the rest still loads.
win=$(wait_for_window '^big\.txt - Quillpad$')
kill -0 "$EDITOR_PID" 2>/dev/null || fail "the editor ended before the window was closed"
close_window "$win"
wait_until editor_gone
wait "$EDITOR_PID" || fail "the editor exited with status $?"
EDITOR_PID=
xdotool search --name '^(Warning|Confirm|Information)$' >/dev/null 2>&1 && fail "a question was asked"
echo PASS
