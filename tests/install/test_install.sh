#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks exactly which files arrive: staged under
# DESTDIR, so any file placed outside the prefix shows up; then the icons' pixel sizes and the
# man pages' syntax.
# Usage: test_install.sh BUILD_DIR
set -euo pipefail
BUILD=${1:?usage: test_install.sh BUILD_DIR}
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
PREFIX=$T/prefix

fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$T/stage cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
outside=$(find "$T/stage" -type f -not -path "$T/stage$PREFIX/*")
[ -z "$outside" ] || fail "installed outside the prefix: $outside"

expected="bin/qpremote
bin/quillpad
share/applications/quillpad.desktop"
for s in 128 16 24 256 32 48 64; do
  expected+=$'\n'"share/icons/hicolor/${s}x${s}/apps/quillpad.png"
done
expected+="
share/icons/hicolor/scalable/apps/quillpad.svg
share/man/man1/qpremote.1
share/man/man1/quillpad.1"
actual=$(cd "$T/stage$PREFIX" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$(LC_ALL=C sort <<<"$expected")" ] || fail "file list differs:
$(diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual"))"

# The same command without staging fills the prefix itself with the same files.
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
[ "$(cd "$PREFIX" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)" = "$actual" ] ||
  fail "a direct install differs from the staged one"

for p in quillpad qpremote; do [ -x "$PREFIX/bin/$p" ] || fail "$p is not executable"; done
for png in "$PREFIX"/share/icons/hicolor/*x*/apps/quillpad.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  [ "$(identify -format '%wx%h' "$png")" = "$size" ] || fail "$png is not $size"
done
desktop-file-validate "$PREFIX/share/applications/quillpad.desktop"
for page in "$PREFIX"/share/man/man1/*.1; do
  ! grep -q '@' "$page" || fail "$page has an unfilled placeholder"
  warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
echo "install tree ok"
