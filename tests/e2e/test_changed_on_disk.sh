#!/usr/bin/env bash
# A file replaced behind the editor (by an older file, and by a write within the same second)
# is offered for reloading when the window is activated; answering No and pressing Ctrl+S asks
# before the other program's text is overwritten.
source "$(dirname "$0")/lib.sh"

root=$(xwininfo -root | awk '/Window id:/ {print $4}')

# Focus leaves the window and comes back, as when the user switches to another program and back.
reactivate() {
  xdotool windowfocus --sync "$root"
  sleep 0.3
  xdotool windowfocus --sync "$1"
}

# Expects the warning box, answers it with the given key, and waits for it to go.
answer_warning() {
  local box
  box=$(wait_for_window '^Warning$')
  keys_to "$box" "$1"
  wait_until bash -c "! xdotool search --onlyvisible --name '^Warning$'"
}

replace_with_older() {
  printf 'theirs, older\n' > "$WORK/theirs.txt"
  touch -d '2000-01-01' "$WORK/theirs.txt"
  mv "$WORK/theirs.txt" "$WORK/a.txt"
}

# Another length, but the very same modification time: written within the same second.
rewrite_same_second() {
  touch -r "$WORK/a.txt" "$WORK/ref"
  printf 'theirs, same second\n' > "$WORK/a.txt"
  touch -r "$WORK/ref" "$WORK/a.txt"
}

for change in replace_with_older rewrite_same_second; do
  printf 'mine\n' > "$WORK/a.txt"
  start_editor "$WORK/a.txt"
  win=$(wait_for_window '^a\.txt - Quillpad$')
  keys_to "$win" ctrl+End x y z
  sleep 0.3
  $change
  theirs=$(cat "$WORK/a.txt")

  reactivate "$win"
  answer_warning alt+n                      # do not reload
  [ "$(cat "$WORK/a.txt")" = "$theirs" ] || fail "$change: the file changed on its own"

  keys_to "$win" ctrl+s
  answer_warning alt+n                      # do not overwrite
  [ "$(cat "$WORK/a.txt")" = "$theirs" ] || fail "$change: Ctrl+S overwrote without asking"

  keys_to "$win" ctrl+s
  answer_warning alt+y                      # overwrite
  wait_until grep -q 'xyz' "$WORK/a.txt"
  grep -q 'mine' "$WORK/a.txt" && ! grep -q 'theirs' "$WORK/a.txt" || fail "$change: saved '$(cat "$WORK/a.txt")'"

  kill "$EDITOR_PID"
  wait "$EDITOR_PID" 2>/dev/null || true
  EDITOR_PID=
  rm -f "$WORK"/a.txt*
done
echo PASS
