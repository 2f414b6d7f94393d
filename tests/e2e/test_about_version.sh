#!/usr/bin/env bash
# Help > About shows the version of the build: Ctrl+C in the box copies its texts, which hold
# the product name and the version line; Enter closes it.
source "$(dirname "$0")/lib.sh"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$(dirname "$QUILLPAD")/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in the build's cache"
start_editor
win=$(wait_for_window 'Quillpad$')
keys_to "$win" alt+h a                    # Help, About
about=$(wait_for_window '^About$')
keys_to "$about" ctrl+c
wait_until sh -c 'xclip -o -selection clipboard | grep -q "^Quillpad$"'
text=$(xclip -o -selection clipboard)
grep -q "^$version\.[0-9]* [0-9]\{1,2\} [A-Z][a-z][a-z] [0-9]\{4\} [0-9]\{1,2\}:[0-9][0-9] 64 bit" <<<"$text" ||
  fail "no version line for $version in: $text"
grep -q '^Memory Used: [0-9]* M$' <<<"$text" || fail "no memory line in: $text"
keys_to "$about" Return
wait_until sh -c "! xdotool search --onlyvisible --name '^About\$'"
echo PASS
