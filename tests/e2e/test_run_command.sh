#!/usr/bin/env bash
# "quillpad --run ...cat...": lines typed into the input box come back in order, Up recalls the
# last one, Ctrl+D closes the command's input (cat ends); closing the window while the command
# still runs asks, then ends it and its whole process group, leaving no process behind.
source "$(dirname "$0")/lib.sh"

start_editor --run 'cat; echo "cat ended"; sleep 60'
win=$(wait_for_window '^Quillpad$')
wait_until pgrep -P "$EDITOR_PID"
child=$(pgrep -P "$EDITOR_PID" | head -n 1)
sleep 0.5
for line in hello world; do
  xdotool windowfocus --sync "$win"
  xdotool type --delay 30 "$line"
  xdotool key Return
  sleep 0.7
done
keys_to "$win" Up Return
sleep 0.7
if [ -n "${QP_SHOT:-}" ]; then import -window "$win" "$QP_SHOT"; fi
keys_to "$win" ctrl+d
sleep 0.7
save_as "$win" "$WORK/out.txt"
# Each entered line is echoed, then comes back from cat; the recalled one too.
printf 'hello\nhello\nworld\nworld\nworld\nworld\ncat ended\n' | cmp - "$WORK/out.txt" ||
  fail "console text was: $(cat "$WORK/out.txt")"

keys_to "$win" alt+f x                    # File, Exit
question=$(wait_for_window '^Confirm')
keys_to "$question" alt+y                 # Yes: end the command
# Its exit status is a line the saved file lacks.
question=$(wait_for_window '^Warning$')
keys_to "$question" alt+n                 # No: don't save
wait_until editor_gone
wait "$EDITOR_PID" || fail "the editor exited with status $?"
EDITOR_PID=
! kill -0 "$child" 2>/dev/null || fail "the command (pid $child) is still there"
# Its children go too (a zombie left to init, which reaps it, is gone already).
group_alive() { ps -eo pgid=,stat= | awk -v g="$child" '$1 == g && $2 !~ /^Z/ { n++ } END { exit n == 0 }'; }
for _ in $(seq 50); do group_alive || break; sleep 0.1; done
! group_alive || fail "a process of the command's group is still there: $(ps -o pid,stat,args -g "$child")"
echo PASS
