#!/usr/bin/env bash
# Typing, a column block cut with Alt+Shift+arrows, pasted as lines, both undone, and the block
# pasted again elsewhere; the saved file is compared byte for byte. (Saving clears the undo
# history, so the file is saved once, at the end.)
source "$(dirname "$0")/lib.sh"

: > "$WORK/col.txt"
start_editor "$WORK/col.txt"
win=$(wait_for_window '^col\.txt - Quillpad$')

# xdotool types a line feed as the Linefeed key, which is not Return: lines end with Return.
xdotool windowfocus --sync "$win"
for line in 'abcd efgh' 'ijkl mnop' 'qrst uvwx'; do
  [ "$line" = 'abcd efgh' ] || xdotool key Return
  xdotool type --delay 20 "$line"
done

# Columns 0-5 of all three lines: Alt+Shift+Down starts a column selection, Alt+Shift+Right
# extends it by a word. The cut block is on the clipboard one line per row.
keys_to "$win" ctrl+Home alt+shift+Down alt+shift+Down alt+shift+Right ctrl+x
printf 'abcd \nijkl \nqrst \n' > "$WORK/block"
wait_until sh -c "timeout 5 xclip -o -selection clipboard | cmp -s - '$WORK/block'"

# Pasted at the start of the text it goes in as a run of lines; undoing the paste and the cut
# brings back the typed text, into which the block is pasted again at the start of line 3.
keys_to "$win" ctrl+Home ctrl+v ctrl+z ctrl+z ctrl+Home Down Down ctrl+v
keys_to "$win" ctrl+s
printf 'abcd efgh\nijkl mnop\nabcd \nijkl \nqrst \nqrst uvwx\n' > "$WORK/expected"
wait_until cmp -s "$WORK/expected" "$WORK/col.txt"
echo PASS
