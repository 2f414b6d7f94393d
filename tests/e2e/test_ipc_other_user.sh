#!/usr/bin/env bash
# Another user can neither write to an editor's pipe nor reach the editor through qpremote.
source "$(dirname "$0")/lib.sh"

[ "$(id -u)" = 0 ] || fail "not checked: only root can run a writer as another user"
use_private_pipes
ED="$PIPE_BASE"
echo a > "$WORK/a.txt"
chmod 644 "$WORK/a.txt"
start_editor "$WORK/a.txt"
wait_for_window '^a\.txt - Quillpad$' >/dev/null
wait_until test -p "$ED-1"

as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
[ "$(as_nobody id -u)" = 65534 ] || fail "could not become uid 65534"
if as_nobody timeout 5 sh -c "printf '?' > '$ED-1'" 2>/dev/null; then fail "nobody wrote to the pipe"; fi
if as_nobody "$QPREMOTE" --is-open "$WORK/a.txt" >/dev/null 2>&1; then fail "nobody reached the editor"; fi
[ -p "$ED-1" ] || fail "the editor's pipe is gone"
"$QPREMOTE" --is-open "$WORK/a.txt" >/dev/null || fail "the owner no longer reaches the editor"
echo PASS
