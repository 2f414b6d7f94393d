#!/usr/bin/env bash
# Columns selected on one line with Shift+arrows sort every line through the Special menu's
# keyboard mnemonics; the saved file is compared byte for byte. Undo brings back the order from
# before a sort. (Saving clears the undo history, so the undo comes after a second sort.)
source "$(dirname "$0")/lib.sh"

printf 'b 20 x\na 30 y\nc 10 z\nd 20 w\n' > "$WORK/t.txt"
start_editor "$WORK/t.txt"
win=$(wait_for_window '^t\.txt - Quillpad$')

# Columns 2-3 of the first line: the numbers. Ties (b and d) keep their order.
keys_to "$win" ctrl+Home Right Right shift+Right shift+Right
keys_to "$win" alt+s u ctrl+s
printf 'c 10 z\nb 20 x\nd 20 w\na 30 y\n' > "$WORK/expected"
wait_until cmp -s "$WORK/expected" "$WORK/t.txt"

# Sort Down on the last column, undone: the file is saved as the first sort left it.
keys_to "$win" ctrl+Home End shift+Left
keys_to "$win" alt+s w
keys_to "$win" ctrl+z ctrl+s
sleep 0.5
cmp -s "$WORK/expected" "$WORK/t.txt" || fail "undo left $(cat "$WORK/t.txt")"

# Sort Down again, redone after an undo, and saved.
keys_to "$win" ctrl+Home End shift+Left
keys_to "$win" alt+s w ctrl+z ctrl+shift+z ctrl+s
printf 'c 10 z\na 30 y\nb 20 x\nd 20 w\n' > "$WORK/expected"
wait_until cmp -s "$WORK/expected" "$WORK/t.txt"
echo PASS
