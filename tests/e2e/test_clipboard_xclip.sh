#!/usr/bin/env bash
# The editor and other X clients exchange text both ways through the clipboard and the primary
# selection (read and written here with xclip).
source "$(dirname "$0")/lib.sh"

XCLIP_PID=
trap '[ -z "$XCLIP_PID" ] || kill "$XCLIP_PID" 2>/dev/null || true; cleanup' EXIT

# Offers the text $2 as the selection $1 until something else takes it.
offer() {
  [ -z "$XCLIP_PID" ] || kill "$XCLIP_PID" 2>/dev/null || true
  printf '%s' "$2" | xclip -quiet -i -selection "$1" >/dev/null 2>&1 &
  XCLIP_PID=$!
  wait_until sh -c "xclip -o -selection $1 -t TARGETS | grep -q STRING"
}

# Prints a selection's text with its trailing line feeds kept, followed by a dot.
selection() { timeout 5 xclip -o -selection "$1"; echo .; }

printf 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\nsecond line\nthird\n' > "$WORK/a.txt"
cp "$WORK/a.txt" "$WORK/original"
start_editor "$WORK/a.txt"
win=$(wait_for_window '^a\.txt - Quillpad$')

keys_to "$win" ctrl+a ctrl+c
wait_until sh -c "timeout 5 xclip -o -selection clipboard | cmp -s - '$WORK/original'"

# Dragging from below the text up into the first line selects the rest of the text and offers
# it as the primary selection. The first line sits about 97 pixels down, cells are 7 wide.
xdotool mousemove --window "$win" 400 400 mousedown 1 \
  mousemove --window "$win" 300 300 sleep 0.1 mousemove --window "$win" 60 97 sleep 0.1 mouseup 1
wait_until sh -c "timeout 5 xclip -o -selection primary | grep -q third"
[[ "$(selection primary)" =~ ^x+$'\n'second\ line$'\n'third$'\n'\.$ ]] ||
  fail "primary selection holds '$(selection primary)'"

# Text from another program, with a CR LF break, pasted at the start of the text.
offer clipboard $'zero\r\nhalf\n'
keys_to "$win" ctrl+Home ctrl+v ctrl+s
{ printf 'zero\nhalf\n'; cat "$WORK/original"; } > "$WORK/expected"
wait_until cmp -s "$WORK/expected" "$WORK/a.txt"

# The middle button inserts another program's primary selection where it is clicked.
offer primary 'mid '
xdotool mousemove --window "$win" 8 97 click 2
keys_to "$win" ctrl+s
{ printf 'mid zero\nhalf\n'; cat "$WORK/original"; } > "$WORK/expected"
wait_until cmp -s "$WORK/expected" "$WORK/a.txt"
echo PASS
