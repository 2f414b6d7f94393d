#!/usr/bin/env bash
# Finding, finding next, going to a line and replacing all through the keyboard and the find and
# replace window: what is found is read back through the clipboard with xclip, what is replaced
# through the saved file's bytes.
source "$(dirname "$0")/lib.sh"

printf 'one cat1\ntwo cat2\nthree Cat3\n' > "$WORK/s.txt"
start_editor "$WORK/s.txt"
win=$(wait_for_window '^s\.txt - Quillpad$')

# Extends the selection from the match's start to its line's end and expects that on the clipboard.
expect_rest_of_line() {
  keys_to "$win" shift+End ctrl+c
  wait_until sh -c "[ \"\$(timeout 5 xclip -o -selection clipboard)\" = '$1' ]"
}

# Enter presses Find Next; the window stays open beside the document.
keys_to "$win" ctrl+f
dlg=$(wait_for_window '^Find$')
xdotool windowfocus --sync "$dlg" type --delay 50 cat
xdotool key --delay 50 Return
expect_rest_of_line cat1
xdotool search --onlyvisible --name '^Find$' >/dev/null || fail "the find window closed on Find Next"

keys_to "$win" F3
expect_rest_of_line cat2

keys_to "$win" ctrl+g
ask=$(wait_for_window '^Go to Line:$')
xdotool windowfocus --sync "$ask" type --delay 50 3
xdotool key --delay 50 Return
wait_until sh -c "! xdotool search --onlyvisible --name '^Go to Line:$'"
keys_to "$win" Home shift+End ctrl+c
wait_until sh -c "[ \"\$(timeout 5 xclip -o -selection clipboard)\" = 'three Cat3' ]"

# The same window in its replace layout: the find text is kept and selected, Tab moves to the
# replacement, Alt+C ticks Match case and Alt+A presses Replace All.
keys_to "$win" ctrl+Home ctrl+r
dlg=$(wait_for_window '^Replace$')
xdotool windowfocus --sync "$dlg" type --delay 50 cat
xdotool key --delay 50 Tab
xdotool type --delay 50 dog
xdotool key --delay 50 alt+c alt+a
keys_to "$win" ctrl+s
printf 'one dog1\ntwo dog2\nthree Cat3\n' > "$WORK/expected"
wait_until cmp -s "$WORK/expected" "$WORK/s.txt"

# Escape closes the window.
xdotool windowfocus --sync "$dlg" key --delay 50 Escape
wait_until sh -c "! xdotool search --onlyvisible --name '^Replace$'"

# A find that fails writes its message into the status bar: the bar's pixels change, and nothing
# else there does (the caret stays where it was).
status_bar() { import -window "$win" png:- 2>/dev/null | convert - -gravity South -crop 100%x22+0+0 +repage png:- | md5sum; }
keys_to "$win" ctrl+f
dlg=$(wait_for_window '^Find$')
xdotool windowfocus --sync "$dlg" key --delay 50 ctrl+a type --delay 50 zzz
xdotool key --delay 50 Escape
wait_until sh -c "! xdotool search --onlyvisible --name '^Find$'"
keys_to "$win" ctrl+Home
sleep 1
before=$(status_bar)
keys_to "$win" F3
wait_until sh -c "[ \"\$(import -window $win png:- 2>/dev/null | convert - -gravity South -crop 100%x22+0+0 +repage png:- | md5sum)\" != '$before' ]"
echo PASS
