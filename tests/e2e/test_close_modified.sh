#!/usr/bin/env bash
# Closing the window with a modified tab asks whether to save; No leaves the file as it was and
# the program ends.
source "$(dirname "$0")/lib.sh"

printf 'keep me\n' > "$WORK/a.txt"
before=$(stat -c %Y "$WORK/a.txt")
start_editor "$WORK/a.txt"
win=$(wait_for_window '^a\.txt - Quillpad$')

double_click_modified_panel "$win"
keys_to "$win" alt+f x                    # File, Exit
question=$(wait_for_window '^Warning$')
keys_to "$question" alt+n                 # No
wait_until editor_gone
wait "$EDITOR_PID" || fail "the editor exited with status $?"
EDITOR_PID=
[ "$(cat "$WORK/a.txt")" = "keep me" ] || fail "file changed to '$(cat "$WORK/a.txt")'"
[ "$(stat -c %Y "$WORK/a.txt")" = "$before" ] || fail "file was written"
[ ! -e "$WORK/a.txt.bak" ] || fail "a backup was made"
echo PASS
