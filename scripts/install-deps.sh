#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: packages already present are not fetched again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtk-3-dev libx11-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zip unzip
  xvfb xauth xdotool xclip xsel x11-utils imagemagick fonts-dejavu-core adwaita-icon-theme bc
  desktop-file-utils librsvg2-bin groff-base
  poppler-utils
)
# With "fuzz": also what `make fuzz` needs, clang and its libFuzzer and sanitizer runtimes (clang
# only recommends the runtimes, and recommendations are not installed here).
[ "${1:-}" = fuzz ] && packages+=(clang libclang-rt-14-dev)

exec bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
