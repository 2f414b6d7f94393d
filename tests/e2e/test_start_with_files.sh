#!/usr/bin/env bash
# Starting with "--cd DIR a.txt b.txt" opens both files in two tabs, the second one shown.
source "$(dirname "$0")/lib.sh"

printf 'alpha\n' > "$WORK/a.txt"
printf 'beta\n' > "$WORK/b.txt"
cd /
start_editor --cd "$WORK" a.txt b.txt
win=$(wait_for_window '^b\.txt - Quillpad$')

# Closing the shown tab reveals the first file's tab; closing that leaves the empty start-up tab.
keys_to "$win" ctrl+F4
wait_until xdotool search --name '^a\.txt - Quillpad$'
keys_to "$win" ctrl+F4
wait_until xdotool search --name '^Quillpad$'
echo PASS
