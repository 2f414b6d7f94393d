#!/usr/bin/env bash
# Files closed at exit come back in the File menu after a restart, most recent first (the tabs
# close from the right, so the leftmost file is the most recent), and choosing one opens it.
source "$(dirname "$0")/lib.sh"

printf 'first\n' > "$WORK/a.txt"
printf 'second\n' > "$WORK/b.txt"
start_editor "$WORK/a.txt" "$WORK/b.txt"
win=$(wait_for_window '^b\.txt - Quillpad$')
keys_to "$win" alt+f x                    # File, Exit
wait_until editor_gone
EDITOR_PID=
[ "$(sed -n '/^\[MRU Items\]$/,$p' "$HOME/.Slave")" = "[MRU Items]
F0=$WORK/a.txt
F1=$WORK/b.txt" ] || fail "settings file holds: $(cat "$HOME/.Slave")"

start_editor
win=$(wait_for_window '^Quillpad$')
keys_to "$win" alt+f 2                    # File, the second recent file
wait_for_window '^b\.txt - Quillpad$' >/dev/null
keys_to "$win" alt+f 1                    # the first one, now at the top
wait_for_window '^a\.txt - Quillpad$' >/dev/null
echo PASS
