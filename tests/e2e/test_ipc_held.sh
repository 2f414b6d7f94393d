#!/usr/bin/env bash
# Requests while a modal dialog holds the window, while Slave is off, from a requester that never
# reads its answers and from one that names a pipe outside the temporary directory: the answers,
# the files, and a window that still repaints.
source "$(dirname "$0")/lib.sh"

use_private_pipes
ED="$PIPE_BASE-1"
printf 'a\n' > "$WORK/a.txt"
printf 'c\n' > "$WORK/c.txt"

# Writes Count copies of the request S1 S2 S3 into the editor's pipe, as a master would.
send_requests() {
  perl -e 'my ($n, @s) = @ARGV; my $p = join "", map { pack("l<", length) . $_ } @s;
           print((pack("C l< l<", 1, 3, length $p) . $p) x $n)' "$@" > "$ED"
}
# Runs qpremote and checks its exit status.
expect_status() {
  local want=$1 what=$2 got=0
  shift 2
  "$QPREMOTE" "$@" >/dev/null 2>&1 || got=$?
  [ "$got" = "$want" ] || fail "$what: qpremote $* exited with $got, not $want"
}
expect_file() { [ "$(cat "$WORK/$1")" = "$2" ] || fail "$3: $1 holds '$(cat "$WORK/$1")', not '$2'"; }
shot() { import -window "$win" png:- 2>/dev/null | md5sum; }
shot_differs() { [ "$(shot)" != "$1" ]; }
# A new tab shows on the screen, and goes again.
expect_repaint() {
  local before
  before=$(shot)
  keys_to "$win" ctrl+n
  wait_until shot_differs "$before"
  keys_to "$win" ctrl+F4
  wait_for_window '^[ac]\.txt - Quillpad$' >/dev/null
}

start_editor "$WORK/a.txt"
win=$(wait_for_window '^a\.txt - Quillpad$')
wait_until test -p "$ED"
keys_to "$win" X

# A modal message box: the question asked when closing with a modified document.
keys_to "$win" alt+f x
question=$(wait_for_window '^Warning$')
expect_status 0 "modal: is-open" --is-open "$WORK/a.txt"
expect_status 1 "modal: save-all" --save-all
expect_status 0 "modal: load" "$WORK/c.txt:1"
expect_file a.txt a "modal: save-all"
keys_to "$question" Escape
wait_for_window '^c\.txt - Quillpad$' >/dev/null
expect_file a.txt a "modal: after the dialog"
expect_repaint

# Slave off: saving is answered yes and saves nothing; the rest works as ever.
keys_to "$win" alt+o s
expect_status 0 "slave off: save-all" --save-all
expect_file a.txt a "slave off: save-all"
expect_status 0 "slave off: is-open" --is-open "$WORK/a.txt"
expect_status 0 "slave off: load" "$WORK/a.txt:1"
wait_for_window '^a\.txt - Quillpad$' >/dev/null
expect_repaint
keys_to "$win" alt+o s

# A requester whose pipe is never read: far more answers than its pipe holds.
mkfifo "$TMPDIR/stuck-1"
exec 7<>"$TMPDIR/stuck-1"
send_requests 400 "?" stuck-1 "/$(printf '%0400d' 0)"
expect_status 0 "stuck requester: is-open" --is-open "$WORK/a.txt"
expect_status 0 "stuck requester: save-all" --save-all
expect_file a.txt Xa "stuck requester: save-all"
expect_repaint
exec 7<&-

# A requester named "../victim": nothing reaches or removes the pipe of that name, and its
# "s" saves nothing.
mkfifo "$WORK/victim"
exec 8<>"$WORK/victim"
keys_to "$win" Y
send_requests 1 "?" ../victim "$WORK/a.txt"
send_requests 1 s ../victim ""
expect_status 0 "traversal: a later question" --is-open "$WORK/a.txt"
if read -r -t 1 -n 1 -u 8 _; then fail "traversal: something was written to the victim pipe"; fi
[ -p "$WORK/victim" ] || fail "traversal: the victim pipe is gone"
expect_file a.txt Xa "traversal: save"
expect_repaint
exec 8<&-

kill -0 "$EDITOR_PID" || fail "the editor died"
echo PASS
