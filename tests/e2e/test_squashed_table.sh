#!/usr/bin/env bash
# Copy Squashed Table of a selected table, read back with xclip: every column after the first
# stacked below the others, beside its row's label. The document itself stays as it was.
source "$(dirname "$0")/lib.sh"

printf 'name  x  y\na    1    2\nbb   3    4\n' > "$WORK/table.txt"
cp "$WORK/table.txt" "$WORK/original"
start_editor "$WORK/table.txt"
win=$(wait_for_window '^table\.txt - Quillpad$')

keys_to "$win" ctrl+a alt+s q
printf 'name x\na    1\nbb   3\nname y\na    2\nbb   4\n' > "$WORK/expected"
wait_until sh -c "timeout 5 xclip -o -selection clipboard | cmp -s - '$WORK/expected'"
keys_to "$win" ctrl+s
sleep 0.5
cmp -s "$WORK/original" "$WORK/table.txt" || fail "the document changed"
echo PASS
