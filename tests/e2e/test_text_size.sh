#!/usr/bin/env bash
# Options > Text Size > 200% doubles the document text: the black text pixels of a screenshot
# of the window span about twice the height they spanned at 100%.
source "$(dirname "$0")/lib.sh"

for i in 1 2 3 4 5 6; do echo "MMMMMMMM$i"; done > "$WORK/t.txt"
start_editor "$WORK/t.txt"
win=$(wait_for_window '^t\.txt - Quillpad$')

# Height of the box around the window's pure black pixels: the document text only, as menus,
# tool bar and status bar are drawn in the theme's softer colours.
text_height() {
  import -window "$win" "$WORK/shot.png"
  convert "$WORK/shot.png" -fill white +opaque black -trim -format '%h' info:
}
sleep 0.5
before=$(text_height)
keys_to "$win" alt+o x Down Down Return   # Options, Text Size, 200%
sleep 1
after=$(text_height)
# 6 lines of 12-pixel text are about 70 pixels high; doubled, about 140.
[ "$before" -gt 20 ] || fail "no text found at 100% (height $before)"
ratio=$(echo "scale=2; $after / $before" | bc)
echo "text height $before -> $after (ratio $ratio)"
[ "$(echo "$ratio >= 1.8 && $ratio <= 2.2" | bc)" = 1 ] || fail "text height went from $before to $after"
echo PASS
