#!/usr/bin/env bash
# A console keeps 70000 lines by default: "--run 'seq 200000'" asks before the oldest third
# goes; No to All keeps every line, and the ended command's tab closes without a question.
source "$(dirname "$0")/lib.sh"

start_editor --run 'seq 200000'
wait_for_window '^Quillpad$' > /dev/null
question=$(wait_for_window '^Confirm$')
keys_to "$question" alt+o                 # No to All
win=$(wait_for_window '^Quillpad$')
sleep 2                                   # the rest of the output and the exit status
save_as "$win" "$WORK/out.txt"
keys_to "$win" alt+f x                    # File, Exit
wait_until editor_gone
wait "$EDITOR_PID" || fail "the editor exited with status $?"
EDITOR_PID=
{ seq 200000; echo '[exit status 0]'; } | cmp - "$WORK/out.txt" || fail "lines were lost: $(wc -l < "$WORK/out.txt") kept"
echo PASS
