#!/usr/bin/env bash
# Edit > Paste Special pastes another program's clipboard formats: a ZIP archive as the listing
# of its members, and text/html as its raw bytes; chosen with the keyboard, then saved. An owner
# that leaves before the paste leaves the document alone.
source "$(dirname "$0")/lib.sh"

XCLIP_PID=
trap '[ -z "$XCLIP_PID" ] || kill "$XCLIP_PID" 2>/dev/null || true; cleanup' EXIT

# Offers the file $2 as the only clipboard format $1 until something else takes the clipboard.
offer() {
  [ -z "$XCLIP_PID" ] || kill "$XCLIP_PID" 2>/dev/null || true
  xclip -quiet -selection clipboard -t "$1" -i "$2" >/dev/null 2>&1 &
  XCLIP_PID=$!
  wait_until sh -c "xclip -o -selection clipboard -t TARGETS | grep -qx '$1'"
}

# Edit menu, Paste Special (which opens on its first entry, the only format offered), that
# entry, then save.
paste_special_and_save() {
  keys_to "$win" alt+e
  sleep 1
  xdotool key s
  sleep 1
  xdotool key Return
  sleep 0.5
  keys_to "$win" ctrl+s
}

mkdir -p "$WORK/content/b"
printf 'ab\n' > "$WORK/content/a.txt"
(cd "$WORK/content" && zip -q -X "$WORK/some.zip" a.txt b/)
printf '<p>caf\xc3\xa9 &amp; tea</p>' > "$WORK/page.html"
printf 'end\n' > "$WORK/out.txt"

start_editor "$WORK/out.txt"
win=$(wait_for_window '^out\.txt - Quillpad$')

offer application/zip "$WORK/some.zip"
paste_special_and_save
printf 'Zip Format\nFile: a.txtab\n\nFile: b/\nend\n' > "$WORK/expected"
wait_until cmp -s "$WORK/expected" "$WORK/out.txt"

# An owner that leaves between the listing of its formats and the paste: nothing is pasted, and
# the editor goes on (the next paste shows it).
offer text/html "$WORK/page.html"
keys_to "$win" alt+e
sleep 1
xdotool key s
sleep 1
kill "$XCLIP_PID"
wait "$XCLIP_PID" 2>/dev/null || true
XCLIP_PID=
xdotool key Return

offer text/html "$WORK/page.html"
paste_special_and_save
printf 'Zip Format\nFile: a.txtab\n\nFile: b/\n<p>caf\xc3\xa9 &amp; tea</p>end\n' > "$WORK/expected"
wait_until cmp -s "$WORK/expected" "$WORK/out.txt"
echo PASS
