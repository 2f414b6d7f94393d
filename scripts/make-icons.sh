#!/usr/bin/env bash
# Renders the PNG sizes of the program icon from its SVG; run after changing the SVG and commit
# the results (builds take the PNGs as they are, so packagers need no SVG renderer).
set -euo pipefail
cd "$(dirname "$0")/../data/icons/hicolor"
for s in 16 24 32 48 64 128 256; do
  mkdir -p "${s}x${s}/apps"
  rsvg-convert -w "$s" -h "$s" scalable/apps/quillpad.svg -o "${s}x${s}/apps/quillpad.png"
done
