#!/usr/bin/env bash
# "quillpad -" fills a tab from a pipe; Save As then writes exactly the bytes that came in.
source "$(dirname "$0")/lib.sh"

seq 100000 > "$WORK/expected.txt"
# Redirected here: a command put in the background takes /dev/null for its input otherwise.
"$QUILLPAD" - < <(seq 100000) &
EDITOR_PID=$!
win=$(wait_for_window '^Quillpad$')
sleep 1
save_as "$win" "$WORK/out.txt"
cmp "$WORK/expected.txt" "$WORK/out.txt" || fail "the saved text differs from what came in"

echo PASS
