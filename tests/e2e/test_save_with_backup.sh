#!/usr/bin/env bash
# Marking the document modified on the status bar and saving with Ctrl+S keeps the old content
# as "<file>.bak".
source "$(dirname "$0")/lib.sh"

printf 'old content\n' > "$WORK/a.txt"
start_editor "$WORK/a.txt"
win=$(wait_for_window '^a\.txt - Quillpad$')

double_click_modified_panel "$win"
keys_to "$win" ctrl+s
wait_until test -f "$WORK/a.txt.bak"
[ "$(cat "$WORK/a.txt.bak")" = "old content" ] || fail "backup holds '$(cat "$WORK/a.txt.bak")'"
[ "$(cat "$WORK/a.txt")" = "old content" ] || fail "file holds '$(cat "$WORK/a.txt")'"
echo PASS
