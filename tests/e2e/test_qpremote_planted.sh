#!/usr/bin/env bash
# A program named quillpad planted by another user in the directory where qpremote runs is not
# started: qpremote starts the editor beside itself.
source "$(dirname "$0")/lib.sh"

use_private_pipes
SHARED="$WORK/shared"
mkdir -m 1777 "$SHARED"
plant="printf '#!/bin/sh\\ntouch $SHARED/planted-ran\\n' > '$SHARED/quillpad' && chmod 755 '$SHARED/quillpad'"
# Root plants as uid 65534; anyone else can only plant as themselves, which is still a program
# qpremote must not start.
if [ "$(id -u)" = 0 ]; then
  setpriv --reuid=65534 --regid=65534 --clear-groups sh -c "$plant"
  [ "$(stat -c %u "$SHARED/quillpad")" = 65534 ] || fail "the planted program is not uid 65534's"
else
  sh -c "$plant"
fi
echo text > "$WORK/f.txt"

(cd "$SHARED" && PATH=".:$PATH" "$QPREMOTE" "$WORK/f.txt") || fail "qpremote exited with $?"
win=$(wait_for_window '^f\.txt - Quillpad$')
EDITOR_PID=$(xdotool getwindowpid "$win")
[ "$(readlink "/proc/$EDITOR_PID/exe")" = "$QUILLPAD" ] || fail "the editor started is $(readlink "/proc/$EDITOR_PID/exe")"
[ ! -e "$SHARED/planted-ran" ] || fail "the planted quillpad ran"
echo PASS
