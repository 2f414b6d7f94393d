#!/usr/bin/env bash
# Finding, finding next, going to a line and replacing all through the keyboard: what is found is
# read back through the clipboard with xclip, what is replaced through the saved file's bytes.
source "$(dirname "$0")/lib.sh"

printf 'one cat1\ntwo cat2\nthree\n' > "$WORK/s.txt"
start_editor "$WORK/s.txt"
win=$(wait_for_window '^s\.txt - Quillpad$')

# Extends the selection from the match's start to its line's end and expects that on the clipboard.
expect_rest_of_line() {
  keys_to "$win" shift+End ctrl+c
  wait_until sh -c "[ \"\$(timeout 5 xclip -o -selection clipboard)\" = '$1' ]"
}

keys_to "$win" ctrl+f
ask=$(wait_for_window '^Find$')
xdotool windowfocus --sync "$ask" type --delay 50 cat
xdotool key --delay 50 Return
wait_until sh -c "! xdotool search --onlyvisible --name '^Find$'"
expect_rest_of_line cat1

keys_to "$win" F3
expect_rest_of_line cat2

keys_to "$win" ctrl+g
ask=$(wait_for_window '^Go to Line:$')
xdotool windowfocus --sync "$ask" type --delay 50 3
xdotool key --delay 50 Return
wait_until sh -c "! xdotool search --onlyvisible --name '^Go to Line:$'"
keys_to "$win" shift+Home ctrl+c
wait_until sh -c "[ \"\$(timeout 5 xclip -o -selection clipboard)\" = three ]"

keys_to "$win" ctrl+Home ctrl+r
ask=$(wait_for_window '^Replace$')
xdotool windowfocus --sync "$ask" key ctrl+a type --delay 50 cat
xdotool key --delay 50 Return
sleep 0.5
ask=$(wait_for_window '^Replace$')
xdotool windowfocus --sync "$ask" type --delay 50 dog
xdotool key --delay 50 Return
wait_until sh -c "! xdotool search --onlyvisible --name '^Replace$'"
keys_to "$win" ctrl+s
printf 'one dog1\ntwo dog2\nthree\n' > "$WORK/expected"
wait_until cmp -s "$WORK/expected" "$WORK/s.txt"
echo PASS
