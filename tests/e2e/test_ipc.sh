#!/usr/bin/env bash
# Remote control through qpremote: numbering of editors, loading at a line, the "is it open"
# question, saving all and garbage on the pipe.
source "$(dirname "$0")/lib.sh"

use_private_pipes
ED="$PIPE_BASE"
SECOND_PID=
stop_second() {
  if [ -n "$SECOND_PID" ]; then kill "$SECOND_PID" 2>/dev/null || true; wait "$SECOND_PID" 2>/dev/null || true; fi
  cleanup
}
trap stop_second EXIT

for f in a c; do
  for i in $(seq 1 30); do echo "line $i"; done > "$WORK/$f.txt"
done

# Two editors take -1 and -2; the pipe a killed editor leaves behind is cleared by the next client.
start_editor "$WORK/a.txt"
win=$(wait_for_window '^a\.txt - Quillpad$')
wait_until test -p "$ED-1"
"$QUILLPAD" &
SECOND_PID=$!
wait_until test -p "$ED-2"
[ "$(stat -c %a "$ED-1")" = 600 ] || fail "pipe mode $(stat -c %a "$ED-1")"
kill "$SECOND_PID"; wait "$SECOND_PID" 2>/dev/null || true; SECOND_PID=
[ "$("$QPREMOTE" --is-open "$WORK/a.txt")" = "$(basename "$ED")-1" ] || fail "a.txt not reported open"
[ ! -e "$ED-2" ] || fail "the pipe of the killed editor is still there"

# Loading at line 12 into the running editor; the typed X lands at the start of that line.
"$QPREMOTE" "$WORK/c.txt:12" || fail "qpremote FILE:LINE exited with $?"
wait_for_window '^c\.txt - Quillpad$' >/dev/null
keys_to "$win" X

# The question finds a.txt in the background tab under another name of the same file, tells
# A.TXT apart from it, and changes no tab.
ln -s a.txt "$WORK/link.txt"
"$QPREMOTE" --is-open "$WORK/link.txt" >/dev/null || fail "a.txt not reported open through a link"
status=0
"$QPREMOTE" --is-open "$WORK/A.TXT" >/dev/null || status=$?
[ "$status" = 1 ] || fail "A.TXT: exit status $status, not 1 (not open)"
"$QPREMOTE" --is-open "$WORK/none.txt" >/dev/null && fail "none.txt reported open"
wait_for_window '^c\.txt - Quillpad$' >/dev/null

# Save all after typing into two documents.
"$QPREMOTE" +3 "$WORK/a.txt" || fail "qpremote +LINE FILE exited with $?"
wait_for_window '^a\.txt - Quillpad$' >/dev/null
keys_to "$win" Y
"$QPREMOTE" --save-all || fail "--save-all exited with $? though every document has a name"
[ "$(sed -n 12p "$WORK/c.txt")" = "Xline 12" ] || fail "c.txt line 12 is '$(sed -n 12p "$WORK/c.txt")'"
[ "$(sed -n 3p "$WORK/a.txt")" = "Yline 3" ] || fail "a.txt line 3 is '$(sed -n 3p "$WORK/a.txt")'"

# An untitled modified document cannot be saved: exit status 1.
keys_to "$win" ctrl+n Z
status=0
"$QPREMOTE" --save-all || status=$?
[ "$status" = 1 ] || fail "--save-all with an untitled document exited with $status"

# Garbage on the pipe does not stop the editor from answering the next request.
printf 'this is no frame at all\n\001\003\000' > "$ED-1"
"$QPREMOTE" --is-open "$WORK/a.txt" >/dev/null || fail "no answer after garbage"
kill -0 "$EDITOR_PID" || fail "the editor died"
echo PASS
